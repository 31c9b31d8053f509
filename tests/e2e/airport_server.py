#!/usr/bin/env python3
"""The airport data's server for the tests, on 127.0.0.1 only.

    airport_server.py DIR

serves the files of DIR as a mirror of the OurAirports data would, with an
ETag and a Last-Modified (the file's modification time) and a 304 to a
request whose If-None-Match or If-Modified-Since still holds. It also
answers a request a proxy gets (GET http://host/path), by its path. It
writes the port it listens on to DIR/port once it listens, and each request
to DIR/requests.log ("GET /airports.csv etag=... since=..."). What it does
with a file is read from DIR/behaviour at each request, one line a file
("airport-frequencies.csv 404"):

    whole   the file (the default)
    404     404 Not Found
    cut     the headers with the whole length, half the file, then the end
            of the connection
    stall   the headers and half the file, then nothing until the client
            leaves (at most 20 s)
    html    an HTML page with 200 OK

It ends on SIGTERM, or by itself after 10 minutes.
"""
import email.utils
import hashlib
import http.server
import os
import select
import signal
import sys
import threading
import urllib.parse

ROOT = sys.argv[1]
MOST_SECONDS = 600


def behaviour(name):
    try:
        with open(os.path.join(ROOT, "behaviour")) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and parts[0] == name:
                    return parts[1]
    except FileNotFoundError:
        pass
    return "whole"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        name = os.path.basename(path)
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write("GET %s etag=%s since=%s\n" % (
                self.path, self.headers.get("If-None-Match", "-"),
                self.headers.get("If-Modified-Since", "-")))
        what = behaviour(name)
        file = os.path.join(ROOT, "published", name)
        if what == "404" or not os.path.isfile(file):
            return self.answer(404, b"not here\n")
        if what == "html":
            return self.answer(200, b"<html><body>Moved to our new site</body></html>\n")
        with open(file, "rb") as f:
            body = f.read()
        etag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
        modified = email.utils.formatdate(os.path.getmtime(file), usegmt=True)
        if self.headers.get("If-None-Match") == etag:
            return self.answer(304, b"", etag, modified)
        self.send_response(200)
        self.send_header("Content-Type", "text/csv")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", modified)
        self.end_headers()
        if what == "whole":
            self.wfile.write(body)
            return
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        if what == "stall":
            # Until the client gives up (its end of the connection readable).
            select.select([self.connection], [], [], 20)
        self.close_connection = True

    def answer(self, status, body, etag=None, modified=None):
        self.send_response(status)
        if etag:
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", modified)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    threading.Timer(MOST_SECONDS, server.shutdown).start()
    port_file = os.path.join(ROOT, "port")
    with open(port_file + ".new", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(port_file + ".new", port_file)
    server.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    main()

// Downloading a file over HTTP or HTTPS: the interface the program asks
// (so that what it does with a download can be tried with a fake), and the
// real one over libcurl (CurlDownloader.h).
//
// fetch() asks for one URL and waits until the whole body has arrived, the
// server has said no, or the transfer has failed; it never waits longer
// than the stall time without a byte. With the validators of a copy kept
// (its ETag and Last-Modified) the request is conditional: a server whose
// file has not changed answers 304 and sends nothing. A body arrives whole
// or not at all: one cut short of the size the server announced is a
// failure. The proxy is the one the environment names, as for curl
// (http_proxy, https_proxy, all_proxy, no_proxy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rvx {

struct DownloadRequest {
    std::string url;
    // The validators the server gave for the copy kept; empty: none.
    std::string etag, lastModified;
    // The transfer (and setting up its connection) ends when no byte comes
    // for this long.
    double stallSeconds = 30;
    // A body larger than this is refused.
    std::size_t maxBytes = std::size_t{64} * 1024 * 1024;
    // While the body arrives: the bytes so far and the whole size (0 when
    // the server did not say).
    std::function<void(std::int64_t got, std::int64_t total)> progress;
};

struct DownloadResult {
    enum Outcome {
        kWhole,        // the body arrived whole
        kNotModified,  // 304: the copy kept is the server's file
        kRefused,      // the server answered with an error status
        kFailed,       // no answer, or a transfer that did not end well
    };
    Outcome outcome = kFailed;
    int status = 0;          // the HTTP status; 0 when none came
    std::string statusText;  // "404 Not Found" (the code alone when the server gave no words)
    std::string reason;      // kFailed: why, in words
    std::string body;
    // The validators of the body, for the next request, and its time as the
    // server gave it (seconds since 1970; 0 when it gave none).
    std::string etag, lastModified;
    std::int64_t serverTime = 0;
};

class Downloader {
  public:
    virtual ~Downloader() = default;
    virtual DownloadResult fetch(const DownloadRequest& request) = 0;
};

}  // namespace rvx

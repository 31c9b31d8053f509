/*
 * Runs one HTTP or HTTPS request to its end and sorts what came of it into one of four outcomes.
 * fetch() loads the library on first use, makes a new handle for the request, sets its options and
 * blocks in easy_perform, which calls onHeader, onBody and onProgress. These share one Transfer:
 * the status onHeader reads decides whether onBody keeps the bytes, and the flags set by onBody
 * and onProgress tell failure() why a callback ended the transfer. A transfer that went through is
 * sorted by its status in judge().
 */
#include "download/CurlDownloader.h"

#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "download/CurlLibrary.h"

namespace rvx {
namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks of one transfer see.
struct Transfer {
    // Both refer to objects of one fetch() call, so a Transfer serves a single request and must
    // not outlive that call.
    const DownloadRequest& request;
    DownloadResult& result;
    // Counting from construction makes the stall time cover the wait for the first byte too.
    Clock::time_point lastByte = Clock::now();
    std::int64_t got = 0, total = 0;
    bool stalled = false, tooLarge = false;
    // The header lines come before the body, so the status is known by the first body byte; a 302
    // or a 404 gives false.
    bool bodyWanted() const { return result.status >= 200 && result.status < 300; }
};

// The length is last - first + 1: in " 200 OK\r\n" the kept text runs from 1 to 6, so 6
// characters. A text of blanks alone gives an empty one.
std::string trimmed(const std::string& s) {
    const std::size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    return s.substr(start, s.find_last_not_of(" \t\r\n") - start + 1);
}

// "HTTP/1.1 404 Not Found": a new answer begins (after a redirect, or 100
// Continue), so what an earlier one said goes.
void statusLine(Transfer& t, const std::string& line) {
    const std::size_t code = line.find(' ');
    if (code == std::string::npos) return;
    t.result.statusText = trimmed(line.substr(code + 1));
    // atoi stops at the first character that is no digit: "404 Not Found" gives 404, and an HTTP/2
    // line, which has no words after the code, still gives its number.
    t.result.status = std::atoi(t.result.statusText.c_str());
    t.result.etag.clear();
    t.result.lastModified.clear();
}

// The value of a header line named name (any case), or false.
bool headerValue(const std::string& line, const char* name, std::string& value) {
    const std::size_t n = std::strlen(name);
    // The size test comes first so that line[n] is a character of the line, and the colon test
    // rejects longer names that begin the same. Without a match value stays untouched, which
    // onHeader needs because it passes the result's own fields.
    if (line.size() <= n || line[n] != ':' || strncasecmp(line.c_str(), name, n) != 0) return false;
    value = trimmed(line.substr(n + 1));
    return true;
}

// libcurl hands over one whole header line at a time without a closing zero byte, hence the
// explicit length. Returning anything but the byte count would end the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0)
        statusLine(t, line);
    else if (!headerValue(line, "ETag", t.result.etag))
        headerValue(line, "Last-Modified", t.result.lastModified);
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    t.lastByte = Clock::now();
    if (!t.bodyWanted()) return size * count;  // an error page, not kept
    // Tested before appending, so the body never grows past maxBytes; exactly maxBytes still
    // passes. Returning 0 for a piece that has bytes makes easy_perform end with
    // CURLE_WRITE_ERROR, and tooLarge tells failure() the cause.
    if (t.result.body.size() + size * count > t.request.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.result.body.append(data, size * count);
    return size * count;
}

// Called often while the transfer runs, also while nothing arrives: the
// progress, and the end of a transfer that stalls.
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // Only a changed count renews the time, since this is also called when nothing has arrived.
    if (now != t.got) t.lastByte = Clock::now();
    t.got = now;
    t.total = total;
    const std::chrono::duration<double> quiet = Clock::now() - t.lastByte;
    // With stallSeconds at 30 and the last byte at 12 s, the first call from 42 s on ends the
    // transfer; a return other than 0 becomes CURLE_ABORTED_BY_CALLBACK.
    if (quiet.count() >= t.request.stallSeconds) {
        t.stalled = true;
        return 1;
    }
    if (t.request.progress && t.bodyWanted()) t.request.progress(now, total);
    return 0;
}

// The host and port of a URL ("127.0.0.1:8080"); the URL itself when it
// does not read as one.
std::string hostOf(const CurlLibrary& api, const std::string& url) {
    // The handle frees itself on every return, but the host and port texts are separate
    // allocations of libcurl and go back through api.free.
    std::unique_ptr<CURLU, decltype(api.url_cleanup)> u(api.url(), api.url_cleanup);
    char* host = nullptr;
    if (!u || api.url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        api.url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return url;
    std::string text = host;
    api.free(host);
    char* port = nullptr;
    if (api.url_get(u.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK) {
        text += std::string(":") + port;
        api.free(port);
    }
    return text;
}

// "30 s", "1.5 s"
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

// A failed transfer in words.
std::string failure(const CurlLibrary& api, CURLcode code, CURL* curl, const Transfer& t,
                    const char* detail) {
    const std::string host = hostOf(api, t.request.url);
    // Counts the body as it stands, so fetch() may clear it only after this call.
    const std::string arrived = std::to_string(t.result.body.size());
    long osError = 0;
    api.easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    // A case that leaves by break, like a code not listed, gets libcurl's own words at the end.
    switch (code) {
        case CURLE_ABORTED_BY_CALLBACK:
            if (t.stalled)
                return "nothing came from " + host + " for " + seconds(t.request.stallSeconds) +
                       (t.got > 0 ? " (after " + std::to_string(t.got) + " bytes)" : "");
            break;
        case CURLE_WRITE_ERROR:
            // The shift by 20 turns bytes into MiB: 67108864 gives 64.
            if (t.tooLarge)
                return "the file is larger than " + std::to_string(t.request.maxBytes >> 20) +
                       " MiB";
            break;
        case CURLE_PARTIAL_FILE:
            return "the transfer was cut after " + arrived +
                   (t.total > 0 ? " of " + std::to_string(t.total) : std::string()) + " bytes";
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return t.got > 0 ? "the connection was cut after " + arrived + " bytes"
                             : host + " closed the connection without an answer";
        case CURLE_COULDNT_CONNECT:
            return "no connection to " + host +
                   (osError != 0
                        ? " (" + std::string(std::strerror(static_cast<int>(osError))) + ")"
                        : std::string());
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the server's name cannot be found (" + host + "): is the network up?";
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "the proxy's name cannot be found: check https_proxy and http_proxy";
        case CURLE_OPERATION_TIMEDOUT:
            return "no answer from " + host + " within " + seconds(t.request.stallSeconds);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "only http and https addresses are taken, not " + t.request.url;
        case CURLE_URL_MALFORMAT:
            return "not an address: " + t.request.url;
        case CURLE_PEER_FAILED_VERIFICATION:
            return "the certificate of " + host + " cannot be trusted (" + detail + ")";
        default:
            break;
    }
    // The error buffer tells more about this transfer than the general text for the code, but
    // libcurl may leave it empty.
    return std::string(*detail ? detail : api.easy_strerror(code));
}

// libcurl copies the string options but keeps only pointers to headers, errors and t, so these
// must stay alive through easy_perform. easy_setopt is variadic, so numbers must be passed as long
// (1L, not 1). CURLOPT_FAILONERROR is not set: a 404 still ends with CURLE_OK and goes to judge().
void setOptions(const CurlLibrary& api, CURL* curl, const std::string& userAgent,
                const DownloadRequest& r, Transfer& t, curl_slist* headers, char* errors) {
    api.easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Holds for the targets of redirects, so a server cannot lead the request to another scheme
    // such as file.
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    api.easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without this libcurl does not work out the file's time, and judge() would find none.
    api.easy_setopt(curl, CURLOPT_FILETIME, 1L);
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // 1.5 s becomes 1500; this limits the connection phase, while onProgress watches for silence
    // throughout.
    const long stallMs = static_cast<long>(r.stallSeconds * 1000);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, stallMs);
    api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    api.easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress calls are off by default; without this line onProgress would never run and a stall
    // would go unnoticed.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// The answer once the transfer went through: whole, not modified, or refused.
void judge(const CurlLibrary& api, CURL* curl, DownloadResult& result) {
    long code = 0;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    result.status = static_cast<int>(code);
    if (result.statusText.empty()) result.statusText = std::to_string(code);
    // libcurl gives -1 for an unknown time, and serverTime then keeps its 0.
    curl_off_t when = -1;
    if (api.easy_getinfo(curl, CURLINFO_FILETIME_T, &when) == CURLE_OK && when > 0)
        result.serverTime = when;
    if (code == 304) {
        result.outcome = DownloadResult::kNotModified;
    } else if (code >= 200 && code < 300) {
        result.outcome = DownloadResult::kWhole;
    } else {
        result.outcome = DownloadResult::kRefused;
        result.body.clear();
    }
}

}  // namespace

CurlDownloader::CurlDownloader(std::string userAgent) : userAgent_(std::move(userAgent)) {}

CurlDownloader::~CurlDownloader() {
    // Must run while the library is still loaded: curl_ is destroyed, and the library closed, only
    // after this body.
    if (initialised_) curl_->global_cleanup();
}

DownloadResult CurlDownloader::fetch(const DownloadRequest& request) {
    DownloadResult result;
    // The library (and its TLS) is loaded and set up by the first download only.
    if (!curl_) curl_ = CurlLibrary::load(result.reason);
    // The outcome is kFailed from the start, so the reason is enough here. curl_ stays null, and
    // the next fetch() tries to load again.
    if (!curl_) return result;
    const CurlLibrary& api = *curl_;
    if (!initialised_) initialised_ = api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, decltype(api.easy_cleanup)> curl(api.easy_init(), api.easy_cleanup);
    if (!curl) {
        result.reason = "the download could not be set up (out of memory)";
        return result;
    }
    curl_slist* headers = nullptr;
    if (!request.etag.empty())
        headers = api.slist_append(headers, ("If-None-Match: " + request.etag).c_str());
    if (!request.lastModified.empty())
        headers = api.slist_append(headers, ("If-Modified-Since: " + request.lastModified).c_str());
    // Frees the request's header lines when fetch() returns, on the failure path too; libcurl does
    // not take ownership of the list.
    std::unique_ptr<curl_slist, decltype(api.slist_free_all)> headerList(headers,
                                                                         api.slist_free_all);
    Transfer t{request, result};
    char errors[CURL_ERROR_SIZE] = "";
    setOptions(api, curl.get(), userAgent_, request, t, headers, errors);
    const CURLcode code = api.easy_perform(curl.get());
    if (code != CURLE_OK) {
        result.outcome = DownloadResult::kFailed;
        // Needs the handle, the body and the flags as the transfer left them, so it comes before
        // the clearing that keeps a partial body from the caller.
        result.reason = failure(api, code, curl.get(), t, errors);
        result.body.clear();
        return result;
    }
    judge(api, curl.get(), result);
    return result;
}

}  // namespace rvx

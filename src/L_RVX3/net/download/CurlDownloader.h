// The downloads of Download.h over libcurl, which CurlLibrary loads when the
// first download needs it (these are the only files that include curl.h):
// http and https only, redirects followed, the server's certificate
// checked, the proxy taken from the environment as curl takes it.
#pragma once

#include <memory>
#include <string>

#include "download/Download.h"

namespace rvx {

struct CurlLibrary;

class CurlDownloader : public Downloader {
  public:
    // userAgent: how the requests name the program ("kt4820/1.1.0").
    explicit CurlDownloader(std::string userAgent);
    ~CurlDownloader() override;
    CurlDownloader(const CurlDownloader&) = delete;
    CurlDownloader& operator=(const CurlDownloader&) = delete;

    DownloadResult fetch(const DownloadRequest& request) override;

  private:
    std::string userAgent_;
    std::unique_ptr<CurlLibrary> curl_;
    bool initialised_ = false;
};

}  // namespace rvx

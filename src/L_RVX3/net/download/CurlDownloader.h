// The downloads of Download.h over libcurl (the only file that includes
// it): http and https only, redirects followed, the server's certificate
// checked, the proxy taken from the environment as curl takes it.
#pragma once

#include <string>

#include "download/Download.h"

namespace rvx {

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
    bool initialised_ = false;
};

}  // namespace rvx

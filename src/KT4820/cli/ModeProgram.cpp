#include "cli/ModeProgram.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Configuration.h"
#include "KeptAirports.h"
#include "backup/Backups.h"
#include "cli/Modes.h"
#include "download/CurlDownloader.h"
#include "link/PosixSerialPort.h"
#include "os/Clock.h"
#include "os/CrashCleanup.h"
#include "os/Files.h"
#include "os/ProgramPath.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

// Standard output is held whole until the mode ends (no mode writes more),
// so that a failure to write it is seen with its cause when it is flushed.
char gOutputBuffer[1 << 18];

const char* environment(const char* name) {
    return std::getenv(name);
}

#ifndef KT4820_VERSION
#define KT4820_VERSION "unknown"
#endif

// How long a download may go without a byte: 30 s, or KT4820_DOWNLOAD_STALL
// seconds (a test's server that stalls need not be waited for so long).
double downloadStallSeconds() {
    const char* set = std::getenv("KT4820_DOWNLOAD_STALL");
    const double s = set ? std::atof(set) : 0;
    return s > 0 ? s : 30;
}

// The airport data: where it is kept and downloaded from, and the image a
// new plan begins with.
void airportSettings(CliContext& ctx, const Configuration& config, rvx::FileSystem& files) {
    ctx.airportDirectory = airportDataDirectory(environment);
    ctx.airportsUrl = config.airportsUrl.empty() ? kOurAirportsUrl : config.airportsUrl;
    ctx.downloadStallSeconds = downloadStallSeconds();
    ctx.defaultImageName = config.defaultImageName.value_or(ctx.defaultImageName);
    ctx.defaultImageFile = [&files](const std::string& name) {
        return rvx::dataFilePath(rvx::programDirectory(), name,
                                 [&files](const std::string& p) { return files.exists(p); });
    };
}

}  // namespace

int runModeProgram(const std::vector<std::string>& words) {
    std::setvbuf(stdout, gOutputBuffer, _IOFBF, sizeof gOutputBuffer);
    rvx::installFatalSignalCleanup();
    // Past the file size limit a write fails with EFBIG, which is said with
    // the file's name, and the temporary files go.
    rvx::ignoreFileSizeSignal();
    rvx::PosixFileSystem files;
    rvx::SteadyClock clock;
    // The configuration file's settings (what was wrong in it is said as
    // the mode begins).
    const Configuration config =
        readConfiguration(files, configurationPath(environment), radio::models());
    CliContext ctx{files,
                   clock,
                   [&config](const std::string& device) {
                       auto ports = std::make_unique<rvx::PosixSerialPorts>(device);
                       configurePorts(*ports, config);
                       if (const char* trace = std::getenv("KT4820_TRACE"))
                           ports->tracePath = trace;
                       if (const char* locks = std::getenv("KT4820_LOCK_DIR"))
                           ports->lockDirectory = locks;
                       return ports;
                   },
                   false,
                   stdout,
                   stderr,
                   false,
                   {}};
    ctx.catchSignals = true;
    ctx.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    ctx.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    struct winsize size {};
    if (ctx.errIsTerminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        ctx.errColumns = size.ws_col;
    ctx.backupDirectory = rvx::backupDirectory(environment);
    ctx.backupKeep = config.backupKeep;
    if (config.model) ctx.model = config.model;
    ctx.configuration = &config;
    ctx.port1 = config.port1;
    ctx.port2 = config.port2;
    airportSettings(ctx, config, files);
    rvx::CurlDownloader downloader(std::string("kt4820/") + KT4820_VERSION);
    ctx.downloader = &downloader;
    const int status = runMode(ctx, words);
    std::fflush(stdout);
    return status;
}

}  // namespace kt::cli

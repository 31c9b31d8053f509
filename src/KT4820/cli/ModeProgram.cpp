#include "cli/ModeProgram.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Configuration.h"
#include "backup/Backups.h"
#include "cli/Modes.h"
#include "link/PosixSerialPort.h"
#include "os/Clock.h"
#include "os/CrashCleanup.h"
#include "os/Files.h"

namespace kt::cli {
namespace {

// Standard output is held whole until the mode ends (no mode writes more),
// so that a failure to write it is seen with its cause when it is flushed.
char gOutputBuffer[1 << 18];

const char* environment(const char* name) {
    return std::getenv(name);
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
    // The configuration file's settings, after what was wrong in it.
    const Configuration config =
        readConfiguration(files, configurationPath(environment), radio::models());
    for (const std::string& problem : problemLines(config))
        std::fprintf(stderr, "kt4820: %s\n", problem.c_str());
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
    struct winsize size {};
    if (ctx.errIsTerminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        ctx.errColumns = size.ws_col;
    ctx.backupDirectory = rvx::backupDirectory(environment);
    ctx.backupKeep = config.backupKeep;
    if (config.model) ctx.model = config.model;
    ctx.port1 = config.port1;
    ctx.port2 = config.port2;
    const int status = runMode(ctx, words);
    std::fflush(stdout);
    return status;
}

}  // namespace kt::cli

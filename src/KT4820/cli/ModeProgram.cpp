#include "cli/ModeProgram.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

}  // namespace

int runModeProgram(const std::vector<std::string>& words) {
    std::setvbuf(stdout, gOutputBuffer, _IOFBF, sizeof gOutputBuffer);
    rvx::installFatalSignalCleanup();
    // Past the file size limit a write fails with EFBIG, which is said with
    // the file's name, and the temporary files go.
    rvx::ignoreFileSizeSignal();
    rvx::PosixFileSystem files;
    rvx::SteadyClock clock;
    CliContext ctx{files,
                   clock,
                   [](const std::string& device) {
                       auto ports = std::make_unique<rvx::PosixSerialPorts>(device);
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
    ctx.backupDirectory = rvx::backupDirectory([](const char* name) { return std::getenv(name); });
    const int status = runMode(ctx, words);
    std::fflush(stdout);
    return status;
}

}  // namespace kt::cli

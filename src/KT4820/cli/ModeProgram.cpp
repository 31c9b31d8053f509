#include "cli/ModeProgram.h"

#include <unistd.h>

#include <cstdlib>

#include "backup/Backups.h"
#include "cli/Modes.h"
#include "link/PosixSerialPort.h"
#include "os/Clock.h"
#include "os/CrashCleanup.h"
#include "os/Files.h"

namespace kt::cli {

int runModeProgram(const std::vector<std::string>& words) {
    rvx::installFatalSignalCleanup();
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

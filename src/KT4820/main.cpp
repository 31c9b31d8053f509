// kt4820: the cloning utility for the VR-40 and VR-30 airband transceivers.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "Configuration.h"
#include "KeptAirports.h"
#include "Program.h"
#include "backup/Backups.h"
#include "cli/ModeProgram.h"
#include "cli/Modes.h"
#include "console/CursesTerminal.h"
#include "link/PosixSerialPort.h"
#include "os/Clock.h"
#include "os/Directories.h"
#include "os/Files.h"
#include "os/PrintCommand.h"
#include "os/ProgramPath.h"
#include "os/Shell.h"
#include "text/Text.h"

namespace {

// A plain function over getenv, so that the directory and configuration lookups can take it as an
// argument; null when the variable is not set.
const char* environment(const char* name) {
    return std::getenv(name);
}

// The program's settings from the command line, the configuration file and
// the platform: a switch goes before the file.
kt::Settings startSettings(const kt::CommandLine& cl, const kt::Configuration& config,
                           rvx::FileSystem& files) {
    kt::Settings settings;
    // The command line's model goes first, then the file's; with neither, Settings keeps its own
    // default.
    if (const radio::Model* model = cl.model ? cl.model : config.model) settings.model = model;
    // The switch can only turn expert mode on: without it the file decides, and a file that says
    // nothing means off.
    settings.expert = cl.expert || config.expert.value_or(false);
    settings.commandLineFile = cl.file;
    settings.programDirectory = rvx::programDirectory();
    settings.backupDirectory = rvx::backupDirectory(environment);
    settings.backupKeep = config.backupKeep;
    settings.stateDirectory = kt::stateDirectory(environment);
    // Problems in the configuration travel with the settings as text and do not stop the start.
    settings.configurationProblems = kt::problemSummary(config);
    settings.airportDirectory = kt::airportDataDirectory(environment);
    // cl.defaultImageName holds a name even when no region was given, so regionGiven has to tell a
    // choice from the default. Only a region from the command line goes before the file's image
    // name.
    const std::string image = cl.regionGiven
                                  ? cl.defaultImageName
                                  : config.defaultImageName.value_or(cl.defaultImageName);
    settings.defaultImagePath =
        rvx::dataFilePath(settings.programDirectory, image,
                          [&files](const std::string& p) { return files.exists(p); });
    return settings;
}

// The full screen on the terminal, with the system's directories, clock,
// printer, shell and serial ports, until it ends; the exit status.
int runFullScreen(kt::Settings settings, const kt::Configuration& config,
                  rvx::PosixFileSystem& files) {
    std::string reason;
    auto terminal = rvx::CursesTerminal::open(reason);
    if (!terminal) {
        std::fprintf(stderr, "kt4820: %s\n", rvx::shownText(reason).c_str());
        return 1;
    }
    rvx::installTerminalSignalHandlers();
    // When the wait is given up, no Program exists yet, so the terminal is closed and the exit
    // status is 0.
    if (!terminal->waitForUsableSize()) {
        terminal->close();
        return 0;
    }
    rvx::Console console(terminal->width(), terminal->height(), terminal->colourDisplay());
    console.attach(terminal.get());
    terminal->attachConsole(&console);

    // The objects from here to platform are handed on by reference or address. They are declared
    // before program, so they are destroyed after it; keep that order.
    rvx::PosixDirectories directories;
    rvx::SteadyClock clock;
    rvx::CommandPrinter printer(rvx::printCommandWords(std::getenv("KT4820_PRINT_COMMAND")));
    rvx::PosixShell shell;
    // A hang-up or a termination signal while the shell runs ends the shell,
    // and then the program.
    shell.endRequested = [] {
        return rvx::terminationSignal() != 0 || rvx::CursesTerminal::hungUp();
    };
    shell.watchFd = terminal->pollFd();
    rvx::PosixSerialPorts serial;
    kt::configurePorts(serial, config);
    // Set after configurePorts(), so that the environment has the last word on these two.
    if (const char* lockDirectory = std::getenv("KT4820_LOCK_DIR"))
        serial.lockDirectory = lockDirectory;
    if (const char* trace = std::getenv("KT4820_TRACE")) serial.tracePath = trace;
    kt::Platform platform{files, directories, clock, &serial, &printer, &shell, {}, {}};
    const char* printCommand = std::getenv("KT4820_PRINT_COMMAND");
    // A variable that is unset or holds only spaces and tabs leaves cardPrinter at its default,
    // while platform still gets the general printer.
    if (printCommand &&
        std::string_view(printCommand).find_first_not_of(" \t") != std::string_view::npos)
        platform.cardPrinter = &printer;
    platform.suspendTerminal = [&] { terminal->suspend(); };
    platform.resumeTerminal = [&] { terminal->resume(); };

    kt::Program program(std::move(settings), console, *terminal, platform);
    int status = 0;
    try {
        program.run();
    } catch (const rvx::ProgramEnd& end) {
        // An end asked for by exception takes its status along and goes on to the common close and
        // signal check below; a plain return from run() leaves 0.
        status = end.status;
    } catch (const kt::StartupFailure& failure) {
        // The terminal is closed before the message is printed, so that the text lands on the
        // restored screen and stays there.
        terminal->close();
        std::fprintf(stderr, "%s\n", rvx::shownText(failure.what()).c_str());
        return 1;
    } catch (const std::exception& fault) {
        // Unsaved changes are in a backup already (Program::run).
        terminal->close();
        std::fprintf(stderr, "kt4820: ended by a fault: %s\n",
                     rvx::shownValue(fault.what(), 200).c_str());
        return 1;
    }
    terminal->close();
    // Ended by a signal: the terminal and the start directory are back, and
    // the parent sees the signal as the cause.
    if (const int sig = rvx::terminationSignal()) {
        // The default action has to be back before the raise: with the handler still installed,
        // raise() would only call it and the program would return status as if it had ended by
        // itself. After SIGTERM (15), a shell then shows 128 + 15 = 143.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return status;
}

}  // namespace

// Chooses between a command-line mode and the full screen. The exit status is 2 for a bad command
// line and 1 when the full screen cannot start or ends by a fault.
int main(int argc, char** argv) {
    rvx::PosixFileSystem files;
    const std::vector<std::string> words(argv + 1, argv + argc);
    // Decided before the configuration is read or a terminal opened, so a mode gets nothing but
    // the words and runs without either from here.
    if (kt::cli::wantsMode(words)) return kt::cli::runModeProgram(words);
    const kt::Configuration config =
        kt::readConfiguration(files, kt::configurationPath(environment), radio::models());
    // The parser looks at the disk only through these two tests; something that exists but is no
    // directory counts as a file.
    kt::PathTests paths{
        [&](const std::string& p) { return files.exists(p) && !files.isDirectory(p); },
        [&](const std::string& p) { return files.isDirectory(p); }};
    const kt::CommandLine cl = kt::parseCommandLine(words, paths, radio::models());
    if (!cl.ok) {
        std::fprintf(stderr, "kt4820: %s\n%s\n",
                     rvx::shownText(kt::badSwitchLine(cl, radio::models())).c_str(),
                     kt::kUsageLine);
        return 2;
    }

    return runFullScreen(startSettings(cl, config, files), config, files);
}

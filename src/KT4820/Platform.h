// The outside world as the program reaches it: files, directories, the clock,
// the serial ports, the printer command and the shell. main() gives the real
// ones; tests give fakes, so each part can be tried alone.
#pragma once

#include <functional>
#include <string>

#include "os/Clock.h"
#include "os/Directories.h"
#include "os/Files.h"

namespace rvx {
class SerialPorts;
class PrintSpooler;
class CommandProcessor;
}  // namespace rvx

namespace kt {

struct Platform {
    rvx::FileSystem& files;
    rvx::Directories& directories;
    rvx::Clock& clock;
    rvx::SerialPorts* serial = nullptr;      // the clone link's ports
    rvx::PrintSpooler* printer = nullptr;    // where printed sheets go
    rvx::CommandProcessor* shell = nullptr;  // the user's shell
    // Hand the terminal back in its normal mode, and take it again.
    std::function<void()> suspendTerminal;
    std::function<void()> resumeTerminal;
    // Where printed cards go too: the printer command, when one is
    // configured (KT4820_PRINT_COMMAND); null: they are only written.
    rvx::PrintSpooler* cardPrinter = nullptr;
};

}  // namespace kt

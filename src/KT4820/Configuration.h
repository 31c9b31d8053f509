// The configuration file: settings a user would otherwise give every time
// ("model = V40"), read at start-up and never written.
//
// The file is $XDG_CONFIG_HOME/kt4820/kt4820.conf, else
// ~/.config/kt4820/kt4820.conf; it need not exist. Its lines are
// "key = value" (KeyValueFile.h), with these keys:
//
//   model = V40 | V30         the model, as /V40 or /V30 (one of the models given)
//   region = USA | OTHER      the default image, as /USA or /OTHER
//   expert = yes | no         as /EXPERT
//   port1 = DEV, port2 = DEV  the devices of Port #1 and Port #2
//   backup_keep = N           how many backups to keep (0: all)
//   airports_url = URL        where kt4820 --airports update downloads the
//                             airport data from (a club's mirror)
//
// Keys and the words of the values compare without regard to case. The
// command line and the environment (KT4820_COM1, KT4820_COM2) go before the
// file. A line that is wrong is a problem named with the file, the line and
// the key, and it is left out: the program goes on as without that line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Settings.h"
#include "link/PosixSerialPort.h"
#include "os/Files.h"
#include "os/UserDirectories.h"

namespace kt {

struct Configuration {
    std::string path;                             // the file read; empty when there was none
    const radio::Model* model = nullptr;          // model = V40: the model, null when not given
    std::optional<std::string> defaultImageName;  // "Air_usa.INI" or "Air_othr.INI"
    std::optional<bool> expert;
    std::string port1, port2;  // empty when not given
    int backupKeep = kDefaultBackupKeep;
    std::string airportsUrl;  // empty when not given
    // What was wrong, in the file's order.
    struct Problem {
        int line = 0;      // 0: the file as a whole
        std::string what;  // "model: 'V50' is not V40 or V30"
        std::string left;  // what is left out for it: "the line"
    };
    std::vector<Problem> problems;
};

// The problems one a line, for standard error: "/home/me/.config/kt4820/
// kt4820.conf line 3: model: 'V50' is not V40 or V30; the line is left out".
std::vector<std::string> problemLines(const Configuration& config);
// All of them in one text, for the status line: "/home/me/.config/kt4820/
// kt4820.conf: line 3: model: 'V50' is not V40 or V30; line 5: ... (each
// line left out)"; empty when there are none.
std::string problemSummary(const Configuration& config);

// Where the configuration file is looked for; empty when no home is known.
std::string configurationPath(const rvx::EnvironmentLookup& getenv);

// The settings of the file at path, its model one of models (radio::models()
// for the program); nothing set when it does not exist.
Configuration readConfiguration(rvx::FileSystem& files, const std::string& path,
                                std::span<const radio::Model> models);

// "port1 in /home/me/.config/kt4820/kt4820.conf": where a port's device
// comes from, for the user.
std::string portSource(const Configuration& config, int portNumber);

// The file's devices given to the serial ports, where nothing else names one.
void configurePorts(rvx::PosixSerialPorts& ports, const Configuration& config);

// Where the program keeps what it must remember from one run to the next:
// $XDG_STATE_HOME/kt4820, else ~/.local/state/kt4820; empty when no home is
// known.
std::string stateDirectory(const rvx::EnvironmentLookup& getenv);

}  // namespace kt

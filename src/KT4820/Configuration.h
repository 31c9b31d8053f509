// The configuration file: settings a user would otherwise give every time
// ("model = VR-40"), read at start-up and never written.
//
// The file is $XDG_CONFIG_HOME/kt4820/kt4820.conf, else
// ~/.config/kt4820/kt4820.conf; it need not exist. Its lines are
// "key = value" (KeyValueFile.h), with these keys:
//
//   model = VR-40 | VR-30     the model as the radio names it (VR-40, VR40 or
//                             V40, as /V40), one of the models given
//   region = USA | OTHER      the default image, as /USA or /OTHER
//   expert = yes | no         as /EXPERT (also true/false, on/off, 1/0)
//   port1 = DEV, port2 = DEV  the devices of Port #1 and Port #2
//   backup_keep = N           how many backups to keep (0: all)
//   airports_url = URL        where kt4820 --airports update downloads the
//                             airport data from (a club's mirror)
//
// Keys and the words of the values compare without regard to case. The
// command line and the environment (KT4820_COM1, KT4820_COM2) go before the
// file. A line that is wrong is a problem named with the file, the line and
// the key, and it is left out: the program goes on as without that line. A
// file larger than 64 KiB is refused as a whole, unread. settingsInForce()
// says where each value the program runs with comes from (kt4820 --config).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Settings.h"
#include "link/PosixSerialPort.h"
#include "os/Files.h"
#include "os/UserDirectories.h"

namespace kt {

// The largest configuration file read.
inline constexpr std::uint64_t kMostConfigurationBytes = 64 * 1024;

struct Configuration {
    std::string path;                             // the file read; empty when there was none
    std::string lookedFor;                        // where it is looked for; empty: no home known
    const radio::Model* model = nullptr;          // model = V40: the model, null when not given
    std::optional<std::string> defaultImageName;  // "Air_usa.INI" or "Air_othr.INI"
    std::optional<bool> expert;
    std::string port1, port2;  // empty when not given
    int backupKeep = kDefaultBackupKeep;
    std::string airportsUrl;  // empty when not given
    // The line that gave each key its value (keys in capitals: "MODEL").
    std::map<std::string, int> lineOf;
    // What was wrong, in the file's order.
    struct Problem {
        enum class Left { Line, Rest, File };  // the line, it and the lines after it, all
        int line = 0;                          // 0: the file as a whole
        std::string what;                      // "model: 'V50' is not V40 or V30"
        Left left = Left::Line;
    };
    std::vector<Problem> problems;
};

// The problems one a line, for standard error: "/home/me/.config/kt4820/
// kt4820.conf line 3: model: 'V50' is not V40 or V30; the line is left out".
std::vector<std::string> problemLines(const Configuration& config);
// What the full screen says of them, in one text that names the file, how
// many lines are left out, the first problem whole and where they all are:
// "/home/me/.config/kt4820/kt4820.conf: 3 lines are left out (kt4820
// --config lists them all); the first, line 3: model: 'V50' is not V40 or
// V30"; empty when there are none.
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

// What the command line says of the keys the file has too (the switches).
struct SwitchSettings {
    const radio::Model* model = nullptr;  // /V40; null: none given
    bool expert = false;                  // /EXPERT
    std::string defaultImageName;         // /OTHER: "Air_othr.INI"; empty: none given
};

// A key's value in force and where it comes from.
struct SettingInForce {
    std::string key;    // "model"
    std::string value;  // "VR-40"
    // Where it comes from: "line 2" of the file, a variable ("KT4820_COM1"),
    // a switch of the command line ("/V40"), or the "default".
    std::string source;
};

// Every key's value in force, in the order of the keys: the command line
// goes before the environment, which goes before the file, which goes
// before the default. chosenDevice: the device the program takes for Port
// #1 or #2 (1, 2) where nobody names one ("" when there is none).
std::vector<SettingInForce> settingsInForce(const Configuration& config,
                                            const SwitchSettings& given,
                                            const rvx::EnvironmentLookup& getenv,
                                            const std::function<std::string(int)>& chosenDevice);

// Where the program keeps what it must remember from one run to the next:
// $XDG_STATE_HOME/kt4820, else ~/.local/state/kt4820; empty when no home is
// known.
std::string stateDirectory(const rvx::EnvironmentLookup& getenv);

}  // namespace kt

// The airport data kept on the machine for planning: OurAirports' two files
// in a directory of the user's own, as kt4820 --airports update leaves them
// (cli/AirportsCommand.h), read into the store of KT4820_R/AirportData.h.
//
//   $XDG_DATA_HOME/kt4820/airports/      (else ~/.local/share/kt4820/airports/)
//     airports.csv                       the files, each replaced only whole
//     airport-frequencies.csv
//     airports.csv.source                where each came from: its URL and the
//     airport-frequencies.csv.source     validators (ETag, Last-Modified) of
//                                        the server, for the next update
//
// A file's date is its modification time: the time the server gave for it
// (else the time it was fetched), kept as it was while the server says it
// has not changed.
#pragma once

#include <string>
#include <vector>

#include "AirportData.h"
#include "os/Files.h"
#include "os/UserDirectories.h"

namespace kt {

// Where OurAirports publishes its data, without a configuration's
// airports_url.
inline constexpr const char* kOurAirportsUrl = "https://davidmegginson.github.io/ourairports-data/";
inline constexpr const char* kAirportsFile = "airports.csv";
inline constexpr const char* kFrequenciesFile = "airport-frequencies.csv";
// A download or a kept file larger than this is refused.
inline constexpr std::size_t kMostAirportDataBytes = std::size_t{64} * 1024 * 1024;

// The directory of the kept data; empty when no home is known.
std::string airportDataDirectory(const rvx::EnvironmentLookup& getenv);

struct KeptAirports {
    std::string directory;
    radio::AirportData data;
    bool airportsThere = false, frequenciesThere = false;  // the files exist
    // What could not be read, each with its file: "airports.csv: ...".
    std::vector<std::string> problems;
    // Both files there and read.
    bool usable() const { return airportsThere && frequenciesThere && problems.empty(); }
};

// Reads the kept files of directory, with their dates.
KeptAirports loadKeptAirports(rvx::FileSystem& files, const std::string& directory);

// Why kept data cannot be planned from, and how to get it: "no airport data
// in /home/me/.local/share/kt4820/airports: kt4820 --airports update"; empty
// when it can.
std::string unusableReason(const KeptAirports& kept);

// Where a kept file came from.
struct KeptSource {
    std::string url, etag, lastModified;
};
// The source noted beside the file name of directory; empty when none is.
KeptSource readKeptSource(rvx::FileSystem& files, const std::string& directory,
                          const std::string& name);
// Notes it; the error number.
int writeKeptSource(rvx::FileSystem& files, const std::string& directory, const std::string& name,
                    const KeptSource& source);

}  // namespace kt

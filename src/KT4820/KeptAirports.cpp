/*
 * Loads the airport and frequency data kept in the user's data directory into one KeptAirports,
 * and puts into words why that data cannot be used. A file that fails does not stop the load: its
 * trouble goes into problems, and unusableReason() later shows the first of them. Beside a data
 * file, a small text file with the same name plus ".source" remembers the URL, etag and
 * modification date of its download, written by writeKeptSource() and read back by
 * readKeptSource().
 */
#include "KeptAirports.h"

#include "config/KeyValueFile.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt {
namespace {

constexpr const char* kSourceEnding = ".source";

// Reads one kept file into the store; false when it is not there.
bool readKept(rvx::FileSystem& files, KeptAirports& kept, const char* name) {
    const std::string path = rvx::makePath(kept.directory, name);
    if (!files.exists(path)) return false;
    std::string text;
    bool tooBig = false;
    const bool frequencies = std::string(name) == kFrequenciesFile;
    if (const int e = rvx::readTextFile(files, path, kMostAirportDataBytes, text, tooBig)) {
        kept.problems.push_back(std::string(name) + ": " +
                                std::string(rvx::ErrorTable().message(e)));
        // Still true: the file is there, so the user hears of the read error and not that the file
        // is absent.
        return true;
    }
    // The size is asked first, so text from a file over the limit is not parsed.
    const std::string why = tooBig        ? "larger than 64 MiB"
                            : frequencies ? kept.data.readFrequencies(text)
                                          : kept.data.readAirports(text);
    if (!why.empty()) kept.problems.push_back(std::string(name) + ": " + why);
    std::int64_t when = 0;
    if (files.modificationTime(path, when) == 0)
        (frequencies ? kept.data.frequenciesDate : kept.data.airportsDate) = when;
    return true;
}

}  // namespace

std::string airportDataDirectory(const rvx::EnvironmentLookup& getenv) {
    const std::string dir = rvx::userDirectory(getenv, "XDG_DATA_HOME", ".local/share");
    // An empty base must stay empty, or the result would be "/kt4820/airports" at the root.
    return dir.empty() ? std::string() : dir + "/kt4820/airports";
}

KeptAirports loadKeptAirports(rvx::FileSystem& files, const std::string& directory) {
    KeptAirports kept;
    kept.directory = directory;
    if (directory.empty()) return kept;
    // Airports go first, so their problem is the one reported when both files have one.
    kept.airportsThere = readKept(files, kept, kAirportsFile);
    kept.frequenciesThere = readKept(files, kept, kFrequenciesFile);
    return kept;
}

std::string unusableReason(const KeptAirports& kept) {
    if (kept.usable()) return {};
    const std::string update = ": kt4820 --airports update";
    // Tested first, since without a directory nothing was read and there is nowhere to download
    // to.
    if (kept.directory.empty()) return "no home directory to keep airport data in";
    if (!kept.problems.empty()) return kept.problems.front() + update;
    if (!kept.airportsThere && !kept.frequenciesThere)
        return "no airport data in " + kept.directory + update;
    return kept.directory + " holds no " + (kept.airportsThere ? kFrequenciesFile : kAirportsFile) +
           update;
}

KeptSource readKeptSource(rvx::FileSystem& files, const std::string& directory,
                          const std::string& name) {
    KeptSource source;
    rvx::KeyValueFile file;
    // A source file that cannot be read gives empty fields, not an error.
    if (rvx::readKeyValueFile(files, rvx::makePath(directory, name + kSourceEnding), file) != 0)
        return source;
    for (const rvx::KeyValueLine& line : file.settings) {
        // Capitals let the "url" written below match "URL"; of a repeated key the last line
        // counts.
        const std::string key = rvx::toCapitals(line.key);
        if (key == "URL") source.url = line.value;
        if (key == "ETAG") source.etag = line.value;
        if (key == "LAST_MODIFIED") source.lastModified = line.value;
    }
    return source;
}

int writeKeptSource(rvx::FileSystem& files, const std::string& directory, const std::string& name,
                    const KeptSource& source) {
    const std::string text = "# where " + name + " came from, for kt4820 --airports update\n" +
                             "url = " + source.url + "\netag = " + source.etag +
                             "\nlast_modified = " + source.lastModified + "\n";
    return rvx::writeWholeFile(files, rvx::makePath(directory, name + kSourceEnding), text);
}

}  // namespace kt

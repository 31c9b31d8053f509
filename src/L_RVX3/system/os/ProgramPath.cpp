/*
 * Asks the system for the running executable's directory and, given such a directory, picks a data
 * file's path by trying candidates with the caller's test; the directory's closing slash lets
 * names be appended directly.
 */
#include "os/ProgramPath.h"

#include <unistd.h>

#include <climits>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace rvx {

std::string programDirectory() {
    std::string path;
#if defined(__APPLE__)
    // With no room offered, the first call only stores the needed size.
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buf(size + 1);
    if (_NSGetExecutablePath(buf.data(), &size) == 0) {
        char resolved[PATH_MAX];
        if (realpath(buf.data(), resolved)) path = resolved;
    }
#else
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
    // readlink adds no terminating NUL, so its count sets the length; on failure path stays empty
    // and so does the result.
    if (n > 0) path.assign(buf.data(), static_cast<std::size_t>(n));
#endif
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

std::string dataFilePath(const std::string& programDir, const std::string& name,
                         const PathTest& exists) {
    std::string beside = programDir + name;
    if (exists(beside)) return beside;
    // The installed layout: PREFIX/bin/kt4820 and PREFIX/share/kt4820/.
    std::string prefix = programDir;
    // Without the closing slash, rfind reaches the one before the last directory name.
    if (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    const auto slash = prefix.rfind('/');
    const bool inBin = slash != std::string::npos && prefix.substr(slash + 1) == "bin";
    // "/usr/bin/" gives "/usr/", "/opt/x/" gives "/opt/x/../".
    prefix = inBin ? prefix.substr(0, slash + 1) : programDir + "../";
    std::string installed = prefix + "share/kt4820/" + name;
    if (exists(installed)) return installed;
    // Neither is there: name the place an installed program looks in, where
    // the user must put the file back.
    return inBin ? installed : beside;
}

}  // namespace rvx

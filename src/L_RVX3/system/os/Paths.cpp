/*
 * Takes paths apart and joins them by their text alone, so the paths need not exist. The functions
 * keep no state and can be called in any order. The cutting functions look for the last "/", while
 * absolutePath and nameFromStart use the lexical operations of std::filesystem::path.
 */
#include "os/Paths.h"

#include <algorithm>
#include <filesystem>

#include "text/Text.h"

namespace rvx {
PathParts splitPath(const std::string& path) {
    PathParts parts;
    std::string p(trimBlanks(path));
    if (p.empty() || p.back() == '/') p += "*.*";
    const auto slash = p.find_last_of('/');
    if (slash != std::string::npos) {
        parts.directory = p.substr(0, slash + 1);
        parts.name = p.substr(slash + 1);
    } else {
        parts.name = p;
    }
    // The first trim reached only the outer ends; "sub/ a" still has a blank before its name here.
    parts.directory = std::string(trimBlanks(parts.directory));
    parts.name = std::string(trimBlanks(parts.name));
    return parts;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string makePath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace rvx

namespace rvx {

std::string absolutePath(const std::string& currentDirectory, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(currentDirectory) / p;
    return p.lexically_normal().generic_string();
}

std::string nameFromStart(const std::string& currentDirectory, const std::string& startDirectory,
                          const std::string& name, std::size_t width) {
    std::string shown = name;
    if (!name.empty() && name[0] != '/' && !currentDirectory.empty() && !startDirectory.empty()) {
        const std::filesystem::path rel =
            std::filesystem::path(currentDirectory).lexically_relative(startDirectory);
        const std::string r = rel.generic_string();
        // The relative path is empty when none can be formed, as between an absolute and a
        // relative directory; the name then stays bare.
        if (!r.empty() && r != ".") shown = r + "/" + name;
    }
    if (shown.size() > width) {
        // With width 10, "sub/tower3.RVX" keeps its last 7 characters and shows as "...er3.RVX". A
        // width of 3 or less leaves only dots.
        const std::size_t keep = width > 3 ? width - 3 : 0;
        shown = std::string("...").substr(0, std::min<std::size_t>(3, width)) +
                shown.substr(shown.size() - keep);
    }
    return shown;
}

}  // namespace rvx

#include "cli/ChannelListCommands.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "ChannelList.h"
#include "Channel.h"
#include "Settings.h"
#include "clonefile/CloneFile.h"
#include "csv/Csv.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt {
namespace {

constexpr const char* kUsage =
    "usage: kt4820 [/V30 | /V40] --export FILE.RVX [--output OUT.csv]\n"
    "       kt4820 [/V30 | /V40] --import LIST.csv --into FILE.RVX [--output OUT.RVX]"
    " [--airport IDENT]...\n";

struct Request {
    bool vr40 = false;
    std::string exportFrom, importList, into, output;
    std::vector<std::string> airports;
};

bool isModelSwitch(const std::string& word, bool& vr40) {
    if (word.size() != 4 || (word[0] != '/' && word[0] != '-')) return false;
    const std::string sw = rvx::toCapitals(word.substr(1));
    if (sw != "V30" && sw != "V40") return false;
    vr40 = sw == "V40";
    return true;
}

// The command line's words as a request; a reason in words when they are not one.
std::string parseRequest(const std::vector<std::string>& args, Request& r, bool& help) {
    std::vector<std::string> rest;
    int models = 0;
    for (const std::string& w : args) {
        if (isModelSwitch(w, r.vr40)) ++models;
        else rest.push_back(w);
    }
    if (models > 1) return "at most one of /V30 and /V40";
    CLI::App app{"kt4820 channel lists", "kt4820"};
    app.add_option("--export", r.exportFrom, "the clone file whose channels to write as CSV");
    app.add_option("--import", r.importList, "the CSV list to import");
    app.add_option("--into", r.into, "the clone file to import into");
    app.add_option("--output", r.output, "where the result goes instead");
    app.add_option("--airport", r.airports, "an OurAirports ident whose rows to keep")
        ->take_all();
    std::reverse(rest.begin(), rest.end());
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        help = true;
        return {};
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    if (r.exportFrom.empty() == r.importList.empty()) return "give either --export or --import";
    if (!r.exportFrom.empty() && (!r.into.empty() || !r.airports.empty()))
        return "--into and --airport go with --import";
    if (!r.importList.empty() && r.into.empty()) return "--import needs --into FILE.RVX";
    return {};
}

// A clone file name as the full screen takes it: ".RVX" added to a name
// without a point, and found in small letters too.
std::string cloneFileName(rvx::FileSystem& files, std::string name) {
    if (rvx::splitPath(name).name.find('.') == std::string::npos) name += ".RVX";
    if (!files.exists(name) && name.size() > 4 && name.compare(name.size() - 4, 4, ".RVX") == 0) {
        const std::string lower = name.substr(0, name.size() - 4) + ".rvx";
        if (files.exists(lower)) return lower;
    }
    return name;
}

// The state the commands work on: an image and the radio around it.
struct Workspace {
    explicit Workspace(rvx::FileSystem& f, bool vr40) : files(f), radio(image) {
        tables = rvx::readImageTables();
        image.create(tables.first, tables.last);
        radio.vr40 = vr40;
    }
    rvx::CloneFileContext context() { return {files, image, tables, errors, nullptr}; }
    std::string failure(const std::string& path) const {
        return "kt4820: " + path + ": " + std::string(errorTable.message(errors.number()));
    }
    rvx::FileSystem& files;
    rvx::ImageTables tables;
    rvx::MemoryImage image;
    rvx::ErrorState errors;
    rvx::ErrorTable errorTable;
    radio::RadioState radio;
    Settings settings;
};

bool loadImage(Workspace& w, const std::string& path, std::ostream& err) {
    rvx::CloneFileContext ctx = w.context();
    if (rvx::loadCloneFile(ctx, path, w.settings.modelCode, w.settings.modelSubCode) != 0) {
        err << w.failure(path) << "\n";
        return false;
    }
    if (const int e = radio::validateImage(w.radio); e != 0)
        err << "kt4820: warning: " << path << ": " << w.errorTable.message(e) << "\n";
    return true;
}

int runExport(Workspace& w, const Request& r, std::ostream& out, std::ostream& err) {
    const std::string from = cloneFileName(w.files, r.exportFrom);
    if (!loadImage(w, from, err)) return 1;
    const std::string text = radio::exportChannelList(w.radio);
    if (r.output.empty()) {
        out << text;
        return out ? 0 : 1;
    }
    std::unique_ptr<rvx::OutputFile> file;
    w.errors.clear();
    w.errors.trap(w.files.openWrite(r.output, file));
    if (w.errors.number() == 0) w.errors.trap(file->write(text));
    if (w.errors.number() == 0) w.errors.trap(file->commit());
    if (w.errors.number() == 0) return 0;
    err << w.failure(r.output) << "\n";
    return 1;
}

// ": 2-7, 9" for channels 2 to 7 and 9.
std::string channelRanges(const std::vector<int>& channels) {
    std::string out;
    for (std::size_t i = 0; i < channels.size();) {
        std::size_t j = i;
        while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1) ++j;
        out += (out.empty() ? ": " : ", ") + std::to_string(channels[i]);
        if (j > i) out += "-" + std::to_string(channels[j]);
        i = j + 1;
    }
    return out;
}

int runImport(Workspace& w, const Request& r, std::ostream& out, std::ostream& err) {
    const std::string into = cloneFileName(w.files, r.into);
    if (!loadImage(w, into, err)) return 1;
    std::string text;
    bool tooBig = false;
    const rvx::CsvLimits limits;
    if (const int e = rvx::readTextFile(w.files, r.importList, limits.maxBytes, text, tooBig)) {
        err << "kt4820: " << r.importList << ": " << w.errorTable.message(e) << "\n";
        return 1;
    }
    const radio::ChannelListReport report =
        tooBig ? radio::ChannelListReport{{"the file is larger than 1024 KiB"}, {}, {}}
               : radio::importChannelList(w.radio, text, {r.airports});
    for (const std::string& warning : report.warnings)
        err << r.importList << ": warning: " << warning << "\n";
    for (const std::string& error : report.errors) err << r.importList << ": " << error << "\n";
    if (!report.ok()) return 1;
    const std::string to = r.output.empty() ? into : r.output;
    rvx::CloneFileContext ctx = w.context();
    if (rvx::saveCloneFile(ctx, to, w.settings.modelCode, w.settings.modelSubCode) != 0) {
        err << w.failure(to) << "\n";
        return 1;
    }
    out << report.channels.size() << (report.channels.size() == 1 ? " channel" : " channels")
        << " imported into " << to << channelRanges(report.channels) << "\n";
    return 0;
}

}  // namespace

bool isChannelListCommand(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& w) {
        return w.rfind("--export", 0) == 0 || w.rfind("--import", 0) == 0;
    });
}

int runChannelListCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
    rvx::PosixFileSystem files;
    return runChannelListCommand(args, files, out, err);
}

int runChannelListCommand(const std::vector<std::string>& args, rvx::FileSystem& files,
                          std::ostream& out, std::ostream& err) {
    Request r;
    bool help = false;
    if (const std::string bad = parseRequest(args, r, help); !bad.empty() || help) {
        if (!help) err << "kt4820: " << bad << "\n";
        (help ? out : err) << kUsage;
        return help ? 0 : 2;
    }
    Workspace w(files, r.vr40);
    return r.importList.empty() ? runExport(w, r, out, err) : runImport(w, r, out, err);
}

}  // namespace kt

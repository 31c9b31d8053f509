/*
 * Exports, imports into and sorts the channels of a clone file in memory, giving 0 or 1 as the
 * exit status. Each entry point at the end builds a Workspace of its own, so nothing carries over
 * between calls. loadImage has to fill the image before the radio is read or changed, and writing
 * comes last, so a failure before that leaves the files on disk as they were. Import is in two
 * halves: importList reads the CSV text, and importInto takes any ListImport and does the loading,
 * sorting, saving and reporting around it.
 */
#include "cli/ChannelListCommands.h"

#include <algorithm>

#include "Actions.h"
#include "Channel.h"
#include "ChannelList.h"
#include "ChannelOps.h"
#include "Settings.h"
#include "cli/FileCommands.h"
#include "clonefile/CloneFile.h"
#include "csv/Csv.h"
#include "errors/ErrorState.h"
#include "os/Files.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt {
namespace {

// A clone file name as the full screen takes it: ".RVX" added to a name
// without a point, and found in small letters too.
std::string cloneFileName(rvx::FileSystem& files, std::string name) {
    // Only the last part of the path is searched, so a point in a directory name does not count:
    // "my.dir/plan" becomes "my.dir/plan.RVX".
    if (rvx::splitPath(name).name.find('.') == std::string::npos) name += ".RVX";
    return existingRvxCase(files, name);
}

// The state the commands work on: an image and the radio around it.
struct Workspace {
    Workspace(rvx::FileSystem& f, const radio::Model& model)
        : files(f), tables(model.imageTables), radio(model, image) {
        image.create(tables.first, tables.last);
    }
    // The context carries a pointer to report, so it must not outlive this Workspace; what a load
    // notes there is read afterwards from w.report.
    rvx::CloneFileContext context() { return {files, image, tables, errors, nullptr, &report}; }
    // Puts into words the number errors holds at that moment, so call it straight after the step
    // that failed.
    std::string failure(const std::string& path) const {
        return "kt4820: " + path + ": " + std::string(errorTable.message(errors.number()));
    }
    // A file that cannot be saved, with the file system's refusal in words.
    std::string saveFailure(const std::string& path) const {
        return "kt4820: " + rvx::fileProblem(files, path, errors.number());
    }
    rvx::FileSystem& files;
    rvx::ImageTables tables;
    rvx::MemoryImage image;
    rvx::ErrorState errors;
    rvx::CloneFileReport report;
    rvx::ErrorTable errorTable;
    // Has to stay declared below image: members are built in order of declaration, and this one's
    // constructor is handed image.
    radio::RadioState radio;
};

// Only a failed load returns false. Damage and a failed validation are warnings, so the command
// goes on with such an image.
bool loadImage(Workspace& w, const std::string& path, std::ostream& err) {
    rvx::CloneFileContext ctx = w.context();
    if (rvx::loadCloneFile(ctx, path, w.radio.model->modelCode, w.radio.model->modelSubCode) != 0) {
        err << w.failure(path) << "\n";
        return false;
    }
    if (const std::string damage = cli::damagedFile(path, w.report); !damage.empty())
        err << "kt4820: warning: " << damage << "\n";
    if (const int e = radio::validateImage(w.radio); e != 0)
        err << "kt4820: warning: " << path << ": " << w.errorTable.message(e) << "\n";
    return true;
}

int exportList(Workspace& w, const ChannelListRequest& r, std::ostream& out, std::ostream& err) {
    const std::string from = cloneFileName(w.files, r.exportFrom);
    if (!loadImage(w, from, err)) return 1;
    const std::string text = radio::exportChannelList(w.radio);
    if (r.output.empty()) {
        out << text;
        // The stream's state after the text went in decides the status, so an output error it has
        // noticed gives 1.
        return out ? 0 : 1;
    }
    // Drops any number left by the load, so the test below sees only the outcome of this write.
    w.errors.clear();
    w.errors.trap(rvx::writeWholeFile(w.files, r.output, text));
    if (w.errors.number() == 0) return 0;
    err << w.saveFailure(r.output) << "\n";
    return 1;
}

// ": 2-7, 9" for channels 2 to 7 and 9, in any order.
std::string channelRanges(std::vector<int> channels) {
    if (channels.empty()) return {};
    return ": " + rvx::joined(rvx::numberRanges(std::move(channels)), ", ");
}

// "3 channels imported into new.RVX: 2-4; in place: 2-3; unused now: 7;
// unchanged: 5 (1 warning)": what an import did, the parts after the first
// only where they have channels; "nothing imported into new.RVX; unchanged:
// 2-4" when it changed no channel.
std::string importSummary(const radio::ChannelListReport& report, const std::string& into) {
    const std::size_t n = report.channels.size(), warnings = report.warnings.size();
    // Freed channels alone count as a change: with none imported and channel 7 freed, the text
    // begins "0 channels imported into" and ends "; unused now: 7".
    std::string text =
        (n == 0 && report.freed.empty() ? std::string("nothing")
                                        : std::to_string(n) + (n == 1 ? " channel" : " channels")) +
        " imported into " + into + channelRanges(report.channels);
    const std::pair<const char*, const std::vector<int>*> parts[] = {
        {"; in place", &report.inPlace},
        {"; unused now", &report.freed},
        {"; unchanged", &report.unchanged}};
    for (const auto& [name, channels] : parts)
        if (!channels->empty()) text += name + channelRanges(*channels);
    if (warnings > 0)
        text += " (" + std::to_string(warnings) + (warnings == 1 ? " warning)" : " warnings)");
    return text;
}

radio::SortOrder orderNamed(const std::string& name) {
    radio::SortOrder order = radio::SortOrder::Frequency;
    radio::sortOrderNamed(name, order);
    return order;
}

bool save(Workspace& w, const std::string& to, std::ostream& err) {
    rvx::CloneFileContext ctx = w.context();
    if (rvx::saveCloneFile(ctx, to, w.radio.model->modelCode, w.radio.model->modelSubCode) == 0)
        return true;
    err << w.saveFailure(to) << "\n";
    return false;
}

// The clone file to import into: loaded, or where it does not exist and the
// request names an image to begin with, that image (and said).
bool loadTarget(Workspace& w, const ChannelListRequest& r, const std::string& into,
                std::ostream& err) {
    // An existing target is used even when newFrom is set, so its channels are never swapped for
    // the default image.
    if (r.newFrom.empty() || w.files.exists(into)) return loadImage(w, into, err);
    if (!loadImage(w, r.newFrom, err)) return false;
    err << into << ": a new plan from the default image of the " << w.radio.model->name << "\n";
    return true;
}

int importInto(Workspace& w, const ChannelListRequest& r, const std::string& listName,
               const ListImport& import, std::ostream& out, std::ostream& err) {
    const std::string into = cloneFileName(w.files, r.into);
    if (!loadTarget(w, r, into, err)) return 1;
    radio::ChannelListReport report = import(w.radio);
    // Warnings are printed even when errors follow. Errors end the run before the sort and the
    // save, so the target file keeps its content.
    for (const std::string& warning : report.warnings)
        err << listName << ": warning: " << warning << "\n";
    for (const std::string& error : report.errors) err << listName << ": " << error << "\n";
    if (!report.ok()) return 1;
    std::string sorted;
    if (!r.sortOrder.empty()) {
        // The channels named are where the sort put them.
        const radio::SortOrder order = orderNamed(r.sortOrder);
        const std::vector<int> places = radio::sortChannels(w.radio, 1, order).places;
        // The report holds numbers from before the sort, and places[n - 1] is the new number of
        // channel n: with places {3, 1, 2}, channel 1 is reported as 3. The lists may end up out
        // of order, which channelRanges accepts.
        for (auto* channels : {&report.channels, &report.inPlace, &report.unchanged, &report.freed})
            for (int& n : *channels) n = places.at(static_cast<std::size_t>(n - 1));
        sorted = std::string(", sorted by ") + radio::sortOrderName(order);
    }
    // The output name is taken as given; only into has ".RVX" added.
    const std::string to = r.output.empty() ? into : r.output;
    if (!save(w, to, err)) return 1;
    // Comes after the save because it states that the rows went in.
    if (!r.replace && !report.airportsThere.empty() && !report.channels.empty())
        err << into << ": note: it held channels of " << rvx::joined(report.airportsThere, ", ")
            << " already; the rows went in beside them (--replace updates them in place)\n";
    // The sort words are joined to the file name, so they land before the channel numbers.
    out << importSummary(report, to + sorted) << "\n";
    return 0;
}

int importList(Workspace& w, const ChannelListRequest& r, std::ostream& out, std::ostream& err) {
    std::string text;
    bool tooBig = false;
    const rvx::CsvLimits& limits = radio::kFrequencyListLimits;
    if (const int e = rvx::readTextFile(w.files, r.importList, limits.maxBytes, text, tooBig)) {
        // The clone file is named first when it cannot be loaded either
        // (one not there yet would be a new plan).
        const std::string into = cloneFileName(w.files, r.into);
        // This load only lets the clone file's own error come first. If it succeeds, the list's
        // error is printed below, and the status is 1 either way.
        if ((r.newFrom.empty() || w.files.exists(into)) && !loadImage(w, into, err)) return 1;
        err << "kt4820: " << r.importList << ": " << w.errorTable.message(e) << "\n";
        return 1;
    }
    radio::ChannelListOptions options;
    options.airports = r.airports;
    options.services = r.services;
    options.replace = r.replace;
    // The lambda borrows text, options and tooBig from this frame, which holds because importInto
    // calls it before returning.
    return importInto(
        w, r, r.importList,
        [&](radio::RadioState& radio) {
            // A list over the limit becomes a report instead of ending the command at once, so the
            // clone file is still loaded first and the refusal is printed like other list errors.
            return tooBig ? radio::refusedList(rvx::csvTooLarge(limits.maxBytes))
                          : radio::importChannelList(radio, text, options);
        },
        out, err);
}

int sortFile(Workspace& w, const ChannelListRequest& r, std::ostream& out, std::ostream& err) {
    const std::string from = cloneFileName(w.files, r.sortFile);
    if (!loadImage(w, from, err)) return 1;
    const radio::SortOrder order = orderNamed(r.sortOrder);
    const std::vector<int> places = radio::sortChannels(w.radio, 1, order).places;
    int moved = 0;
    // The image is already sorted here, so the new place is the one tested for use. With channel 1
    // empty, channel 2 in use and places {2, 1}, only the old channel 2 counts, giving 1 moved.
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] != static_cast<int>(i) + 1 &&
            radio::channelInUse(*w.radio.model, w.image, places[i]))
            ++moved;
    const std::string to = r.output.empty() ? from : r.output;
    if (!save(w, to, err)) return 1;
    out << to << ": channels sorted by " << radio::sortOrderName(order) << " (" << moved
        << " moved)\n";
    return 0;
}

}  // namespace

// r.model is dereferenced here and in the other entry points, so it must not be null; a request
// left at its default points at defaultModel().
int runExportCommand(rvx::FileSystem& files, const ChannelListRequest& r, std::ostream& out,
                     std::ostream& err) {
    Workspace w(files, *r.model);
    return exportList(w, r, out, err);
}

int runImportCommand(rvx::FileSystem& files, const ChannelListRequest& r, std::ostream& out,
                     std::ostream& err) {
    Workspace w(files, *r.model);
    return importList(w, r, out, err);
}

// listName only prefixes the messages. import runs once, after the target is loaded, and not at
// all when that load fails.
int runImportInto(rvx::FileSystem& files, const ChannelListRequest& r, const std::string& listName,
                  const ListImport& import, std::ostream& out, std::ostream& err) {
    Workspace w(files, *r.model);
    return importInto(w, r, listName, import, out, err);
}

int runSortCommand(rvx::FileSystem& files, const ChannelListRequest& r, std::ostream& out,
                   std::ostream& err) {
    Workspace w(files, *r.model);
    return sortFile(w, r, out, err);
}

}  // namespace kt

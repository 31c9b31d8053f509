#include "ChannelList.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "AirportImport.h"
#include "CellStore.h"
#include "Cells.h"
#include "Channel.h"
#include "ChannelOps.h"
#include "ListText.h"
#include "csv/Csv.h"
#include "text/Text.h"

namespace radio {
namespace {

using list::at;
using list::channelKey;
using list::frequencyText;
using list::lower;
using list::shown;
using list::trimmed;

// The columns of the list, in the order export writes them and import
// stores them (the frequency first: it decides which other cells apply).
enum Column { kChannel, kFrequency, kComment, kDisplay, kLockOut, kTxInhibit, kDuplex, kColumns };

// A column of the list: the MEMORY column it holds (its name as export
// writes it is the model's CSV name of that column), and further header
// names an import takes for it.
struct ColumnInfo {
    int fieldCode;             // -1: the channel number
    std::string_view aliases;  // "|" between them

    // The name export writes, whichever model has the column.
    std::string_view name() const {
        for (const Model& m : models())
            if (const MemoryColumn* c = m.column(fieldCode)) return c->csvName;
        return "channel";
    }
};

// clang-format off
constexpr std::array<ColumnInfo, kColumns> kColumnInfo = {{
    {.fieldCode = -1,                        .aliases = "ch|chan|channel number"},
    {.fieldCode = fieldcode::kFrequency,     .aliases = "freq|rx frequency|frequency_mhz"},
    {.fieldCode = fieldcode::kComment,       .aliases = "name"},
    {.fieldCode = fieldcode::kDisplaySelect, .aliases = "disp sel.|disp sel|display select"},
    {.fieldCode = fieldcode::kLockOut,       .aliases = "lock-out|lock out|skip"},
    {.fieldCode = fieldcode::kTxInhibit,     .aliases = "tx inh|tx inh.|tx inhibit"},
    {.fieldCode = fieldcode::kDupFrequency,  .aliases = "dup freq.|dup freq|duplex"},
}};
constexpr Column kExportOrder[] = {kChannel, kFrequency, kDisplay, kComment, kLockOut, kTxInhibit, kDuplex};
// clang-format on

// The flag words a spreadsheet may hold, and the cell item each stands for.
constexpr std::string_view kFlagOn[] = {"yes", "y", "1", "x", "true", "on"};
constexpr std::string_view kFlagOff[] = {"", "no", "n", "0", "false", "off"};

// The room the names of ignored columns may take in their warning.
constexpr std::size_t kIgnoredNamesShown = 120;

// Without the blanks at the end only: a comment's leading blanks are part of
// it ("   -ABC" is not "-ABC").
std::string trimmedAtEnd(std::string_view s) {
    const auto e = s.find_last_not_of(" \t");
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::optional<Column> columnNamed(std::string_view header) {
    const std::string h = lower(trimmed(header));
    for (int c = 0; c < kColumns; ++c) {
        const ColumnInfo& info = kColumnInfo[static_cast<std::size_t>(c)];
        if (h == info.name()) return static_cast<Column>(c);
        std::string_view rest = info.aliases;
        while (!rest.empty()) {
            const auto bar = rest.find('|');
            if (h == rest.substr(0, bar)) return static_cast<Column>(c);
            rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        }
    }
    return std::nullopt;
}

// A header this import knows: the OurAirports layout, or one that names a
// channel or a frequency column.
bool isKnownListHeader(const std::vector<std::string>& names) {
    if (isAirportListHeader(names)) return true;
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        const std::optional<Column> c = columnNamed(name);
        return c && (*c == kChannel || *c == kFrequency);
    });
}

// The cell's value as export writes it.
std::string exportedCell(RadioState& radio, int fieldCode, int row) {
    int width = 7;
    if (locateCell(radio, table::kMemory, fieldCode, row).disabled) return {};
    const std::string shown = formatCell(radio, table::kMemory, fieldCode, row, width);
    std::string text = fieldCode == fieldcode::kComment ? trimmedAtEnd(shown) : trimmed(shown);
    // Six stored blanks are a comment, not none (that is [BLANK]): they are
    // written as the cell types blanks, "_", so that an import gives them back.
    if (fieldCode == fieldcode::kComment && text.empty() && !shown.empty())
        return std::string(shown.size(), '_');
    if (text.find_first_not_of('-') == std::string::npos) return {};
    if (fieldCode == fieldcode::kComment && text == "[BLANK]") return {};
    if (fieldCode == fieldcode::kFrequency && text.rfind("WX", 0) == 0)
        text = "WX " + trimmed(text.substr(2));
    return text;
}

// One import in progress: a working copy of the image that becomes the image
// only when no line had an error.
class Import {
  public:
    Import(RadioState& radio, ChannelListReport& report)
        : working_(radio.image),
          state_(radio.over(working_)),
          probeImage_(radio.image),
          probe_(radio.over(probeImage_)),
          report_(report) {
        for (int row = 0; row < model().map.channelCount; ++row) {
            ChannelRecord r;
            decodeChannel(state_, model().map.channel(row + 1), r);
            if (r.inhibit)
                unused_.push_back(row);
            else
                holder_.emplace(channelKey(state_, row), Holder{row + 1, 0});
        }
    }

    void error(std::string text) { report_.errors.push_back(std::move(text)); }
    std::size_t errorCount() const { return report_.errors.size(); }
    void warning(std::string text) { report_.warnings.push_back(std::move(text)); }
    const Model& model() const { return *state_.model; }

    // The next unused channel's row, or -1 when none is left (the line is then
    // tried on a probe channel so that its own errors are found too).
    int takeUnused() {
        ++needed_;
        return next_ < unused_.size() ? unused_[next_++] : -1;
    }
    // Gives back the channel takeUnused() gave last (its line was skipped).
    void giveBack() {
        --needed_;
        if (needed_ < static_cast<int>(unused_.size())) --next_;
    }
    // The bytes of the channel of a row, to put back when its line is skipped.
    rvx::Bytes channelBytes(int row) const {
        return radio::channelBytes(model(), working_, row + 1);
    }
    // A line that filled the unused channel of row (in the working image, or
    // in the probe: probe true) with the frequency and comment of a channel
    // already there, or of an earlier line, is skipped: true then, with a
    // warning, the channel as it was (before) and given back. An unused
    // channel counts as no channel.
    bool skippedAsThere(RadioState& s, int row, bool probe, const rvx::Bytes& before, int line,
                        const std::string& head) {
        ChannelRecord r;
        decodeChannel(s, model().map.channel(row + 1), r);
        if (r.inhibit) return false;
        const std::string key = channelKey(s, row);
        const auto [it, added] = holder_.emplace(key, Holder{probe ? 0 : row + 1, line});
        if (added) return false;
        const Holder& h = it->second;
        warning(head + "the same frequency and comment are already " +
                (h.channel ? "channel " + std::to_string(h.channel)
                           : "on line " + std::to_string(h.line)) +
                ", skipped");
        if (!probe) putChannel(model(), s.image, row + 1, before);
        giveBack();
        if (!probe) report_.channels.pop_back();
        return true;
    }
    // The state a line stores into: the working image, or for row -1 a probe
    // (the last channel, unused).
    RadioState& target(int& row) {
        if (row >= 0) return state_;
        probeImage_ = working_;
        row = model().map.channelCount - 1;
        storeCellText(probe_, table::kMemory, fieldcode::kFrequency, row, "INHIBIT");
        return probe_;
    }

    bool store(RadioState& s, int row, Column column, std::string_view text, int line,
               std::string_view value, std::string_view columnName = {}) {
        const ColumnInfo& info = kColumnInfo[column];
        const StoreResult r = storeCellText(s, table::kMemory, info.fieldCode, row, text);
        const std::string name(columnName.empty() ? info.name() : columnName);
        if (!r.stored) error(at(line, name, value) + r.reason);
        if (!r.note.empty()) warning(at(line, name, value) + r.note);
        return r.stored;
    }

    void finish(RadioState& radio) {
        if (needed_ > static_cast<int>(unused_.size()))
            error(std::to_string(needed_) + " channels needed, " + std::to_string(unused_.size()) +
                  " unused");
        if (!report_.errors.empty()) {
            report_.channels.clear();
            return;
        }
        // Lines that gave their channels what they held changed nothing.
        if (working_.bytes() == radio.image.bytes())
            report_.unchanged = std::exchange(report_.channels, {});
        radio.image = working_;
    }

    std::vector<int>& channels() { return report_.channels; }

  private:
    rvx::MemoryImage working_;
    RadioState state_;
    rvx::MemoryImage probeImage_;
    RadioState probe_;
    ChannelListReport& report_;
    std::vector<int> unused_;
    std::size_t next_ = 0;
    int needed_ = 0;
    // The channel, or for a line tried on the probe that line, that holds
    // each frequency and comment (channelKey).
    struct Holder {
        int channel, line;
    };
    std::map<std::string, Holder> holder_;
};

using Values = std::array<std::optional<std::string>, kColumns>;

// Stores one line's values into the channel of the row.
void storeLine(Import& import, RadioState& s, int row, const Values& v, int line) {
    for (int c = kFrequency; c < kColumns; ++c) {
        const auto column = static_cast<Column>(c);
        if (!v[column] || !import.model().hasColumn(kColumnInfo[column].fieldCode)) continue;
        const std::string& value = *v[column];
        const ColumnInfo& info = kColumnInfo[column];
        const bool disabled = locateCell(s, table::kMemory, info.fieldCode, row).disabled;
        std::string text = value;
        switch (column) {
            case kFrequency:
                text = value.empty() ? "INHIBIT" : frequencyText(value);
                break;
            case kComment:
                if (value.empty()) {
                    if (disabled) continue;
                    text = "[BLANK]";
                }
                break;
            case kDisplay:
            case kDuplex:
                if (value.empty()) continue;
                break;
            case kLockOut:
            case kTxInhibit: {
                const std::string word = lower(value);
                const std::string mark = column == kLockOut ? "l" : "i";
                bool on = word == mark, off = false;
                for (std::string_view w : kFlagOn) on = on || word == w;
                for (std::string_view w : kFlagOff) off = off || word == w;
                if (off && disabled) continue;
                if (!on && !off) {
                    import.error(at(line, info.name(), value) + "not " + rvx::toCapitals(mark) +
                                 " or empty (yes or no, 1 or 0, x or empty)");
                    continue;
                }
                text = on ? rvx::toCapitals(mark) : " ";
                break;
            }
            default:
                break;
        }
        import.store(s, row, column, text, line, value);
    }
}

// The channel number of a line: 1 to the model's last, or 0 after an error.
int channelNumber(Import& import, const std::string& value, int line) {
    int n = 0;
    const int last = import.model().map.channelCount;
    const bool digits = !value.empty() && value.size() <= 3 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    if (digits) n = std::stoi(value);
    if (!digits || n < 1 || n > last) {
        import.error(at(line, "channel", value) + "not a channel number 1 to " +
                     std::to_string(last));
        return 0;
    }
    return n;
}

// A line with the header's number of fields (empty ones at its end aside);
// an error for the import otherwise.
bool hasHeaderWidth(Import& import, const rvx::CsvRecord& rec, std::size_t width) {
    std::string e = list::fieldCountError(rec, width);
    if (e.empty()) return true;
    import.error(std::move(e));
    return false;
}

void importChannelRows(Import& import, const rvx::CsvText& csv,
                       const std::vector<std::optional<Column>>& columns) {
    const std::size_t width = columns.size();
    bool haveChannel = false;
    for (const auto& c : columns) haveChannel = haveChannel || c == kChannel;
    std::map<int, int> lineOfChannel;
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const rvx::CsvRecord& rec = csv.records[i];
        if (!hasHeaderWidth(import, rec, width)) continue;
        Values v;
        for (std::size_t f = 0; f < width; ++f)
            if (columns[f])
                v[*columns[f]] =
                    *columns[f] == kComment ? trimmedAtEnd(rec.fields[f]) : trimmed(rec.fields[f]);
        int row = -1;
        if (haveChannel) {
            const int n = channelNumber(import, *v[kChannel], rec.line);
            if (n == 0) continue;
            if (const auto seen = lineOfChannel.find(n); seen != lineOfChannel.end()) {
                import.error(at(rec.line, "channel", *v[kChannel]) + "channel " +
                             std::to_string(n) + " is already on line " +
                             std::to_string(seen->second));
                continue;
            }
            lineOfChannel[n] = rec.line;
            row = n - 1;
        } else {
            row = import.takeUnused();
        }
        if (row >= 0) import.channels().push_back(row + 1);
        const bool probe = row < 0;
        const rvx::Bytes before = probe ? rvx::Bytes() : import.channelBytes(row);
        RadioState& s = import.target(row);
        const std::size_t errors = import.errorCount();
        storeLine(import, s, row, v, rec.line);
        if (!haveChannel && import.errorCount() == errors && v[kFrequency])
            import.skippedAsThere(s, row, probe, before, rec.line,
                                  at(rec.line, "frequency", *v[kFrequency]));
    }
}

// The column of each name on a channel list's header line (none for a name
// it does not know); a column named twice is an error, unknown names and a
// duplex column for the VR-30 are warnings, and a list without a channel or
// a frequency column is an error. head: "line N: ".
std::vector<std::optional<Column>> headerColumns(Import& import,
                                                 const std::vector<std::string>& names,
                                                 const std::string& head, const Model& model) {
    std::vector<std::optional<Column>> columns;
    std::array<bool, kColumns> have{};
    std::string unknown;
    std::size_t unnamed = 0;  // ignored names the warning leaves out
    for (const std::string& name : names) {
        const std::optional<Column> c = columnNamed(name);
        if (c && have[*c])
            import.error(head + "the column " + shown(trimmed(name)) + " is there twice");
        if (c) have[*c] = true;
        if (!c && unknown.size() < kIgnoredNamesShown)
            unknown += (unknown.empty() ? "" : ", ") + shown(trimmed(name));
        else if (!c)
            ++unnamed;
        columns.push_back(c);
    }
    if (unnamed > 0) unknown += " and " + std::to_string(unnamed) + " more";
    if (!unknown.empty()) import.warning(head + "columns ignored: " + unknown);
    if (have[kDuplex] && !model.hasColumn(fieldcode::kDupFrequency))
        import.warning(head + "the " + std::string(model.name) +
                       " has no duplex frequency: duplex_frequency is ignored");
    if (!have[kChannel] && !have[kFrequency])
        import.error(head +
                     "neither a channel nor a frequency column (the header line names "
                     "the columns: channel,frequency,display,comment,...)");
    return columns;
}

// The OurAirports layout, known by its header: the rows of the airports and
// services asked for (AirportImport.h).
ChannelListReport importAirports(RadioState& radio, const AirportList& list,
                                 const ChannelListOptions& options) {
    AirportChoice choice;
    if (!options.airports.empty()) choice.airports = options.airports;
    if (!options.services.empty()) choice.services = options.services;
    choice.replace = options.replace;
    return importAirportRows(radio, list, choice);
}

}  // namespace

ChannelListReport importAirportRows(RadioState& radio, const AirportList& list,
                                    const AirportChoice& choice) {
    const AirportPlan plan = planAirportImport(radio, list, choice);
    ChannelListReport report;
    report.warnings = plan.warnings;
    for (const auto& there : plan.airportsThere) report.airportsThere.push_back(there.first);
    AirportImportResult done = applyAirportPlan(radio, plan);
    report.errors = std::move(done.errors);
    report.channels = std::move(done.written);
    report.inPlace = std::move(done.inPlace);
    report.unchanged = std::move(done.unchanged);
    report.freed = std::move(done.freed);
    return report;
}

std::string exportChannelList(RadioState& radio) {
    std::vector<std::string> header;
    for (Column c : kExportOrder)
        if (c == kChannel || radio.model->hasColumn(kColumnInfo[c].fieldCode))
            header.emplace_back(kColumnInfo[c].name());
    std::string out = rvx::csvLine(header);
    for (int row = 0; row < radio.model->map.channelCount; ++row) {
        std::vector<std::string> fields;
        for (Column c : kExportOrder) {
            if (c == kChannel)
                fields.push_back(std::to_string(row + 1));
            else if (radio.model->hasColumn(kColumnInfo[c].fieldCode))
                fields.push_back(exportedCell(radio, kColumnInfo[c].fieldCode, row));
        }
        out += rvx::csvLine(fields);
    }
    return out;
}

ChannelListReport importChannelList(RadioState& radio, std::string_view text,
                                    const ChannelListOptions& options) {
    // A published list, known by its header, is read row by row (it may be
    // large); any other is read whole.
    if (const AirportList airports = readAirportList(text); airports.layout)
        return importAirports(radio, airports, options);
    ChannelListReport report;
    const rvx::CsvText csv = rvx::readCsv(text, kFrequencyListLimits, isKnownListHeader);
    if (!csv.refusal.empty()) {
        report.errors.push_back(csv.refusal);
        return report;
    }
    if (csv.records.empty()) {
        report.errors.push_back("the file holds no header line");
        return report;
    }
    const rvx::CsvRecord& header = csv.records[0];
    const std::string head = "line " + std::to_string(header.line) + ": ";
    if (std::string refusal = rvx::csvBeyond(csv, kChannelListLimits); !refusal.empty()) {
        report.errors.push_back(std::move(refusal));
        return report;
    }
    if (!options.airports.empty() || !options.services.empty() || options.replace) {
        report.errors.push_back(head +
                                "not an OurAirports frequency list (no airport_ident, "
                                "type and frequency_mhz columns)");
        return report;
    }

    Import import(radio, report);
    const std::vector<std::optional<Column>> columns =
        headerColumns(import, header.fields, head, *radio.model);
    if (report.errors.empty()) importChannelRows(import, csv, columns);
    import.finish(radio);
    return report;
}

}  // namespace radio

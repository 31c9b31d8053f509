#include "AirportImport.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "Airports.h"
#include "CellStore.h"
#include "Cells.h"
#include "ChannelList.h"
#include "ChannelOps.h"
#include "ListText.h"
#include "text/Text.h"

namespace radio {
namespace {

using list::shown;
using list::trimmed;

constexpr std::size_t kServiceStem = 6;  // "SFO-TW": the airport, "-" and the service's first two
// The rows a plan lists as skipped, each with why; more are only counted,
// so that a list of a million rows of one airport plans in little room.
constexpr std::size_t kSkipsListed = 1000;

// In capitals: A to Z, and the small letters of Latin-1 (U+00E0 to U+00FE
// but the division sign) as UTF-8 has them, so that "köln" is "KÖLN".
std::string capitals(std::string_view s) {
    std::string out = rvx::toCapitals(trimmed(s));
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto second = static_cast<unsigned char>(out[i + 1]);
        if (static_cast<unsigned char>(out[i]) == 0xC3 && second >= 0xA0 && second <= 0xBE &&
            second != 0xB7)
            out[i + 1] = static_cast<char>(second - 0x20);
    }
    return out;
}

// A working state over a copy of the image, with the radio's flags and edges.
struct Scratch {
    explicit Scratch(const RadioState& radio) : image(radio.image), state(radio.over(image)) {}
    rvx::MemoryImage image;
    RadioState state;

    const Model& model() const { return *state.model; }
    // The row of the last channel: where a probe is tried.
    int lastRow() const { return model().map.channelCount - 1; }
};

// The warnings of a plan, each with the line it is about, put in line order
// at the end.
class Warnings {
  public:
    void add(int line, std::string text) { items_.emplace_back(line, std::move(text)); }
    std::vector<std::string> inLineOrder() {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& item : items_) out.push_back(std::move(item.second));
        return out;
    }

  private:
    std::vector<std::pair<int, std::string>> items_;
};

// "line 7, frequency_mhz 118.505 (EGLL TWR): "
std::string rowHead(const AirportRow& r) {
    return "line " + std::to_string(r.line) + ", frequency_mhz " + shown(r.mhz) + " (" +
           shown(r.ident) + " " + shown(r.type) + "): ";
}

// A used channel of the image as an import compares it.
struct Held {
    int channel;
    std::string frequency, comment, airport;
    bool taken = false;
};

class Planner {
  public:
    Planner(const RadioState& radio, const AirportList& list, const AirportChoice& choice)
        : radio_(radio), list_(list), choice_(choice), probe_(radio) {
        // The probe: the last channel of a copy, unused, for each row to be
        // tried on.
        storeCellText(probe_.state, table::kMemory, fieldcode::kFrequency, probe_.lastRow(),
                      "INHIBIT");
        blankProbe_ = channelBytes(probe_.model(), probe_.image, probe_.lastRow() + 1);
    }

    AirportPlan run() {
        // A list that cannot be read whole imports nothing.
        plan_.errors = list_.errors;
        if (!plan_.ok()) return std::move(plan_);
        const std::vector<std::size_t> rows = rowsOfAirportsChosen();
        countServices(rows);
        const std::optional<std::set<std::string, std::less<>>> services = servicesChosen();
        for (std::size_t i : rows)
            if (!services || services->count(list_.row(i).type)) tryRow(i);
        nameComments();
        readImage();
        if (choice_.replace)
            matchInPlace();
        else
            skipThoseThere();
        placeNew();
        if (plan_.skipsUnlisted > 0)
            warnings_.add(INT_MAX, "and " + std::to_string(plan_.skipsUnlisted) +
                                       " more rows skipped, not listed one by one");
        plan_.warnings = warnings_.inLineOrder();
        return std::move(plan_);
    }

  private:
    AirportRow rowOf(const PlannedRow& p) const { return list_.row(p.row); }

    std::vector<std::size_t> rowsOfAirportsChosen() {
        std::vector<std::string> asked;
        std::set<std::string, std::less<>> wanted, found;
        if (choice_.airports)
            for (const std::string& a : *choice_.airports)
                if (wanted.insert(capitals(a)).second) asked.push_back(capitals(a));
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            const std::string_view ident = list_.row(i).ident;
            if (choice_.airports && !wanted.count(ident)) continue;
            rows.push_back(i);
            if (found.insert(std::string(ident)).second) codes_.insert(airportCode(ident));
        }
        for (const std::string& a : asked) {
            if (found.count(a)) continue;
            plan_.unknownAirports.push_back(a);
            plan_.errors.push_back("airport " + shown(a) + ": not in the file");
        }
        // The airports in the order asked for (a flight's route), each one's
        // rows in the list's order.
        auto rank = [&asked, this](std::size_t i) {
            return std::find(asked.begin(), asked.end(), list_.row(i).ident) - asked.begin();
        };
        std::stable_sort(rows.begin(), rows.end(),
                         [&rank](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
        std::set<std::string> ordered;
        for (std::size_t i : rows) {
            std::string code = airportCode(list_.row(i).ident);
            if (ordered.insert(code).second) codeOrder_.push_back(std::move(code));
        }
        return rows;
    }

    void countServices(const std::vector<std::size_t>& rows) {
        std::map<std::string, int> count;
        for (std::size_t i : rows) ++count[std::string(list_.row(i).type)];
        for (const Service& s : kServices) {
            const auto it = count.find(std::string(s.type));
            if (it == count.end()) continue;
            plan_.services.push_back({it->first, it->second});
            count.erase(it);
        }
        for (const auto& [type, n] : count) plan_.services.push_back({type, n});
    }

    // The services asked for, in capitals; unset for every service. One the
    // airports chosen do not have is said (a name mistyped brings nothing).
    std::optional<std::set<std::string, std::less<>>> servicesChosen() {
        if (!choice_.services) return std::nullopt;
        std::set<std::string, std::less<>> chosen;
        std::string offered;
        for (const ServiceCount& s : plan_.services)
            offered += (offered.empty() ? "" : ", ") + s.type;
        for (const std::string& s : *choice_.services) {
            const std::string type = capitals(s);
            const bool there = std::any_of(plan_.services.begin(), plan_.services.end(),
                                           [&](const ServiceCount& c) { return c.type == type; });
            if (!there)
                warnings_.add(0, "service " + shown(type) + ": not among the services " +
                                     (choice_.airports ? "of the airports chosen" : "of the file") +
                                     (offered.empty() ? "" : " (" + offered + ")"));
            chosen.insert(type);
        }
        return chosen;
    }

    // What the probe makes of a frequency_mhz text.
    struct Probe {
        bool stored = false;
        std::string reason, note, frequency;  // frequency: as the cell shows it
    };

    // A frequency_mhz text tried on the probe; the answers of the texts met
    // before are kept (a list of a million rows holds few frequencies).
    Probe probe(std::string_view mhz) {
        constexpr std::size_t kKept = 4096;
        if (const auto it = probed_.find(mhz); it != probed_.end()) return it->second;
        putChannel(probe_.model(), probe_.image, probe_.lastRow() + 1, blankProbe_);
        const StoreResult s =
            storeCellText(probe_.state, table::kMemory, fieldcode::kFrequency, probe_.lastRow(),
                          list::frequencyText(std::string(mhz)));
        Probe p{s.stored, s.reason, s.note,
                s.stored ? trimmed(list::shownCell(probe_.state, fieldcode::kFrequency,
                                                   probe_.lastRow()))
                         : std::string()};
        if (probed_.size() < kKept) probed_.emplace(std::string(mhz), p);
        return p;
    }

    // The row's frequency tried on the probe: refused, or the same frequency
    // as an earlier row of its airport, it is skipped. Past kSkipsListed
    // rows skipped, a row skipped is only counted.
    void tryRow(std::size_t i) {
        const AirportRow r = list_.row(i);
        PlannedRow p;
        p.row = i;
        const Probe s = probe(r.mhz);
        std::string why = s.reason;
        if (s.stored) {
            p.note = s.note;
            p.frequency = s.frequency;
            if (!seen_.insert({std::string(r.ident), p.frequency}).second)
                why = "the same frequency of " + shown(r.ident) + " is already a channel";
        }
        if (!why.empty() && skipsListed_ == kSkipsListed) {
            ++plan_.skipsUnlisted;
            return;
        }
        if (!why.empty()) {
            ++skipsListed_;
            skip(p, std::move(why));
        } else if (!s.note.empty()) {
            warnings_.add(r.line, rowHead(r) + s.note);
        }
        plan_.rows.push_back(std::move(p));
    }

    void skip(PlannedRow& p, std::string why) {
        p.fate = PlannedRow::kSkipped;
        p.channel = 0;
        warnings_.add(rowOf(p).line, rowHead(rowOf(p)) + why + ", skipped");
        p.why = std::move(why);
    }

    // Each row's comment from the table, numbered where rows share one, or
    // the one given for it.
    void nameComments() {
        std::map<std::string, int> uses, given;
        for (const PlannedRow& p : plan_.rows)
            if (p.fate != PlannedRow::kSkipped)
                ++uses[airportComment(rowOf(p).ident, rowOf(p).type)];
        for (PlannedRow& p : plan_.rows) {
            if (p.fate == PlannedRow::kSkipped) continue;
            const AirportRow r = rowOf(p);
            const std::string base = airportComment(r.ident, r.type);
            p.comment = uses[base] > 1 ? airportComment(r.ident, r.type, ++given[base]) : base;
            if (const auto it = choice_.comments.find(p.row); it != choice_.comments.end())
                p.comment = it->second;
        }
    }

    void readImage() {
        std::map<std::string, int> there;
        for (int n = 1; n <= radio_.model->map.channelCount; ++n) {
            if (!channelInUse(*radio_.model, radio_.image, n)) {
                unused_.push_back(n);
                continue;
            }
            const int row = n - 1;
            Held h{n, trimmed(list::shownCell(radio_, fieldcode::kFrequency, row)),
                   std::string(
                       rvx::trimTrailingBlanks(list::shownCell(radio_, fieldcode::kComment, row))),
                   channelAirport(*radio_.model, radio_.image, n)};
            if (!codes_.count(h.airport)) continue;
            ++there[h.airport];
            airportChannels_.push_back(std::move(h));
        }
        for (const std::string& code : codeOrder_)
            if (there.count(code)) plan_.airportsThere.emplace_back(code, there[code]);
    }

    // Add: a row whose frequency and comment already are a channel (before
    // the import, or from an earlier row) is skipped.
    void skipThoseThere() {
        std::map<std::string, std::string> holder;  // channelKey: "channel N" or "on line N"
        for (int n = 1; n <= radio_.model->map.channelCount; ++n)
            if (channelInUse(*radio_.model, radio_.image, n))
                holder.emplace(list::channelKey(radio_, n - 1), "channel " + std::to_string(n));
        for (PlannedRow& p : plan_.rows) {
            if (p.fate == PlannedRow::kSkipped) continue;
            const auto [it, added] =
                holder.emplace(keyOf(p), "on line " + std::to_string(rowOf(p).line));
            if (!added) skip(p, "the same frequency and comment are already " + it->second);
        }
    }

    // The frequency and comment of a row as channelKey reads them once
    // stored: the row tried on the probe.
    std::string keyOf(const PlannedRow& p) {
        const int row = probe_.lastRow();
        putChannel(probe_.model(), probe_.image, row + 1, blankProbe_);
        RadioState& s = probe_.state;
        storeCellText(s, table::kMemory, fieldcode::kFrequency, row, p.frequency);
        storeCellText(s, table::kMemory, fieldcode::kComment, row,
                      p.comment.empty() ? "[BLANK]" : p.comment);
        return list::channelKey(s, row);
    }

    // Replace: each row takes a channel of its airport where one matches;
    // the airport's channels no row takes become unused.
    void matchInPlace() {
        using Same = bool (*)(const PlannedRow&, const Held&);
        const Same passes[] = {
            [](const PlannedRow& p, const Held& h) { return h.comment == p.comment; },
            [](const PlannedRow& p, const Held& h) { return h.frequency == p.frequency; },
            [](const PlannedRow& p, const Held& h) {
                return p.comment.size() >= kServiceStem &&
                       h.comment.compare(0, kServiceStem, p.comment, 0, kServiceStem) == 0;
            },
        };
        for (Same same : passes) {
            for (PlannedRow& p : plan_.rows) {
                if (p.fate != PlannedRow::kNew || p.channel != 0) continue;
                for (Held& h : airportChannels_) {
                    if (h.taken || h.airport != commentAirport(p.comment) || !same(p, h)) continue;
                    h.taken = true;
                    p.channel = h.channel;
                    p.was = h.frequency + " " + h.comment;
                    const bool asItWas = h.frequency == p.frequency && h.comment == p.comment;
                    p.fate = asItWas ? PlannedRow::kUnchanged : PlannedRow::kInPlace;
                    break;
                }
            }
        }
        for (const Held& h : airportChannels_) {
            if (h.taken) continue;
            const bool kept = h.channel == 1;
            plan_.freed.push_back({h.channel, h.frequency, h.comment, kept});
            if (kept)
                warnings_.add(INT_MAX, "channel 1 (" + h.frequency + " " + h.comment +
                                           "): channel 1 cannot be unused, kept as it is");
            else
                unused_.push_back(h.channel);
        }
        std::sort(unused_.begin(), unused_.end());
    }

    void placeNew() {
        std::size_t next = 0;
        for (PlannedRow& p : plan_.rows) {
            if (p.fate != PlannedRow::kNew) continue;
            ++plan_.needed;
            p.channel = next < unused_.size() ? unused_[next++] : 0;
        }
        plan_.unused = static_cast<int>(unused_.size());
        if (plan_.needed > plan_.unused)
            plan_.errors.push_back(std::to_string(plan_.needed) + " channels needed, " +
                                   std::to_string(plan_.unused) + " unused");
    }

    const RadioState& radio_;
    const AirportList& list_;
    const AirportChoice& choice_;
    Scratch probe_;
    rvx::Bytes blankProbe_;
    AirportPlan plan_;
    Warnings warnings_;
    std::set<std::string> codes_;         // of the airports chosen
    std::vector<std::string> codeOrder_;  // the same, in the order asked for
    std::set<std::pair<std::string, std::string>>
        seen_;                           // ident and frequency of the rows going in
    std::vector<Held> airportChannels_;  // the image's channels of those airports
    std::vector<int> unused_;
    std::map<std::string, Probe, std::less<>> probed_;  // by frequency_mhz text
    std::size_t skipsListed_ = 0;
};

}  // namespace

bool isAirportListHeader(const std::vector<std::string>& names) {
    std::set<std::string> named;
    for (const std::string& n : names) named.insert(list::lower(trimmed(n)));
    return named.count("airport_ident") && named.count("type") && named.count("frequency_mhz");
}

AirportRow AirportList::row(std::size_t i) const {
    const StoredRow& r = rows_[i];
    return {r.line, text(r.texts[0]), text(r.texts[1]), text(r.texts[2]), text(r.texts[3])};
}

void AirportList::add(int line, std::string_view ident, std::string_view type, std::string_view mhz,
                      std::string_view details) {
    StoredRow r;
    r.line = line;
    const std::string_view texts[4] = {ident, type, mhz, details};
    for (std::size_t f = 0; f < 4; ++f) r.texts[f] = keep(texts[f], f);
    rows_.push_back(r);
}

AirportList::Stored AirportList::keep(std::string_view s, std::size_t field) {
    // What the row before has is not kept again, nor a type kept already.
    if (!rows_.empty() && text(rows_.back().texts[field]) == s) return rows_.back().texts[field];
    constexpr std::size_t kTypesKept = 256;
    if (field == 1)
        if (const auto it = types_.find(s); it != types_.end()) return it->second;
    const Stored kept{static_cast<std::uint32_t>(store_.size()),
                      static_cast<std::uint32_t>(s.size())};
    store_.append(s);
    if (field == 1 && types_.size() < kTypesKept) types_.emplace(std::string(s), kept);
    return kept;
}

void AirportList::clear() {
    rows_ = {};
    store_ = {};
    types_.clear();
}

namespace {

// Reads a list's rows record by record.
class RowReader {
  public:
    explicit RowReader(AirportList& list) : list_(list) {}

    // One record; false once the header says the list is not the layout.
    bool take(const rvx::CsvRecord& rec) {
        if (!headerSeen_) return header(rec.fields);
        if (std::string e = list::fieldCountError(rec, width_); !e.empty()) {
            list_.errors.push_back(std::move(e));
            return true;
        }
        list_.add(rec.line, capitals(rec.fields[ident_]), capitals(rec.fields[type_]),
                  trimmed(rec.fields[mhz_]),
                  details_ < width_ ? trimmed(rec.fields[details_]) : "");
        return true;
    }

  private:
    bool header(const std::vector<std::string>& names) {
        headerSeen_ = true;
        list_.layout = isAirportListHeader(names);
        width_ = names.size();
        auto column = [&names](std::string_view name) {
            for (std::size_t f = 0; f < names.size(); ++f)
                if (list::lower(trimmed(names[f])) == name) return f;
            return names.size();
        };
        ident_ = column("airport_ident");
        type_ = column("type");
        mhz_ = column("frequency_mhz");
        details_ = column("description");
        return list_.layout;
    }

    AirportList& list_;
    bool headerSeen_ = false;
    std::size_t width_ = 0, ident_ = 0, type_ = 0, mhz_ = 0, details_ = 0;
};

}  // namespace

AirportList readAirportList(std::string_view text) {
    AirportList list;
    // Room for a row a line at once: a vector that grew by doubling would
    // hold twice the rows' room for a moment (the pages a list does not
    // fill are never used).
    list.reserve(std::min<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1,
                                       kFrequencyListLimits.maxLines));
    RowReader reader(list);
    const rvx::CsvText csv =
        rvx::readCsv(text, kFrequencyListLimits, isAirportListHeader,
                     [&reader](rvx::CsvRecord& rec) { return reader.take(rec); });
    // A list that cannot be read whole is no list of rows.
    if (!csv.refusal.empty()) {
        list.clear();
        list.layout = false;
        list.errors = {csv.refusal};
    }
    if (!list.layout) list.clear();
    return list;
}

AirportPlan planAirportImport(const RadioState& radio, const AirportList& list,
                              const AirportChoice& choice) {
    return Planner(radio, list, choice).run();
}

AirportImportResult applyAirportPlan(RadioState& radio, const AirportPlan& plan) {
    AirportImportResult result;
    result.errors = plan.errors;
    if (!plan.ok()) return result;
    Scratch work(radio);
    for (const FreedChannel& f : plan.freed) {
        if (f.kept) continue;
        putChannel(work.model(), work.image, f.channel, unusedChannel(work.state));
        result.freed.push_back(f.channel);
    }
    for (const PlannedRow& p : plan.rows) {
        if (p.fate == PlannedRow::kUnchanged) result.unchanged.push_back(p.channel);
        if (p.fate != PlannedRow::kNew && p.fate != PlannedRow::kInPlace) continue;
        const int row = p.channel - 1;
        for (const auto& [field, text] :
             {std::pair{fieldcode::kFrequency, p.frequency},
              std::pair{fieldcode::kComment, p.comment.empty() ? "[BLANK]" : p.comment}}) {
            const StoreResult s = storeCellText(work.state, table::kMemory, field, row, text);
            if (!s.stored)
                result.errors.push_back("channel " + std::to_string(p.channel) + ", " + text +
                                        ": " + s.reason);
        }
        result.written.push_back(p.channel);
        if (p.fate == PlannedRow::kInPlace) result.inPlace.push_back(p.channel);
    }
    if (!result.ok()) return {{}, {}, {}, {}, result.errors};
    radio.image = work.image;
    return result;
}

}  // namespace radio

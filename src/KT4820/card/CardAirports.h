// The airport data a kneeboard card is named from: the two files of the
// OurAirports layout kept on this machine, airports.csv (ident, name) and
// airport-frequencies.csv (airport_ident, type, description, frequency_mhz),
// in the kept directory ($XDG_DATA_HOME/kt4820/airports/, else
// ~/.local/share/kt4820/airports/); or a frequency list of that layout
// named instead (--list FILE.csv), with the kept airports.csv for the names.
//
// Only what a card needs is read: the rows of the airports whose codes its
// comments hold. Each line is looked at for its ident before the CSV reader
// takes it, so that a card stays quick with the whole published data
// (80,000 airports). readCardAirports() reads; the result answers as
// AirportFacts.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AirportImport.h"
#include "KeptAirports.h"
#include "card/AirportFacts.h"
#include "os/Files.h"
#include "os/UserDirectories.h"

namespace kt::card {

struct AirportSources {
    std::string frequencies;  // the frequency list's path
    std::string airports;     // airports.csv's path; empty: no names
};

// The kept files of a directory; a file that is not there is left empty.
AirportSources keptSources(rvx::FileSystem& files, const std::string& directory);

class CardAirports : public AirportFacts {
  public:
    std::vector<std::string> identsOf(std::string_view code) const override;
    std::string nameOf(std::string_view ident) const override;
    std::vector<FrequencyFacts> frequenciesOf(std::string_view ident, int kHz) const override;
    std::string date() const override { return date_; }

  private:
    friend struct AirportReader;
    radio::AirportList list_;                   // the rows of the airports asked for
    std::map<std::string, std::string> names_;  // ident: name
    std::string date_;
};

struct CardAirportData {
    std::unique_ptr<CardAirports> facts;  // null: nothing to name the card with
    // What could not be read, in words, each beginning with the file's name
    // ("list.csv: File not found", "airports.csv: line 7: ..."); a problem
    // with the frequency list leaves facts null.
    std::vector<std::string> problems;
};

// The rows of the airports whose codes (radio::airportCode: "PAO") are
// asked for, and their names. The date is the files' as the kept data has
// it (the older of the two, radio::AirportData::date).
CardAirportData readCardAirports(rvx::FileSystem& files, const AirportSources& sources,
                                 const std::set<std::string>& codes);

// A frequency of a list ("118.6", "135.27") or of a channel ("118.600") in
// kHz, rounded; -1 when it is no number.
int listKiloHertz(std::string_view mhz);

}  // namespace kt::card

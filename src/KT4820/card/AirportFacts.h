// What a kneeboard card asks of airport data, to name the airports and the
// services of its channels: which airports a comment's three characters can
// stand for, an airport's name, what a frequency of an airport is, and how
// old the data is. The data kept on this machine answers (CardAirports.h),
// or any other source of the OurAirports layout behind this interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kt::card {

// One published frequency of an airport.
struct FrequencyFacts {
    std::string type;         // in capitals: "TWR"
    std::string description;  // as the data writes it: "PALO ALTO TOWER"
};

class AirportFacts {
  public:
    virtual ~AirportFacts() = default;
    // The idents whose comments begin with code (radio::airportCode: "KPAO"
    // for "PAO"), in the data's order.
    virtual std::vector<std::string> identsOf(std::string_view code) const = 0;
    // The name of the airport ident as the data writes it ("Palo Alto
    // Airport"); empty when the data does not name it.
    virtual std::string nameOf(std::string_view ident) const = 0;
    // The published frequencies of ident on kHz (118600 for 118.600 MHz,
    // the list's 118.6; within 5 kHz, so 135.27 is 135.275), in the data's
    // order.
    virtual std::vector<FrequencyFacts> frequenciesOf(std::string_view ident, int kHz) const = 0;
    // The date of the data, "2026-11-02"; empty when unknown.
    virtual std::string date() const = 0;
};

}  // namespace kt::card

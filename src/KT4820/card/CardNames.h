// A card named from airport data (AirportFacts.h): each airport group's
// ident and name ("KPAO", "PALO ALTO") and each of its channels' service in
// words ("TOWER", "GROUND", "TOWER NORTH", "CLEARANCE").
//
// The airport of a group is the one of the comment's code (identsOf "PAO")
// that publishes the most of the group's frequencies; none when it
// publishes none of them (a code no airport has, "NCT"). A channel's
// service is its frequency's row there; where two rows share it (a CTAF on
// the tower's frequency), the one of the comment's service ("PAO-TWR": TWR).
//
// The service in words: the row's type spelled out (TWR: TOWER, CLD:
// CLEARANCE, UNIC: UNICOM), with the one further word that its description
// gives beside the airport's name and the type's own words ("OAKLAND TOWER
// NORTH": TOWER NORTH, "NORCAL APP": NORCAL APPROACH, "GROUND HIGH": GROUND
// HIGH). A description that says more ("CTAF WHEN THE TOWER IS CLOSED")
// gives the type alone. A type the table does not know is told by the one
// or two words of its description beside the airport's name ("RAMP
// CONTROL"), else by itself.
//
// An airport's name as its heading shows it: in capitals, what comes
// before "Airport" (Airfield, Aerodrome, Airstrip, Heliport), without
// "International", "Regional" or "Municipal" at its end: "Palo Alto
// Airport": PALO ALTO; "Metropolitan Oakland International Airport":
// METROPOLITAN OAKLAND.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "card/AirportFacts.h"
#include "card/CardContent.h"

namespace kt::card {

// True when the data knew at least one of the card's airports.
bool nameAirports(CardContent& card, const AirportFacts& facts);

// The words of a text in capitals (letters, digits, "/", "-" and "'"
// belong to a word; anything else parts them).
std::vector<std::string> capitalWords(std::string_view text);

// The service of a row of type and description in words; placeWords are
// the words that name the airport (its ident, code and name).
std::string spelledService(std::string_view type, std::string_view description,
                           const std::vector<std::string>& placeWords);

// The name of an airport as its heading shows it.
std::string headingName(std::string_view name);

}  // namespace kt::card

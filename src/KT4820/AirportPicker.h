// The airport picker: File > Load of a published frequency list (the
// OurAirports layout) opens this box over the screen instead of importing
// every row of the list.
//
//   ┌ AIRPORTS FROM airport-frequencies.csv ─────────────── F1 help ┐
//   │ Airports: KSFO KSJC KPAO KSQL                                 │
//   │           Not in the list: KXYZ                               │
//   │ Corridor: 10    nm  KSFO 6.6 nm off KSQL-KOAK, KHWD 5.1 nm ...│
//   │ Services: [x]TWR 6  [x]GND 4  [x]ATIS 3  [ ]CLD 2  [ ]CTAF 1  │
//   │ In the radio already: SJC 4  ( ) replace in place  ( ) add    │
//   ├───────────────────────────────────────────────────────────────┤
//   │  CH  FREQ.    COMMENT  FROM                                   │
//   │   2  120.500  SFO-TWR  KSFO TWR   SAN FRANCISCO TOWER         │
//   │   -  120.500           KSFO TWR   skipped: the same ...       │
//   ├───────────────────────────────────────────────────────────────┤
//   │ 12 channels go in, 1 skipped; 37 unused channels left         │
//   └ Tab: next field  Enter: import  Esc: leave ───────────────────┘
//
// The idents are typed on the first line, blanks between them, in any case;
// an ident the list does not hold is said at once. On the kept airport data
// (File > Plan flight) a corridor follows: the airports within so many
// nautical miles of each leg of the route that have a service chosen go in
// between the route's airports (KT4820_R/RouteCorridor.h), each told with
// its distance on the corridor's line and in the preview. The services those
// airports have follow as toggles, each with its count of rows: TWR, GND and
// ATIS on at first (the comment table, Airports.h). Where the radio holds
// channels of an airport chosen, a line asks whether to replace them in
// place or to add beside them, and Enter waits for the answer. The preview
// shows every row that would go in with the channel it takes, the channels
// that would become unused, and the rows skipped with the reason; it is the
// plan of KT4820_R/AirportImport.h, made again at every key.
//
// Keys: Tab and Shift+Tab go from field to field; letters, digits and the
// line editor's keys type the idents; Left and Right move among the
// services, Space turns one on or off; R and A (or Left, Right, Space)
// answer the question; Up, Down (on the preview), PgUp and PgDn scroll the
// preview, and F2 there changes the comment of the row (PlannedComment.h);
// F1 shows the keys; Enter takes the plan, Esc leaves. The box fills
// the screen above the status line, whatever its size (80 x 24 and up), and
// is drawn anew when the terminal changes size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AirportData.h"
#include "AirportImport.h"
#include "RadioState.h"
#include "status/Ui.h"

namespace kt {

struct AirportPickerContext {
    rvx::Ui& ui;
    const radio::RadioState& radio;  // the image the plan is for; not changed
    const radio::AirportList& list;
    std::string listName;  // the file's name, for the title
    // The kept airport data the list is part of (File > Plan flight): where
    // the airports are, for the corridor along the route; null for a list
    // alone, which has no corridor.
    const radio::AirportData* data = nullptr;
    // Said in the box as it opens, until the first key (the data's age).
    std::string notice = {};
    // Out: the airports along the route that the plan chosen takes, each as
    // told ("KHAF 4.2 nm off KPAO-KSQL").
    std::vector<std::string> alongTheRoute = {};
};

// The plan chosen with Enter, or nothing for Esc. The image is not changed
// either way: the caller applies the plan.
std::optional<radio::AirportPlan> pickAirports(AirportPickerContext& ctx);

}  // namespace kt

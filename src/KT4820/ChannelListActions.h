// The channel list in the full screen: File > Load and File > Save with a
// name ending in ".CSV" (any case) import into or export from the MEMORY
// channels of the image (KT4820_R/ChannelList.h) instead of a clone file.
//
// Save writes the file safely (os/Files.h) and keeps the current file name:
// the image was not saved as a clone file. Load changes the image only when
// every line of the file is good; it then shows the MEMORY table. On any
// error the image stays as it was, the status line shows the first error in
// words with the number of errors, and a box lists them all (a screenful,
// then "and N more") until the next key. Warnings of a good import (columns
// ignored, rows skipped) are shown in the same box. A published frequency
// list (the OurAirports layout) opens the airport picker (AirportPicker.h)
// instead: what it chooses goes in as one undo step, and Esc changes nothing.
// File > Plan flight opens the same picker on the kept airport data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "RadioState.h"
#include "errors/ErrorState.h"
#include "menu/MenuPath.h"
#include "os/Files.h"
#include "status/Ui.h"

namespace kt {

class ImageChanges;

// What a channel list's Load and Save reach (built from the File actions'
// context, Actions.h).
struct ChannelListContext {
    rvx::Ui& ui;
    rvx::FileSystem& files;
    rvx::ErrorState& errors;
    radio::RadioState& radio;  // the image, checked again after an import
    rvx::MenuPath& menuPath;   // an import shows MEMORY
    ImageChanges& changes;     // an import is one undo step
    // The table built anew from the image and drawn.
    std::function<void(int tableCode)> showTable;
};

bool isChannelListName(std::string_view name);

void saveChannelList(ChannelListContext& ctx, const std::string& name);
void loadChannelList(ChannelListContext& ctx, const std::string& name);

// File > Plan flight: the airport picker on the airport data kept in
// directory (KeptAirports.h), with the corridor along the route; what it
// chooses goes in as a list's rows do. Without kept data the status line
// says how to get it. now: the time of day, in seconds since 1970 (the
// data's age is said when it is older than one AIRAC cycle).
void planFlight(ChannelListContext& ctx, const std::string& directory, std::int64_t now);

}  // namespace kt

// Print > Card: the kneeboard card of the image as it is now, made as
// --card makes it (CardMaker.h: A5, named from the kept airport data),
// written beside the current file with its extension made .pdf (into the
// current directory as NONAME.pdf for an image in no file), and said on the
// status line ("Card tower.pdf: 14 channels, frequencies in 24 pt"). Where
// a printer command is configured (KT4820_PRINT_COMMAND), the PDF goes
// there too, waited for as Print > Current waits (Esc stops the waiting).
// A file or a printer that fails is an error on the status line, as for a
// save or a print ("ERROR: Device I/O error: tower.pdf written, not printed
// (lp: ...)").
#pragma once

#include <string>

#include "RunState.h"
#include "console/Console.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Directories.h"
#include "os/Files.h"
#include "os/PrintSpooler.h"
#include "status/Ui.h"

namespace kt {

struct CardActionContext {
    rvx::Ui& ui;
    rvx::Console& console;
    rvx::FileSystem& files;
    rvx::Directories& directories;
    rvx::ErrorState& errors;
    const rvx::MemoryImage& image;
    const radio::Model& model;
    const RunState& run;           // the current file name and the image's file
    std::string airportDirectory;  // where the airport data is kept; empty: nowhere
    rvx::PrintSpooler* printer;    // the printer command configured; null: none
};

void runPrintCard(CardActionContext& ctx);

}  // namespace kt

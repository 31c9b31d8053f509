// The channel list from the shell, without the full screen:
//
//   kt4820 --export FILE.RVX [--output OUT.csv]
//   kt4820 --import LIST.csv --into FILE.RVX [--output OUT.RVX] [--airport IDENT]...
//          [--service TYPE,...] [--replace] [--sort frequency|comment]
//   kt4820 --sort frequency|comment FILE.RVX [--output OUT.RVX]
//
// with /V30 or /V40 for the model. Export writes
// the CSV text on standard output, or into OUT. Import loads FILE, imports
// the list into it (all or nothing, KT4820_R/ChannelList.h), sorts the
// channels when asked (as F9 does, KT4820_R/ChannelOps.h) and saves the
// result safely into FILE, or into OUT leaving FILE as it was. Of a published
// frequency list, --airport and --service keep the rows of those airports
// and services, and --replace updates the airports' channels in place
// (KT4820_R/AirportImport.h); without it the rows are added. --sort alone
// sorts FILE's channels and saves them the same way. An import into a FILE
// not there yet begins with newFrom, the default image, and says so. Errors go to standard
// error, one a line, and no file changes. Exit status: 0 done, 1 an error.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ChannelList.h"
#include "Model.h"
#include "os/Files.h"

namespace kt {

// What a channel-list command works on (the mode table of cli/Modes.h
// parses the command line into it).
struct ChannelListRequest {
    const radio::Model* model = &radio::defaultModel();
    std::string exportFrom, importList, into, output;
    std::vector<std::string> airports;
    std::string sortOrder;              // "frequency" or "comment", any case; "" no sort
    std::string sortFile;               // --sort alone: the clone file to sort
    std::vector<std::string> services;  // empty: every service
    bool replace = false;
    // The image an import begins with when into does not exist (said on
    // standard error); empty: into must exist.
    std::string newFrom;
};

// --export: exportFrom's channels on out, or into output.
int runExportCommand(rvx::FileSystem& files, const ChannelListRequest& request, std::ostream& out,
                     std::ostream& err);
// --import: importList into the clone file into, saved there or into output.
int runImportCommand(rvx::FileSystem& files, const ChannelListRequest& request, std::ostream& out,
                     std::ostream& err);

// An import of rows read already (the kept airport data): into loaded (or
// newFrom), the report of import on its radio, the channels sorted when
// asked, saved as --import saves; the warnings and errors named after
// listName.
using ListImport = std::function<radio::ChannelListReport(radio::RadioState&)>;
int runImportInto(rvx::FileSystem& files, const ChannelListRequest& request,
                  const std::string& listName, const ListImport& import, std::ostream& out,
                  std::ostream& err);

// --sort: sortFile's channels sorted by sortOrder, saved there or into output.
int runSortCommand(rvx::FileSystem& files, const ChannelListRequest& request, std::ostream& out,
                   std::ostream& err);

}  // namespace kt

// The airport data from the shell (KeptAirports.h):
//
//   kt4820 --airports           where the data is, each file's date, and how
//                               many airports and frequencies it holds
//   kt4820 --airports update    downloads the two files again [--quiet]
//
// update asks the configuration's airports_url (else OurAirports' own
// address) for airports.csv and airport-frequencies.csv, conditionally
// where a copy is kept (a server whose file has not changed says so, and
// the copy stays: "up to date"). A file is replaced only when it arrived
// whole and reads as OurAirports' layout; otherwise the copy there was stays
// byte for byte and the cause is said ("airport-frequencies.csv: the server
// answered 404 Not Found; the copy of 2026-12-01 is kept"). Progress goes to
// standard error: a bar on a terminal (with the percent where the size is
// known), nothing otherwise and with --quiet; each file's result is a line
// on standard output (none with --quiet). Exit status: 0 when both files
// are there and current, 1 otherwise.
#pragma once

#include "cli/Modes.h"

namespace kt::cli {

int runAirports(CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli

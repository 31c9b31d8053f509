// A flight planned from the kept airport data (KeptAirports.h), from the
// shell:
//
//   kt4820 --plan KPAO KSQL KOAK --into plan.RVX [--service TYPE,...]
//          [--replace] [--corridor NM] [/V40]
//
// The route's airports go in in the order given, as --import --airport
// takes them (cli/ChannelListCommands.h): their rows of the services asked
// for (every service without --service), the airports' channels in the
// radio replaced in place with --replace. --corridor adds the airports
// within NM nautical miles of each leg that have one of those services
// (KT4820_R/RouteCorridor.h), each between the airports of its leg, and
// says each with its distance ("KHAF 4.2 nm off KPAO-KSQL"). An ident of
// the route that the data does not hold is said, and nothing is imported.
// When plan.RVX does not exist, the plan begins with the default image of
// the model and region given, and says so (as --import does). Data older than one AIRAC cycle is
// said on standard error. Exit status: 0 done, 1 an error (no file changed).
#pragma once

#include "cli/Modes.h"

namespace kt::cli {

int runPlan(CliContext& ctx, const Invocation& inv);

// The default image a new plan begins with, of the region given (the
// region's switch, else the configuration's): what --plan and --import take
// when the file to fill does not exist yet.
std::string newPlanImage(const CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli

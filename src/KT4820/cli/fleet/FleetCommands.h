// --read and --write of several radios at once: a rack of handhelds on a
// USB hub programmed with one command.
//
//   kt4820 --write IN.RVX --port A --port B ... [--verify] [--report FILE.csv]
//   kt4820 --read DIR --port A --port B ... [--force] [--report FILE.csv]
//
// Each radio's transfers are those of one radio (the transfer service,
// cli/Transfers.h) on a thread of its own (FleetRunner.h, FleetJobs.h), so
// that N radios take about the
// time of one and one radio's failure never stops or slows the others. The
// ports are looked up before any line opens (FleetPorts.h). --write checks
// IN.RVX once, as for one radio; --verify reads each radio back after its
// write and compares every byte. --read saves each radio's image in DIR
// under its port's name (FleetReport.h: portName), and refuses before
// anything is read when any of those files exists without --force or
// cannot be written. Every image read or written is backed up with the
// port's name in the backup's name. With KT4820_TRACE set, each radio's
// transfers go to a trace of their own: the file's name, ".", the port's
// name.
//
// Progress goes to standard error (FleetProgress.h); when every transfer
// has ended, the report goes to standard output, and with --report also to
// a CSV file. Ctrl+C stops every read (nothing saved for a radio not read
// to its end); during a write it is refused until the writes have ended,
// and then stops the reads back of --verify. Exit status 0 when every radio
// succeeded, 1 when any failed, 2 for ports named wrong, 130 after Ctrl+C.
#pragma once

#include "cli/Modes.h"

namespace kt::cli {

// The handlers of --read and --write: several radios here when more than
// one --port is given, --port usb, --report, or (for --read) a directory;
// one radio as runRead and runWrite read and write it otherwise.
int runReadMode(CliContext& ctx, const Invocation& inv);
int runWriteMode(CliContext& ctx, const Invocation& inv);

int runFleetRead(CliContext& ctx, const Invocation& inv);
int runFleetWrite(CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli

// The report of a read or a write of several radios at once, and the names
// their clone files and backups take from their ports; no I/O.
//
// The report has one row per radio, in the order the ports were named:
//
//   PORT          DEVICE      RESULT   SECONDS  CAUSE
//   /tmp/rack/r1  /dev/pts/4  written  11.4     -
//   /tmp/rack/r2  /dev/pts/5  failed   2.1      CLONE error: no answer from the radio ...
//
// reportTable() gives it as aligned text (the last column not padded, "-"
// where there is no cause), reportCsv() as CSV with a header line
// (port,device,result,seconds,cause,file,time; no cause: an empty field),
// where a club's log can keep it: the file written, or read into, and the
// time the radio's part ended, in ISO 8601 as the local time with its
// offset ("2024-05-01T14:03:22+02:00").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kt::cli {

// What a radio's part of the work came to.
enum class FleetResult { Written, Verified, Read, Failed };

struct FleetRow {
    std::string port;    // the port as it was named
    std::string device;  // the device file it is ("-" when there is none)
    FleetResult result = FleetResult::Failed;
    double seconds = 0;
    std::string cause;         // why it failed, in words; empty when it did not
    std::string file;          // the clone file written, or read into; empty when none
    std::int64_t endedAt = 0;  // when its part ended, in seconds since 1970; 0: not known
};

// "written", "verified", "read", "failed".
const char* resultName(FleetResult result);

std::string reportTable(const std::vector<FleetRow>& rows);
std::string reportCsv(const std::vector<FleetRow>& rows);

// A time in seconds since 1970 as ISO 8601 in the local time with its
// offset: "2024-05-01T14:03:22+02:00".
std::string isoLocalTime(std::int64_t seconds);

// "written in part: write it again, kt4820 --write plan.RVX --port
// /dev/ttyUSB2 /V40": what a row says of a radio whose write failed after
// data reached it; the file and the port as words of the shell, the model's
// switch where one was given.
std::string writeAgainAdvice(const std::string& file, const std::string& port,
                             const std::string& modelSwitch);

// The name a port gives its clone file (without ".RVX") and its backups:
// the device's /dev/serial/by-id name where it has one (byId, which stays
// the same from one plug-in to the next), else the port's own name, without
// "/dev/" (its "/" as "-": "pts-3") or, outside /dev, its last part. Every
// character but letters, digits, ".", "-" and "_" becomes "_", as does a "."
// or "-" at the start; never empty, never longer than 100 characters.
std::string portName(const std::string& port, const std::string& byId);

}  // namespace kt::cli

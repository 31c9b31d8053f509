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
// (port,device,result,seconds,cause; no cause: an empty field).
#pragma once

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
    std::string cause;  // why it failed, in words; empty when it did not
};

// "written", "verified", "read", "failed".
const char* resultName(FleetResult result);

std::string reportTable(const std::vector<FleetRow>& rows);
std::string reportCsv(const std::vector<FleetRow>& rows);

// The name a port gives its clone file (without ".RVX") and its backups:
// the device's /dev/serial/by-id name where it has one (byId, which stays
// the same from one plug-in to the next), else the port's own name, without
// "/dev/" (its "/" as "-": "pts-3") or, outside /dev, its last part. Every
// character but letters, digits, ".", "-" and "_" becomes "_", as does a "."
// or "-" at the start; never empty, never longer than 100 characters.
std::string portName(const std::string& port, const std::string& byId);

}  // namespace kt::cli

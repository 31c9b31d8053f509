#include "printing/PrintSheet.h"

#include "text/BoxChars.h"

namespace rvx {

int printSheet(const std::vector<std::string>& sheet, PrintSpooler* printer, ErrorState& errors) {
    errors.clear();
    if (!printer) {
        errors.set(err::kDeviceUnavailable);
        return errors.number();
    }
    errors.trap(printer->begin());
    if (errors.number() != 0) return errors.number();
    for (std::size_t i = 1; i < sheet.size(); ++i) {
        std::string line = translateBoxCharacters(sheet[i]);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        errors.trap(printer->sendLine(line));
        if (errors.number() != 0) break;
    }
    if (errors.number() == 0) errors.trap(printer->sendLine(""));
    // The job ends in every case, so the printer command is not left behind;
    // after a failed line its answer adds nothing.
    const int ended = printer->end();
    if (errors.number() == 0) errors.trap(ended);
    return errors.number();
}

}  // namespace rvx

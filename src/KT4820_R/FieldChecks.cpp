#include "FieldChecks.h"

#include <algorithm>

#include "text/Text.h"

namespace radio {

int decodeBcdValue(std::string_view bytes, int low, int high, int step) {
    if (!edgesUsable(low, high)) return field::kEdgeUnusable;
    if (!rvx::isPackedBcd(bytes)) return field::kNotValid;
    long long v = 0;
    // Only decimal digits can appear after the BCD test: the bytes 12h 15h 00h give 121500.
    for (char digit : rvx::bytesToHex(bytes)) v = v * 10 + (digit - '0');
    if (v > high) return field::kAboveLimit;
    if (v < low) return field::kBelowLimit;
    // The step comes last, so 140010 against an upper limit of 136975 is above the limit, while
    // 121510 within the limits is not valid. A step of 0 or less is caught before the division.
    if (step <= 0 || v % step != 0) return field::kNotValid;
    return static_cast<int>(v);
}

std::string formatFrequency(int value) {
    switch (value) {
        case field::kNotValid:
            return "Er:data";
        case field::kBelowLimit:
            return "< limit";
        case field::kAboveLimit:
            return "> limit";
        case field::kEdgeUnusable:
            return "Er:edge";
        default:
            break;
    }
    if (value < 0) return "???????";
    // The padding gives at least six characters, of which the last six are kept: 121500 becomes
    // "121.500", 25 becomes " 00.025" and 0 becomes "  0.000". Digits above the sixth are lost.
    std::string digits = "  000" + std::to_string(value);
    digits = digits.substr(digits.size() - 6);
    return digits.substr(0, 3) + "." + digits.substr(3);
}

rvx::Bytes frequencyBytes(int kHz) {
    // A negative value, such as an error code, is stored as 0; of a value above 999999 only the
    // last six digits are kept.
    std::string digits = "00000" + std::to_string(kHz < 0 ? 0 : kHz);
    return rvx::hexToBytes(digits.substr(digits.size() - 6));
}

namespace {

// The typed text as kHz, rounded half up, when it lies above 100 and at most
// 200 MHz; -1 otherwise. Blanks at the ends do not count, a blank between
// the digits makes it no frequency; a decimal comma is a point. The digits
// are read exactly, so 118.025 is 118025 and never 118024.999. Two decimals
// that end in 2 or 7 are the 25 kHz channel they name, as 25 kHz radios
// write it (118.02 is 118.025); completed then tells so.
int typedKilohertz(std::string_view text, bool& completed) {
    completed = false;
    int points = 0;
    std::string whole, fraction;
    for (char c : rvx::trimBlanks(text)) {
        if (c == '.' || c == ',') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            (points ? fraction : whole).push_back(c);
        } else {
            return -1;
        }
    }
    if (points > 1) return -1;
    // Leading zeros do not count; more than three digits before the point
    // are 1000 MHz or more.
    const auto first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "" : whole.substr(first);
    // Also keeps std::stoi within range, however many digits were typed.
    if (whole.size() > 3) return -1;
    const int mhz = whole.empty() ? 0 : std::stoi(whole);
    // Only for exactly two decimals: "118.02" becomes 118.025, while "118.020" stays as typed and
    // is later found off the steps.
    if (fraction.size() == 2 && (fraction[1] == '2' || fraction[1] == '7')) {
        fraction.push_back('5');
        completed = true;
    }
    const bool anyFraction = fraction.find_first_not_of('0') != std::string::npos;
    if (mhz < 100 || (mhz == 100 && !anyFraction)) return -1;  // 100 itself is refused
    if (mhz > 200 || (mhz == 200 && anyFraction)) return -1;
    // Three digits make the kHz and the fourth decides the rounding, so at least four are needed.
    // "118.5" becomes 5000, giving 118500; "118.0249" gives 118024 and the 9 raises it to 118025.
    fraction.resize(std::max<std::size_t>(fraction.size(), 4), '0');
    int khz = mhz * 1000 + std::stoi(fraction.substr(0, 3));
    if (fraction[3] >= '5') ++khz;
    return khz;
}

}  // namespace

bool isFrequencyText(std::string_view text) {
    bool completed = false;
    return typedKilohertz(text, completed) >= 0;
}

FrequencyCheck checkFrequencyText(std::string_view text, int low, int high) {
    // Stricter than edgesUsable: an edge of 0 is refused here too.
    if (!(low <= high && low > 0 && high > 0)) return {FrequencyCheck::kEdgesUnusable, 0};
    bool completed = false;
    const int k = typedKilohertz(text, completed);
    if (k < 0) return {FrequencyCheck::kNotAFrequency, 0};
    // Tested before the edges, so 140.01 is off the steps even where it is also above the band. A
    // completed value ends in 25 or 75 and never gets here, so the flag is not passed on.
    if (k % 25 != 0) return {FrequencyCheck::kOffTheSteps, k};
    if (k < low) return {FrequencyCheck::kBelowEdge, k, completed};
    if (k > high) return {FrequencyCheck::kAboveEdge, k, completed};
    return {FrequencyCheck::kOk, k, completed};
}

FrequencyCheck storeFrequencyText(rvx::MemoryImage& image, rvx::Address address,
                                  std::string_view text, int low, int high) {
    const FrequencyCheck check = checkFrequencyText(text, low, high);
    if (check.problem == FrequencyCheck::kOk) image.write(address, frequencyBytes(check.kHz));
    return check;
}

namespace {

// One pair of edges from the options byte: the presets it picks, or the
// user-defined edges read within the row's range.
void deriveEdgePair(const RadioState& radio, const EdgeRow& row, bool userDefined, int& low,
                    int& high) {
    const rvx::MemoryImage& image = radio.image;
    const rvx::Address options = radio.model->options;
    auto edge = [&](const BandEdge& e) {
        if (userDefined)
            return decodeBcdValue(image.read(e.address, 3), row.userLow, row.userHigh, 25);
        const int index = e.presetBit < 0 ? 0 : image.getBit(e.presetBit, options);
        return e.presets[static_cast<std::size_t>(index)];
    };
    low = edge(row.lower);
    high = edge(row.upper);
}

}  // namespace

bool deriveBandEdges(RadioState& radio) {
    const Model& model = *radio.model;
    const EdgeRow& rx = model.edgeRow(false);
    const EdgeRow& tx = model.edgeRow(true);
    BandEdges& e = radio.edges;
    const bool rxUser = radio.image.getBit(rx.userBit, model.options) != 0;
    const bool txUser = rxUser && radio.image.getBit(tx.userBit, model.options) != 0;
    e.rxEdgesPreset = !rxUser;
    e.txEdgesPreset = !txUser;
    deriveEdgePair(radio, rx, rxUser, e.rxEdgeLow, e.rxEdgeHigh);
    deriveEdgePair(radio, tx, txUser, e.txEdgeLow, e.txEdgeHigh);
    return edgesUsable(e.rxEdgeLow, e.rxEdgeHigh) && edgesUsable(e.txEdgeLow, e.txEdgeHigh);
}

void readDuplexFunction(RadioState& radio) {
    radio.edges.duplexFunctionOff =
        radio.image.getBit(radio.model->duplexOffBit, radio.model->options);
}

int defaultFrequency(const RadioState& radio) {
    const BandEdges& e = radio.edges;
    const int d = radio.model->defaultFrequency;
    return d < e.rxEdgeLow || d > e.rxEdgeHigh ? e.rxEdgeLow : d;
}

}  // namespace radio

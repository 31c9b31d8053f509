// Field checks and limits: the band edges derived from the image, packed-BCD
// numbers read against their limits, the seven-character frequency text the
// tables show, and the check of a frequency the user typed before it is
// stored.
//
// Frequencies are whole kHz (118.000 MHz is 118000). Where a frequency is
// expected, a negative number is an error code (see FieldError); every
// frequency checked against an edge that holds an error code is kEdgeUnusable.
//
// Order of calls: deriveBandEdges() and readDuplexFunction() after the image
// has changed under the edges (image validation, an edit of an edge cell or
// of the DUPLEX function row); the others at any time.
#pragma once

#include <string>
#include <string_view>

#include "RadioState.h"
#include "image/Bytes.h"
#include "image/MemoryImage.h"

namespace radio {

// The error codes a decoded value can be instead of a number.
namespace field {
inline constexpr int kNotValid = -1;  // not packed BCD, or off the step
inline constexpr int kBelowLimit = -2;
inline constexpr int kAboveLimit = -3;
inline constexpr int kEdgeUnusable = -4;  // the limits themselves: one below 0, or low above high
}  // namespace field

// The value the packed-BCD bytes spell, checked against low, high and step
// (in that order: the limits, BCD, above high, below low, the step); the
// value or an error code.
int decodeBcdValue(std::string_view bytes, int low, int high, int step);

// Seven characters: "118.000", " 00.025", or "Er:data", "< limit",
// "> limit", "Er:edge", "???????" for the error codes.
std::string formatFrequency(int value);

// The six decimal digits of a value 0 to 999999 as three packed-BCD bytes.
rvx::Bytes frequencyBytes(int kHz);

// A typed frequency in MHz ("118.5", " 118.025 ", "121,5") checked against
// low and high: its value in kHz, or what is wrong with it (the first that
// applies: unusable limits, not a frequency from 100 to 200 MHz, off the
// 25 kHz raster, below low, above high). Blanks at the ends are ignored, a
// blank inside is no frequency, a decimal comma is a point. Two decimals
// that end in 2 or 7 are read as the 25 kHz channel they name: "118.02" is
// 118.025 and "135.27" 135.275, with completed set.
struct FrequencyCheck {
    enum Problem { kOk, kEdgesUnusable, kNotAFrequency, kOffTheSteps, kBelowEdge, kAboveEdge };
    Problem problem = kOk;
    int kHz = 0;             // the value read, when it is a frequency
    bool completed = false;  // kHz has a digit 5 more than was typed
};
FrequencyCheck checkFrequencyText(std::string_view text, int low, int high);

// Whether a text reads as a frequency from 100 to 200 MHz at all, as above.
bool isFrequencyText(std::string_view text);

// Checks a typed frequency in MHz as checkFrequencyText does and, when it lies on
// the 25 kHz raster within low to high, writes it as three packed-BCD bytes
// at the address; the image is untouched otherwise. What the check found.
FrequencyCheck storeFrequencyText(rvx::MemoryImage& image, rvx::Address address,
                                  std::string_view text, int low, int high);

// True when both limits are at least 0 and low is not above high.
inline bool edgesUsable(int low, int high) {
    return low >= 0 && high >= 0 && low <= high;
}

// Sets the four edges and the two preset flags from the model's options byte
// and edge rows: the presets it picks, or the user-defined edge bytes; true
// when both pairs are usable.
bool deriveBandEdges(RadioState& radio);

// Sets duplexFunctionOff from the model's duplexOffBit of its options byte.
void readDuplexFunction(RadioState& radio);

// The frequency of channel 0 and of a new channel: the model's default, or
// the receive lower edge when the default lies outside the receive edges.
int defaultFrequency(const RadioState& radio);

}  // namespace radio

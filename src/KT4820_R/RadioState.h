// The radio's state beside the memory image: the model, the expert flag and
// the band edges derived from the image.
#pragma once

#include "image/MemoryImage.h"

namespace radio {

// Band edges in kHz (0 until first derived; a negative value is an error code
// of a user-defined edge that does not decode).
struct BandEdges {
    int rxEdgeLow = 0;
    int rxEdgeHigh = 0;
    int txEdgeLow = 0;
    int txEdgeHigh = 0;
    bool rxEdgesPreset = false;
    bool txEdgesPreset = false;
    int duplexFunctionOff = 0;  // bit 0 of E360h: 1 = the DUPLEX function is disabled
};

struct RadioState {
    explicit RadioState(rvx::MemoryImage& img) : image(img) {}
    rvx::MemoryImage& image;
    bool vr40 = false;    // the model flag
    bool expert = false;  // /EXPERT
    BandEdges edges;
};

}  // namespace radio

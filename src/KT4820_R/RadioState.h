// The radio's state beside the memory image: the model, the expert flag and
// the band edges derived from the image.
#pragma once

#include "Model.h"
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
    int duplexFunctionOff = 0;  // the model's duplexOffBit: 1 = the DUPLEX function is disabled
};

// The model is held by pointer (never null), so that a state can change its
// model by assignment as a program started with another switch would have it.
struct RadioState {
    RadioState(const Model& m, rvx::MemoryImage& img) : model(&m), image(img) {}
    const Model* model;
    rvx::MemoryImage& image;
    bool expert = false;  // /EXPERT
    BandEdges edges;

    // The same model, expert flag and band edges over another image (a
    // working copy).
    RadioState over(rvx::MemoryImage& other) const {
        RadioState s(*model, other);
        s.expert = expert;
        s.edges = edges;
        return s;
    }
};

}  // namespace radio

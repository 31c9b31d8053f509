// The radio models by id, for the tests that name one.
#pragma once

#include <new>
#include <string_view>

#include "Model.h"
#include "RadioState.h"

namespace test {

// The model of the id ("V30", "V40"); the default model for any other.
inline const radio::Model& model(std::string_view id) {
    return radio::modelOr(id);
}

// The state becomes one of the model of the id over the same image, with
// its expert flag and band edges kept (as a program started with the other
// switch would have it).
inline void switchModel(radio::RadioState& state, std::string_view id) {
    rvx::MemoryImage& image = state.image;
    const bool expert = state.expert;
    const radio::BandEdges edges = state.edges;
    state.~RadioState();
    new (&state) radio::RadioState(model(id), image);
    state.expert = expert;
    state.edges = edges;
}

}  // namespace test

// The radio models for the tests: the program's by id, and test models of
// the tests' own beside them, over which the model-generic tests run too:
// X40, the VR-40's map under another id and name (what adding such a model
// is: one row), and X20, the VR-30's columns and rows with only 20 memory
// channels.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "Model.h"

namespace test {

// The program's models, then the test models: the list the program's
// command line, configuration and usage take when a test passes it.
inline std::span<const radio::Model> modelList() {
    static const std::vector<radio::Model> list = [] {
        const auto shipped = radio::models();
        std::vector<radio::Model> all(shipped.begin(), shipped.end());
        radio::Model x40 = *radio::findModel("V40", shipped);
        x40.id = "X40";
        x40.name = "XR-40";
        radio::Model x20 = *radio::findModel("V30", shipped);
        x20.id = "X20";
        x20.name = "XR-20";
        x20.map.channelCount = 20;
        all.push_back(x40);
        all.push_back(x20);
        return all;
    }();
    return list;
}

// The model of the id: the program's own for its ids ("V30", "V40"), else a
// test model ("X40", "X20"); the default model for any other.
inline const radio::Model& model(std::string_view id) {
    if (const radio::Model* m = radio::findModel(id, radio::models())) return *m;
    if (const radio::Model* m = radio::findModel(id, modelList())) return *m;
    return radio::defaultModel();
}

// Every model a model-generic test runs over: the program's, then the test
// models.
inline std::vector<const radio::Model*> everyModel() {
    std::vector<const radio::Model*> all;
    for (const radio::Model& m : radio::models()) all.push_back(&m);
    for (const radio::Model& m : modelList())
        if (!radio::findModel(m.id, radio::models())) all.push_back(&m);
    return all;
}

// A model's id as a test's name.
inline std::string modelName(const radio::Model* m) {
    return std::string(m->id);
}

}  // namespace test

// Where the tests find their data: the files the program ships (data/) and
// the tests' own fixtures (tests/data/).
#pragma once

#include <string>

namespace test {

inline std::string dataFile(const std::string& name) {
    return std::string(SOURCE_DATA_DIR) + "/" + name;
}
inline std::string fixture(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

}  // namespace test

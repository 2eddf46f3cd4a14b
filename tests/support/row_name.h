#pragma once
// Names for the rows of a TEST_P table, so a failure names the row it is in.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace morvane::testing {

// GoogleTest takes only letters, digits and '_' in a row's name: a file name's point becomes '_'.
inline std::string RowName(std::string_view name) {
    std::string out;
    for (const char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// The name generator of a table whose rows carry their own `name`.
struct NameOfRow {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return RowName(info.param.name);
    }
};

}  // namespace morvane::testing

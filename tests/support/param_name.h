// param_name.h - the test names of a table of cases.
#pragma once

#include <string>

#include <gtest/gtest.h>

// Names each case of a value-parameterized table by what its PrintTo prints,
// so a test list and a failure message show one short text for a case, the
// same on every build. The name generator of INSTANTIATE_TEST_SUITE_P.
struct PrintedName {
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return ::testing::PrintToString(info.param);
    }
};

// Names parameterised test cases after the text that describes them: every table case has a
// `what` field, and INSTANTIATE_TEST_SUITE_P takes test_support::caseName<Case>.
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace test_support {

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char ch : std::string(info.param.what))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + std::to_string(info.index);
}

}  // namespace test_support

#ifndef CRCSMTH_TESTS_SUPPORT_ROWS_H_
#define CRCSMTH_TESTS_SUPPORT_ROWS_H_

#include <gtest/gtest.h>

#include <string>

namespace crcsmth::testing {

// Names a parameterised test after its table row's `name`.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_ROWS_H_

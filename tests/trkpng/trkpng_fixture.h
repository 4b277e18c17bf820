#ifndef CRCSMTH_TESTS_TRKPNG_TRKPNG_FIXTURE_H_
#define CRCSMTH_TESTS_TRKPNG_TRKPNG_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth::testing {

// Runs of the built trkpng in a fresh directory of their own.
class TrkpngFixture : public ::testing::Test {
 protected:
  std::filesystem::path At(const std::filesystem::path& name) const {
    return dir_.path() / name;
  }

  RunResult Run(const std::vector<std::string>& arguments,
                Output output = Output::kCapture) const {
    return RunCrcsmth(arguments, {.directory = dir_.path(),
                                  .output = output,
                                  .program = TRKPNG_PROGRAM});
  }

  // A run that must succeed without a word on standard output.
  RunResult ExpectRuns(const std::vector<std::string>& arguments) const {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    return run;
  }

  ScopedTempDir dir_;
};

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_TRKPNG_TRKPNG_FIXTURE_H_

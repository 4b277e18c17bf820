// The -C task through the built program under faults that a Windows host
// makes for real: a read-only attribute, a file another program holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "picture/picture_bytes.h"
#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::ExpectedImage;
using testing::ListNames;
using testing::PictureOfLength;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

// Starts each test with a whole picture and an old image in place, so a conversion has to replace
// a file that exists. The faults are then put on one of those two files.
class WindowsConvertTest : public ::testing::Test {
 protected:
  WindowsConvertTest() {
    WriteBytes(dir_.path() / "SUMMER.cel", PictureOfLength(65120));
    WriteBytes(image_, "old image");
  }

  void ExpectRunFails() const {
    const RunResult run =
        RunCrcsmth({"-c", "summer"}, {.directory = dir_.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, UsageText());
  }

  void ExpectOldImage() const {
    EXPECT_EQ(ReadBytes(image_), "old image");
    // Besides the old contents, the listing must be unchanged: a failed run may leave no partly
    // written file next to the image.
    EXPECT_EQ(ListNames(dir_.path()),
              (std::set<std::string>{"SUMMER.cel", "SUMMER.trk"}));
  }

  testing::ScopedTempDir dir_;
  // Initialised from dir_, so it must stay declared after it; members are built in order of
  // declaration.
  std::filesystem::path image_ = dir_.path() / "SUMMER.trk";
};

TEST_F(WindowsConvertTest, ReadOnlyImageFails) {
  ASSERT_TRUE(
      SetFileAttributesA(image_.string().c_str(), FILE_ATTRIBUTE_READONLY));
  ExpectRunFails();
  ExpectOldImage();
  // Windows will not delete a file marked read-only, so the attribute is taken off before the
  // directory is cleaned up.
  SetFileAttributesA(image_.string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsConvertTest, ImageHeldByAnotherProgramFails) {
  // Share mode 0 means that nobody else can open the file while this handle is open, even to read
  // it.
  const HANDLE other =
      CreateFileA(image_.string().c_str(), GENERIC_READ, 0, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  ExpectRunFails();
  // Must come before ExpectOldImage, whose own read of the image would be refused while the handle
  // is held.
  CloseHandle(other);
  ExpectOldImage();
}

// A hard link from the image to the picture: converting would turn the
// drawing into a track image.
TEST_F(WindowsConvertTest, ImageThatIsThePictureFails) {
  // create_hard_link fails if the new name already exists, so the old image goes first.
  std::filesystem::remove(image_);
  std::filesystem::create_hard_link(dir_.path() / "SUMMER.cel", image_);
  ExpectRunFails();
  EXPECT_TRUE(ReadBytes(dir_.path() / "SUMMER.cel") == PictureOfLength(65120));
}

TEST_F(WindowsConvertTest, ReadOnlyPictureConverts) {
  const std::string picture = (dir_.path() / "SUMMER.cel").string();
  // The program needs to read the picture but not to write it, so this attribute must not stop a
  // conversion.
  ASSERT_TRUE(SetFileAttributesA(picture.c_str(), FILE_ATTRIBUTE_READONLY));
  const RunResult run =
      RunCrcsmth({"-c", "summer"}, {.directory = dir_.path()});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(ReadBytes(image_) == ExpectedImage(PictureOfLength(65120)));
  SetFileAttributesA(picture.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace crcsmth

// Paths as Windows's wide calls take them: long ones behind the "\\?\"
// prefix, names beside a file that fit, colons that would name a stream.
#include "host/paths_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "failure/failure.h"

namespace crcsmth {
namespace {

// A relative path of `parts` folders of ten characters, then "x.png".
std::wstring DeepPath(int parts, std::wstring_view separator) {
  std::wstring path;
  for (int i = 0; i < parts; ++i) {
    // Numbering from 1000 keeps each name at ten characters, so a part with its separator takes
    // eleven: 30 parts and "x.png" make 335, past the classic Windows limit of 260.
    path += L"folder" + std::to_wstring(1000 + i) + std::wstring(separator);
  }
  return path + L"x.png";
}

// Resolves against the current directory without needing the path to exist; the full form must fit
// in the 4096-character buffer.
std::wstring FullPathOf(const std::wstring& path) {
  wchar_t buffer[4096];
  const DWORD length = GetFullPathNameW(path.c_str(), 4096, buffer, nullptr);
  return std::wstring(buffer, length);
}

TEST(LongFormTest, ShortPathsStayAsTheyAre) {
  // The ".." and the forward slash come back untouched, so a short path is not normalised, and an
  // empty one stays empty.
  for (const wchar_t* path :
       {L"SUMMER.trk", L"tracks/SUMMER.trk", L"C:\\a\\..\\b.png", L""}) {
    EXPECT_EQ(LongForm(path), path);
  }
}

// Windows takes a prefixed path as it stands, so it is made absolute and
// normal first.
TEST(LongFormTest, LongPathsGetThePrefixOnTheirFullForm) {
  // The ".." cancels "x.png", not a folder, so the full form ends in the last folder, 1000 + 29,
  // and then "y.png".
  const std::wstring path = DeepPath(30, L"/") + L"/../y.png";
  const std::wstring long_form = LongForm(path);
  EXPECT_EQ(long_form, L"\\\\?\\" + FullPathOf(path));
  EXPECT_EQ(long_form.find(L'/'), long_form.npos);
  EXPECT_EQ(long_form.find(L"\\..\\"), long_form.npos);
  EXPECT_TRUE(long_form.ends_with(L"folder1029\\y.png"));
}

TEST(LongFormTest, LongNetworkPathsGetTheNetworkPrefix) {
  // The two leading backslashes give way to the network prefix instead of following it.
  const std::wstring path = L"\\\\server\\share\\" + DeepPath(30, L"\\");
  EXPECT_EQ(LongForm(path),
            L"\\\\?\\UNC\\server\\share\\" + DeepPath(30, L"\\"));
}

TEST(LongFormTest, PrefixedPathsStayAsTheyAre) {
  const std::wstring path = L"\\\\?\\C:\\" + DeepPath(30, L"\\");
  EXPECT_EQ(LongForm(path), path);
}

TEST(BesideNameTest, AddsLettersAndExtension) {
  EXPECT_EQ(BesideName(L"C:\\d\\SUMMER.trk", L"abc123", L"tmp"),
            L"C:\\d\\SUMMER.trk.abc123.tmp");
  EXPECT_EQ(BesideName(L"SUMMER.trk", L"abc123", L"bak"),
            L"SUMMER.trk.abc123.bak");
}

TEST(BesideNameTest, CutsALongOwnNameToFit) {
  // The suffix ".abc123.tmp" takes 11 characters, so 244 of the 250 stay to make 255, the longest
  // name NTFS holds; the folder does not count.
  const std::wstring own(250, L'n');
  const std::wstring name = BesideName(L"d\\" + own, L"abc123", L"tmp");
  EXPECT_EQ(name, L"d\\" + own.substr(0, 244) + L".abc123.tmp");
}

TEST(BesideNameTest, NeverCutsASurrogatePairInTwo) {
  // The flag is two UTF-16 units, at 243 and 244. Keeping 244 units would leave half of it, so the
  // cut moves back to 243.
  const std::wstring own = std::wstring(243, L'n') + L"\U0001F3C1" + L"nnnn";
  const std::wstring name = BesideName(own, L"abc123", L"tmp");
  EXPECT_EQ(name, std::wstring(243, L'n') + L".abc123.tmp");
}

TEST(CallPathTest, ColonsOtherThanADrivesAreRefused) {
  for (const char* path :
       {"SUMMER.trk:x.png", "tracks\\a:b\\x.png", "\\\\server\\share\\x:y.png",
        "C:\\tracks\\x.png:stream", "\\\\?\\C:\\x:y.png"}) {
    EXPECT_THROW(CallPath(path), Failure) << path;
  }
  // A drive's colon passes even without a backslash after it, or behind the prefix.
  for (const char* path : {"C:\\tracks\\x.png", "c:x.png", "\\\\?\\C:\\x.png",
                           "\\\\server\\share\\x.png"}) {
    EXPECT_NO_THROW(CallPath(path)) << path;
  }
}

TEST(CallPathTest, TakesUtf8) {
  EXPECT_EQ(CallPath("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\\x.png"),
            L"\u0418\u0432\u0430\u043d\\x.png");
  // In UTF-8, 0xE9 opens a three-byte sequence, which the "." breaks off.
  EXPECT_THROW(CallPath("caf\xe9.png"), Failure);
}

}  // namespace
}  // namespace crcsmth

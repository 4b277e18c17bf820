#ifndef CRCSMTH_TESTS_SUPPORT_LOOK_ALIKE_WIN32_H_
#define CRCSMTH_TESTS_SUPPORT_LOOK_ALIKE_WIN32_H_

#include <filesystem>
#include <string>

namespace crcsmth::testing {

// Copies `file` to `name` beside it, where `name` differs from its own only
// in case: a folder that tells case apart, as Windows lets a folder do,
// holds both. Windows's own calls cannot make the second one; under wine a
// program of the host's does. False where that cannot be done (not wine).
bool MakeLookAlike(const std::filesystem::path& file, const std::string& name);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_LOOK_ALIKE_WIN32_H_

#ifndef CRCSMTH_DOS_DOS_NAME_H_
#define CRCSMTH_DOS_DOS_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace crcsmth {

// A file name as the program forms it, split into its parts. Both "/" and
// "\" separate directories.
struct DosPath {
  bool absolute = false;  // the name begins with a separator
  std::vector<std::string> directories;
  std::string file;  // the file's own name, the last part
};

// DOS turns only the letters a to z to upper case; every other byte stays.
constexpr char UpperCaseLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `a` and `b` are the same bytes once a to z are taken as A to Z.
// Nothing else folds: '@' and '`', '[' and '{' stay apart.
constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  }
  return true;
}

// Whether `own_name`, a file's own name without directories, follows the 8.3
// rule: one to eight characters, then optionally a full stop and at most
// three more; no second full stop; no control character, nothing from code
// 127 up, and none of * ? " + , : ; < = > [ ] |.
bool FollowsDosRule(std::string_view own_name);

// Why a name breaks the 8.3 rule, in words a track builder understands.
inline constexpr char kDosRuleReason[] =
    "not a name the game can use: one to eight characters before the "
    "extension, no second full stop, none of * ? \" + , : ; < = > [ ] | "
    "and no control characters or characters from code 127 up";

// Splits `name` into its parts. Empty directory parts ("A//B") are dropped,
// as the hosts take them. Raises a Failure, kDosRuleReason, when the file's
// own name breaks the 8.3 rule; directory parts are the host's business.
DosPath ParseDosPath(std::string_view name);

}  // namespace crcsmth

#endif  // CRCSMTH_DOS_DOS_NAME_H_

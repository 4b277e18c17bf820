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
  // The name begins with two separators: a network path, whose first two
  // directory parts are a server and one of its shares.
  bool network = false;
  std::vector<std::string> directories;
  std::string file;  // the file's own name, the last part
};

// DOS turns only the letters a to z to upper case; every other byte stays.
constexpr char UpperCaseLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` with the letters a to z turned to upper case, where each is a
// character of its own: the trail byte of a two-byte character (see
// dos/lead_bytes.h) stays as it is.
std::string UpperCased(std::string_view text);

// Whether `a` and `b` are the same bytes once a to z are taken as A to Z,
// as UpperCased takes them. Nothing else folds: '@' and '`', '[' and '{'
// stay apart.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Whether `own_name`, a file's own name without directories, follows the 8.3
// rule: one to eight characters, then optionally a full stop and at most
// three more; no second full stop; no control character, nothing from code
// 127 up, and none of * ? " + , : ; < = > [ ] |. (Every lead byte of a
// two-byte character is from code 127 up, so such a name never follows it.)
bool FollowsDosRule(std::string_view own_name);

// Why a name breaks the 8.3 rule, in words a track builder understands.
inline constexpr char kDosRuleReason[] =
    "not a name the game can use: one to eight characters before the "
    "extension, no second full stop, none of * ? \" + , : ; < = > [ ] | "
    "and no control characters or characters from code 127 up";

// Splits `name` into its parts, at separators that are characters of their
// own (never the trail byte of a two-byte character). Empty directory parts
// ("A//B") are dropped, as the hosts take them. Raises a Failure,
// kDosRuleReason, when the file's own name breaks the 8.3 rule; directory
// parts are the host's business.
DosPath ParseDosPath(std::string_view name);

}  // namespace crcsmth

#endif  // CRCSMTH_DOS_DOS_NAME_H_

/*
 * Changes case, compares names and splits paths, stepping by CharacterLength where a trail byte
 * could pass for a letter or separator. ParseDosPath takes off the leading separators, then the
 * directories, and puts only what is left through FollowsDosRule.
 */
#include "dos/dos_name.h"

#include "dos/lead_bytes.h"
#include "failure/failure.h"

namespace crcsmth {
namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr std::string_view kForbidden = "*?\"+,:;<=>[]|";
constexpr std::size_t kMaxBase = 8;
constexpr std::size_t kMaxExtension = 3;

bool IsSeparator(char c) { return kSeparators.find(c) != kSeparators.npos; }

// Where the first separator of `name` is, or npos.
std::size_t FindSeparator(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); i += CharacterLength(name, i)) {
    if (IsSeparator(name[i])) return i;
  }
  return name.npos;
}

}  // namespace

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (std::size_t i = 0; i < upper.size(); i += CharacterLength(upper, i)) {
    upper[i] = UpperCaseLetter(upper[i]);
  }
  return upper;
}

// Upper-casing keeps the length, so names of different sizes are told apart without making copies.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCased(a) == UpperCased(b);
}

bool FollowsDosRule(std::string_view own_name) {
  for (const char c : own_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127 || kForbidden.find(c) != kForbidden.npos) {
      return false;
    }
  }
  // Without a full stop the whole name is the base. "SUMMER." passes with an empty extension,
  // while ".TRK" fails for its empty base.
  const std::size_t dot = own_name.find('.');
  const std::string_view base = own_name.substr(0, dot);
  if (base.empty() || base.size() > kMaxBase) return false;
  if (dot == own_name.npos) return true;
  const std::string_view extension = own_name.substr(dot + 1);
  return extension.find('.') == extension.npos &&
         extension.size() <= kMaxExtension;
}

DosPath ParseDosPath(std::string_view name) {
  DosPath path;
  if (!name.empty() && IsSeparator(name.front())) {
    path.absolute = true;
    path.network = name.size() > 1 && IsSeparator(name[1]);
    name.remove_prefix(path.network ? 2 : 1);
  }
  // Each turn cuts off one directory and its separator: "A//B" gives "A" at end 1, nothing at end
  // 0, and leaves "B" as the file. A name that ends in a separator leaves an empty file name,
  // which fails below.
  for (std::size_t end; (end = FindSeparator(name)) != name.npos;
       name.remove_prefix(end + 1)) {
    if (end > 0) path.directories.emplace_back(name.substr(0, end));
  }
  if (!FollowsDosRule(name)) {
    Fail(kDosRuleReason);
  }
  path.file = name;
  return path;
}

}  // namespace crcsmth

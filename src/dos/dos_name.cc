#include "dos/dos_name.h"

#include "failure/failure.h"

namespace crcsmth {
namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr std::string_view kForbidden = "*?\"+,:;<=>[]|";
constexpr std::size_t kMaxBase = 8;
constexpr std::size_t kMaxExtension = 3;

}  // namespace

bool FollowsDosRule(std::string_view own_name) {
  for (const char c : own_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127 || kForbidden.find(c) != kForbidden.npos) {
      return false;
    }
  }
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
  if (!name.empty() && kSeparators.find(name.front()) != kSeparators.npos) {
    path.absolute = true;
    name.remove_prefix(1);
  }
  for (std::size_t end; (end = name.find_first_of(kSeparators)) != name.npos;
       name.remove_prefix(end + 1)) {
    if (end > 0) path.directories.emplace_back(name.substr(0, end));
  }
  if (!FollowsDosRule(name)) {
    Fail("not a valid DOS file name");
  }
  path.file = name;
  return path;
}

}  // namespace crcsmth

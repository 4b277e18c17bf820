#include "outputs/file_kinds.h"

#include "dos/dos_name.h"

namespace crcsmth {
namespace {

// The extension of `name`'s own part, with its full stop; "" where none.
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot == name.npos || (slash != name.npos && dot < slash)) return {};
  return name.substr(dot);
}

}  // namespace

bool HasExtension(std::string_view name, std::string_view extension) {
  return EqualIgnoringCase(ExtensionOf(name), extension);
}

std::optional<Kind> KindOf(std::string_view name) {
  if (HasExtension(name, ".trk")) return Kind::kTrack;
  if (HasExtension(name, ".cel")) return Kind::kPicture;
  if (HasExtension(name, ".png")) return Kind::kPng;
  return std::nullopt;
}

std::string DefaultOutput(const Input& input) {
  if (input.kind != Kind::kPng) return input.name + ".png";
  std::string_view name = input.name;
  name.remove_suffix(4);  // ".png"
  if (HasExtension(name, ".trk") || HasExtension(name, ".cel")) {
    name.remove_suffix(4);
  }
  return std::string(name) + ".trk";
}

}  // namespace crcsmth

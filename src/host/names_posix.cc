// A POSIX host takes a name's bytes as they are: the program's bytes, the
// host's text and the bytes the game sees are one.
#include "host/host_files.h"

namespace crcsmth {

std::string HostName(std::string_view dos_bytes) {
  return std::string(dos_bytes);
}

std::string DosName(std::string_view host_name) {
  return std::string(host_name);
}

// A POSIX host takes a host path as it is: a look-alike is another file.
void ExpectNoLookAlike(const std::string&) {}

// "//server/share" is "/server/share" here.
std::optional<std::string> NetworkShare(const DosPath&) { return std::nullopt; }

}  // namespace crcsmth

/*
 * Keeps one table for the whole process, which SetLeadBytes replaces and the other functions read.
 */
#include "dos/lead_bytes.h"

namespace crcsmth {
namespace {

std::bitset<256>& LeadBytes() {
  static std::bitset<256> lead_bytes;
  return lead_bytes;
}

}  // namespace

void SetLeadBytes(const std::bitset<256>& lead_bytes) {
  LeadBytes() = lead_bytes;
}

bool IsLeadByte(char byte) {
  // Without the cast a negative char would become a huge index, and test would throw.
  return LeadBytes().test(static_cast<unsigned char>(byte));
}

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  return IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace crcsmth

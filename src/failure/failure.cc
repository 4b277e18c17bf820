/*
 * Throws failures and formats counts for their text.
 */
#include "failure/failure.h"

namespace crcsmth {

void Fail(const std::string& reason) { throw Failure(reason); }

std::string WithThousands(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string shown;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // With 57607, i = 2 leaves three digits, so the comma precedes the 6.
    if (i > 0 && (digits.size() - i) % 3 == 0) shown += ',';
    shown += digits[i];
  }
  return shown;
}

}  // namespace crcsmth

// What the table-writing tools share: a table written as a C++ array.
#ifndef CRCSMTH_TOOLS_C_ARRAY_H_
#define CRCSMTH_TOOLS_C_ARRAY_H_

#include <cstdio>
#include <vector>

// Writes `values` to standard output as `declaration` (such as
// "const std::uint8_t kName[]") with its initializer, twelve values a line.
// The suffix keeps the largest 64-bit values unsigned literals.
template <typename Value>
void WriteArray(const char* declaration, const std::vector<Value>& values) {
  std::printf("%s = {", declaration);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::printf(i % 12 == 0 ? "\n%lluu," : "%lluu,",
                static_cast<unsigned long long>(values[i]));
  }
  std::printf("\n};\n");
}

#endif  // CRCSMTH_TOOLS_C_ARRAY_H_

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <bitset>
#include <optional>

#include "dos/lead_bytes.h"
#include "host/process.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

constexpr unsigned kGb18030 = 54936;

// The lead bytes of the console's code page, where it has any. GB18030's
// four-byte characters are two pairs that each begin with such a byte.
std::bitset<256> LeadBytesOf(unsigned page) {
  std::bitset<256> lead_bytes;
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    const bool lead = page == kGb18030
                          ? byte >= 0x81 && byte <= 0xFE
                          : IsDBCSLeadByteEx(page, static_cast<BYTE>(byte));
    lead_bytes[byte] = lead;
  }
  return lead_bytes;
}

// The words of the UTF-16 command line in code page `page`; where a word
// cannot be, a '?' stands in and `unrepresentable` is set.
CommandArguments TakeWords(unsigned page) {
  CommandArguments arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    arguments.unrepresentable = true;
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    std::optional<std::string> word = ToCodePage(words[i], page);
    if (!word) arguments.unrepresentable = true;
    arguments.words.push_back(word ? std::move(*word) : "?");
  }
  LocalFree(words);
  return arguments;
}

}  // namespace

void PrepareProcess() {
  // A drive that is not ready, a write-protected disk or an unreadable
  // medium comes back as an error at once, never as a question.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetLeadBytes(LeadBytesOf(GetOEMCP()));
}

// The narrow arguments that the C runtime gives have been through the ANSI
// code page with best-fit mapping already; the UTF-16 command line has not.
CommandArguments TakeArguments(int, char**) { return TakeWords(GetOEMCP()); }

CommandArguments TakeHostArguments(int, char**) { return TakeWords(CP_UTF8); }

}  // namespace crcsmth

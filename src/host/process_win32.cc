#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "host/process.h"

namespace crcsmth {
namespace {

// `word` in the console's code page, without best-fit look-alikes; sets
// `unrepresentable` where a character has no byte there.
std::string InConsoleCodePage(const wchar_t* word, bool& unrepresentable) {
  const int length = static_cast<int>(wcslen(word));
  if (length == 0) return {};
  BOOL used_default = FALSE;
  const int size = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, word,
                                       length, nullptr, 0, "?", &used_default);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, word, length,
                      bytes.data(), size, "?", &used_default);
  if (used_default || size == 0) unrepresentable = true;
  return bytes;
}

}  // namespace

void PrepareProcess() {
  // A drive that is not ready, a write-protected disk or an unreadable
  // medium comes back as an error at once, never as a question.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

// The narrow arguments that the C runtime gives have been through the ANSI
// code page with best-fit mapping already; the UTF-16 command line has not.
CommandArguments TakeArguments(int, char**) {
  CommandArguments arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    arguments.unrepresentable = true;
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    arguments.words.push_back(
        InConsoleCodePage(words[i], arguments.unrepresentable));
  }
  LocalFree(words);
  return arguments;
}

// For now the same bytes as crcsmth takes; UTF-8 is to come.
CommandArguments TakeHostArguments(int argc, char** argv) {
  return TakeArguments(argc, argv);
}

}  // namespace crcsmth

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The words of the UTF-16 command line, without the program's name; none
// where it cannot be split.
std::optional<std::vector<std::wstring>> CommandWords() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return std::nullopt;
  std::vector<std::wstring> result(words + std::min(count, 1), words + count);
  LocalFree(words);
  return result;
}

// `words` in code page `page`; where a word cannot be, a '?' stands in and
// `unrepresentable` is set.
CommandArguments InCodePage(
    const std::optional<std::vector<std::wstring>>& words, unsigned page) {
  CommandArguments arguments;
  if (!words) {
    arguments.unrepresentable = true;
    return arguments;
  }
  for (const std::wstring& wide : *words) {
    std::optional<std::string> word = ToCodePage(wide, page);
    if (!word) arguments.unrepresentable = true;
    arguments.words.push_back(word ? std::move(*word) : "?");
  }
  return arguments;
}

// Whether `name` matches `pattern`, where * stands for any run of
// characters and ? for any one, letters compared as Windows compares them.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::wstring_view::npos;
  std::size_t resume = 0;
  const auto same = [](wchar_t a, wchar_t b) {
    return CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
  };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == L'?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// The files that `word`'s own name, holding * or ?, matches in its folder,
// by their long names only (a short 8.3 name would let *.png take
// x.pngold), in order; the folder part as it was written. None where
// nothing matches.
std::vector<std::wstring> Expanded(const std::wstring& word) {
  const std::size_t slash = word.find_last_of(L"\\/:");
  const std::wstring folder =
      slash == std::wstring::npos ? L"" : word.substr(0, slash + 1);
  const std::wstring pattern = word.substr(folder.size());
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  const HANDLE listing =
      FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry,
                       FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        Matches(pattern, entry.cFileName)) {
      names.push_back(folder + entry.cFileName);
    }
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  std::sort(names.begin(), names.end(),
            [](const std::wstring& a, const std::wstring& b) {
              return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) ==
                     CSTR_LESS_THAN;
            });
  return names;
}

// Each word that is no option and holds * or ?, as the files it matches,
// since on Windows a program expands its own; a word that matches none
// stays as it is.
std::vector<std::wstring> WithWildcardsExpanded(
    const std::vector<std::wstring>& words) {
  std::vector<std::wstring> result;
  for (const std::wstring& word : words) {
    const bool wild = !word.starts_with(L"-") &&
                      word.find_first_of(L"*?") != std::wstring::npos;
    std::vector<std::wstring> names;
    if (wild) names = Expanded(word);
    if (names.empty()) {
      result.push_back(word);
    } else {
      result.insert(result.end(), names.begin(), names.end());
    }
  }
  return result;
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
CommandArguments TakeArguments(int, char**) {
  return InCodePage(CommandWords(), GetOEMCP());
}

CommandArguments TakeHostArguments(int, char**) {
  std::optional<std::vector<std::wstring>> words = CommandWords();
  if (words) words = WithWildcardsExpanded(*words);
  return InCodePage(words, CP_UTF8);
}

const char* GuideName() { return "README.txt"; }

}  // namespace crcsmth

/*
 * Turns the words of the command line into a Request, or throws UsageError with the reason.
 * ParseArguments settles help, version and --check first, which return early, and only then walks
 * the words in order. Small functions turn the values of options into numbers or kinds and refuse
 * what does not fit. Check runs last, since whether an option fits depends on inputs that may come
 * after it.
 */
#include "trkpng/arguments.h"

#include <algorithm>
#include <limits>

#include "palette_files/palette_files.h"

namespace crcsmth {
namespace {

// What the value of an option is, for a message that it is missing.
std::string_view ValueWanted(std::string_view option) {
  if (option == "--scale") return "a number from 1 to 8";
  if (option == "--diff") return "the name of a .png file";
  if (option == "--dither-strength") return "a number from 0 to 100";
  if (option == "--background") return kBackgroundWanted;
  return "a file name";
}

// The colour table's rows when the table is asked for.
constexpr std::size_t kColourRows = 20;

// Takes what follows "--dither=". Error diffusion has no name here: it is asked for by the bare
// --dither, which never reaches this function.
DitherKind DitherOf(const std::string& value) {
  if (value == "ordered") return DitherKind::kOrdered;
  throw UsageError{
      "--dither is error diffusion, or --dither=ordered a "
      "pattern, not \"" +
      value + "\""};
}

int StrengthOf(const std::string& value) {
  // One to three digits and nothing else, so std::stoi can neither fail nor overflow: "101" passes
  // this test and falls to the one for 100, "-5" and "0100" stop here, and "007" is 7.
  const bool number = !value.empty() && value.size() <= 3 &&
                      value.find_first_not_of("0123456789") == value.npos;
  if (!number || std::stoi(value) > 100) {
    throw UsageError{"--dither-strength needs a number from 0 to 100, not \"" +
                     value + "\""};
  }
  return std::stoi(value);
}

std::uint8_t BackgroundOf(const std::string& value) {
  const std::optional<std::uint8_t> entry = BackgroundEntry(value);
  if (!entry) {
    throw UsageError{"--background needs " + std::string(kBackgroundWanted) +
                     ", not \"" + value + "\""};
  }
  return *entry;
}

int ScaleOf(const std::string& value) {
  // One character from '1' to '8', so "08" and an empty value are refused, and the digit's
  // distance from '0' is the number.
  if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
    throw UsageError{"--scale needs a number from 1 to 8, not \"" + value +
                     "\""};
  }
  return value[0] - '0';
}

// The request of "--check [FOLDER]", which takes nothing else.
Request CheckRequest(const std::vector<std::string>& words) {
  Request request;
  // The default doubles as the mark that no folder was named yet: after "--check game" the field
  // holds "game", and a further folder throws.
  request.check = ".";
  for (const std::string& word : words) {
    if (word == "--check") continue;
    if (word.starts_with("-") || request.check != ".") {
      throw UsageError{"--check takes one game folder, and nothing else"};
    }
    request.check = word;
  }
  return request;
}

// The first option for an import that the request holds, if any.
const char* ImportOption(const Request& request, bool strength_given) {
  if (request.dither != DitherKind::kNone) return "--dither";
  // The request holds a strength even when none was asked for, so the parser has to say whether
  // one was. The background is an optional, so that entry 0 still counts as given.
  if (strength_given) return "--dither-strength";
  if (request.background) return "--background";
  if (request.colour_rows > 0) return "--colours";
  if (request.keep_indices) return "--keep-indices";
  return nullptr;
}

void Check(const Request& request, bool scale_given, bool strength_given) {
  const auto count = [&](auto test) {
    return std::count_if(request.inputs.begin(), request.inputs.end(), test);
  };
  const auto imports =
      count([](const Input& input) { return input.kind == Kind::kPng; });
  const auto previews = count([](const Input& input) {
    return input.kind == Kind::kTrack || input.kind == Kind::kPicture;
  });
  if (request.inputs.empty() && request.palettes.empty()) {
    throw UsageError{"no file named"};
  }
  if (request.output && request.inputs.size() != 1) {
    throw UsageError{"-o names the output of one input, and " +
                     std::to_string(request.inputs.size()) + " are named"};
  }
  if (request.diff && (request.inputs.size() != 1 || imports != 1)) {
    throw UsageError{"--diff goes with one PNG to import"};
  }
  if (request.diff && !HasExtension(*request.diff, ".png")) {
    throw UsageError{*request.diff + ": the picture of changes is a .png file"};
  }
  // The test of -o above leaves exactly one input here, so inputs[0] exists. "-" has no extension
  // to check, and an input of kind kOther is left to fail when its turn comes.
  if (request.output && *request.output != "-" &&
      request.inputs[0].kind != Kind::kOther) {
    const bool preview = request.inputs[0].kind != Kind::kPng;
    if (!HasExtension(*request.output, preview ? ".png" : ".trk")) {
      throw UsageError{*request.output + (preview ? ": a preview is a .png file"
                                                  : ": a track image is a .trk "
                                                    "file")};
    }
  }
  // By now --diff is known to go with one PNG, so a lone import may have a scale for its picture
  // of changes.
  if (scale_given && previews == 0 && !request.diff) {
    throw UsageError{
        "--scale is for a preview or --diff, and no .trk or .cel "
        "file is named"};
  }
  // One PNG among the inputs is enough. Because this comes before the next test,
  // "--dither-strength 50 a.trk" is told that the option is for an import, and "--dither-strength
  // 50 a.png" that it goes with --dither.
  if (const char* option = ImportOption(request, strength_given);
      option != nullptr && imports == 0) {
    throw UsageError{std::string(option) +
                     " is for an import, and no .png file is named"};
  }
  if (strength_given && request.dither == DitherKind::kNone) {
    throw UsageError{"--dither-strength goes with --dither"};
  }
}

}  // namespace

ImportOptions ImportOptionsOf(const Request& request) {
  return {.dither = request.dither,
          .dither_strength = request.dither_strength,
          .background = request.background.value_or(0),
          .keep_indices = request.keep_indices,
          .grade_changes = request.diff.has_value()};
}

Request ParseArguments(const std::vector<std::string>& words) {
  Request request;
  // A scan of its own, so that --help beside an unknown option or a bad value still gives help. It
  // stops at "--", past which the same word is a file name.
  for (const std::string& word : words) {
    if (word == "--") break;
    if (word == "--help" || word == "-h") request.help = true;
    if (word == "--version" || word == "-V") request.version = true;
  }
  if (request.help || request.version) return request;
  if (std::find(words.begin(), words.end(), "--check") != words.end()) {
    return CheckRequest(words);
  }

  bool options_end = false;
  // Kept as text until the loop ends, so the last one given counts. Being set also tells Check
  // that the option was given, which "--scale 1" would not show in request.scale, as 1 is its
  // default.
  std::optional<std::string> scale;
  std::optional<std::string> strength;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The value of an option, given as "--name VALUE" or "--name=VALUE".
    const auto value_of =
        [&](std::string_view name) -> std::optional<std::string> {
      if (word == name) {
        if (i + 1 == words.size()) {
          throw UsageError{std::string(name) + " needs " +
                           std::string(ValueWanted(name))};
        }
        // Moves the loop's own index on, so that the value is not read again as a word of its own.
        // It may begin with "-", as in "-o -". `word` still refers to the option.
        return words[++i];
      }
      // Only long names take "=": "-o=a.trk" matches nothing and ends as an unknown option.
      // "--scale=" gives an empty value, not a missing one, and ScaleOf refuses it.
      if (word.starts_with(std::string(name) + "=") && name.starts_with("--")) {
        return word.substr(name.size() + 1);
      }
      return std::nullopt;
    };
    if (options_end || word.empty() || word[0] != '-') {
      // A file of another kind fails alone, when its turn comes: a drop of
      // several files on the program may hold one.
      request.inputs.push_back({word, KindOf(word).value_or(Kind::kOther)});
    } else if (word == "--") {
      options_end = true;
    } else if (word == "--dither") {
      request.dither = DitherKind::kFloydSteinberg;
    } else if (word.starts_with("--dither=")) {
      request.dither = DitherOf(word.substr(9));
    } else if (word == "--colours") {
      request.colour_rows = kColourRows;
    } else if (word == "--colours=all") {
      request.colour_rows = std::numeric_limits<std::size_t>::max();
    } else if (word == "--keep-indices") {
      request.keep_indices = true;
    } else if (word == "--force") {
      request.force = true;
    } else if (word == "-q" || word == "--quiet") {
      request.quiet = true;
    } else if (auto value = value_of("--scale")) {
      scale = *value;
    } else if (auto strength_value = value_of("--dither-strength")) {
      strength = *strength_value;
    } else if (auto background = value_of("--background")) {
      request.background = BackgroundOf(*background);
    } else if (auto output = value_of("-o")) {
      request.output = *output;
    } else if (auto long_output = value_of("--output")) {
      request.output = *long_output;
    } else if (auto diff = value_of("--diff")) {
      request.diff = *diff;
    } else if (auto palette = value_of("--palette")) {
      if (!PaletteFormatOf(*palette)) {
        throw UsageError{
            *palette +
            ": a palette is a .gpl, .pal, .act, .png, .hex or .ase "
            "file"};
      }
      request.palettes.push_back(*palette);
    } else {
      throw UsageError{"unknown option " + word};
    }
  }
  if (scale) request.scale = ScaleOf(*scale);
  if (strength) request.dither_strength = StrengthOf(*strength);
  Check(request, scale.has_value(), strength.has_value());
  return request;
}

}  // namespace crcsmth

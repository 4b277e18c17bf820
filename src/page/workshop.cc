// The page's binding of the core. Bytes cross as Uint8Array, text as UTF-8
// strings; where the core raises a Failure (or runs out of memory) a
// function gives {error: reason} instead, so that no C++ exception reaches
// JavaScript. The page holds one track at a time, kept here between calls.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/code_page_437.h"
#include "dos/command_tail.h"
#include "dos/dos_name.h"
#include "failure/failure.h"
#include "import/diff_picture.h"
#include "import/import.h"
#include "outputs/file_kinds.h"
#include "outputs/replace_rule.h"
#include "page/binding.h"
#include "page/open_track.h"
#include "palette_files/palette_files.h"
#include "picture/canvas.h"
#include "picture/draw_picture.h"
#include "picture/picture_formats.h"
#include "picture/track_image.h"
#include "png/png_image.h"
#include "tracklist/list_edits.h"
#include "tracklist/track_list.h"

namespace crcsmth {

Track track;

namespace {

using emscripten::val;

// ".png", ".cel", ".trk" (in any case) and the track list, as trkpng and
// crcsmth tell them apart.
std::string FileKind(const std::string& name) {
  if (EqualIgnoringCase(name, kTrackListName)) return "list";
  const std::optional<Kind> kind = KindOf(name);
  if (!kind) return "";
  switch (*kind) {
    case Kind::kPng:
      return "png";
    case Kind::kPicture:
      return "cel";
    case Kind::kTrack:
      return "trk";
    case Kind::kOther:
      return "";
  }
  return "";
}

// The track name a file suggests: its name without the extension, and for
// a PNG the name trkpng gives its import, so that an edited preview
// SUMMER.trk.png suggests SUMMER.
std::string SuggestedName(const std::string& file_name) {
  if (FileKind(file_name) == "png") {
    std::string imported = DefaultOutput({file_name, Kind::kPng});
    imported.resize(imported.size() - 4);  // ".trk"
    return imported;
  }
  return file_name.substr(0, file_name.rfind('.'));
}

void ExpectScale(int scale) {
  if (scale < 1 || scale > kMaxScale) Fail("no such scale");
}

// How much of a file of `kind` the page reads: a picture's bytes past the
// last that lands on the screen change nothing; one byte past a track
// image's length, or past the largest PNG read, is enough to refuse it.
double BytesToRead(const std::string& kind) {
  if (kind == "cel") return static_cast<double>(kLastCanvasPosition);
  if (kind == "trk") return static_cast<double>(kTrackImageSize + 1);
  if (kind == "png") return static_cast<double>(kMaxPngFileSize + 1);
  // The list: all of it, as crcsmth reads every entry.
  return std::numeric_limits<double>::infinity();
}

// The options of an import as the page gives them: {dither: "none",
// "floyd-steinberg" or "ordered", strength: 0 to 100, background: an
// entry, keepIndices}. Changes are graded only once their picture is
// asked for, as trkpng grades them only for --diff.
ImportOptions ImportOptionsOf(const val& options) {
  const std::string dither = options["dither"].as<std::string>();
  const int strength = options["strength"].as<int>();
  const int background = options["background"].as<int>();
  if (strength < 0 || strength > 100 || background < 0 || background > 255) {
    Fail("no such import option");
  }
  return {.dither = dither == "ordered"           ? DitherKind::kOrdered
                    : dither == "floyd-steinberg" ? DitherKind::kFloydSteinberg
                                                  : DitherKind::kNone,
          .dither_strength = strength,
          .background = static_cast<std::uint8_t>(background),
          .keep_indices = options["keepIndices"].as<bool>(),
          .grade_changes = false};
}

// Opens a picture or a track image as trkpng does: a .cel as crcsmth -C
// would convert it, rows 0 to 19 shown black; a PNG imported with the
// options given (ImportOptionsOf). Gives {notes: [...]}, the notes of an
// import.
val OpenPicture(const std::string& kind, const val& file, const val& options) {
  return Attempt([&] {
    std::vector<std::byte> bytes = BytesOf(file);
    Track opened;
    opened.canvas.EnterGraphicsMode();
    if (kind == "trk") {
      LoadTrackImageBytes(bytes, opened.canvas);
    } else if (kind == "cel") {
      DrawPictureBytes(bytes, opened.canvas);
      ClearRowsAboveTrack(opened.canvas);
    } else if (kind == "png") {
      ExpectPngFileSize(bytes.size());
      opened.options = ImportOptionsOf(options);
      opened.imported = ImportPng(bytes, opened.options);
      PlotTrackImagePixels(opened.imported->pixels, opened.canvas);
      opened.png = bytes;
    } else {
      Fail("not a .trk, .cel or .png file");
    }
    track = std::move(opened);
    val notes = val::array();
    if (track.imported) {
      for (const std::string& note : ImportNotes(*track.imported)) {
        notes.call<void>("push", note);
      }
    }
    if (kind == "cel") {
      const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                  std::min<std::size_t>(bytes.size(), 16));
      for (const std::string& note : PictureFileNotes(head, bytes.size())) {
        notes.call<void>("push", note);
      }
    }
    val result = val::object();
    result.set("notes", notes);
    return result;
  });
}

val TrackImage() { return ArrayOf(TrackImageBytes(track.canvas)); }

val PreviewPng(int scale) {
  return Attempt([&] {
    ExpectScale(scale);
    return ArrayOf(EncodePreview(track.canvas, scale));
  });
}

// The picture of what the import changed; {error} where the track did not
// come from a PNG.
val ChangesPng(int scale) {
  return Attempt([&] {
    if (!track.imported) Fail("only an imported PNG has changes to show");
    ExpectScale(scale);
    if (!track.options.grade_changes) {
      track.options.grade_changes = true;
      track.imported = ImportPng(track.png, track.options);
    }
    return ArrayOf(EncodeDiff(*track.imported, scale));
  });
}

// The palette file named `file_name`, in the format its extension names.
val PaletteFileFor(const std::string& file_name) {
  return Attempt([&] {
    const std::optional<PaletteFormat> format = PaletteFormatOf(file_name);
    if (!format) Fail("not a palette file's name");
    return ArrayOf(PaletteFile(*format));
  });
}

// Whether a save may replace the file `old` in the game folder with `with`
// unasked: a track image always, a preview only a PNG holding nothing a
// track does not ("preview"), a picture of changes also another such
// picture ("changes"), a palette only itself ("palette").
bool MayReplaceFile(const std::string& saved, const val& old, const val& with) {
  const Replaceable rule = saved == "preview"   ? Replaceable::kTrackPng
                           : saved == "changes" ? Replaceable::kDiffPng
                           : saved == "palette" ? Replaceable::kSameContent
                                                : Replaceable::kAlways;
  try {
    return MayReplace(rule, BytesOf(old), BytesOf(with));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// NAME.trk for the track name `name`, where the game can use that name:
// {fileName}.
val TrackFileName(const std::string& name) {
  return Attempt([&] {
    // A ".trk" typed with the name is the extension the name gets anyway.
    std::string_view typed = name;
    if (HasExtension(typed, ".trk")) typed.remove_suffix(4);
    const std::string track = EncodeCodePage437(typed);
    if (track.find_first_of("/\\") != std::string::npos) {
      Fail("a track name names no folder: leave out / and \\");
    }
    if (const std::optional<std::string> fault = TrackNameFault(track)) {
      Fail(*fault);
    }
    val result = val::object();
    result.set("fileName", DecodeCodePage437(track + ".trk"));
    return result;
  });
}

val EntriesOf(const TrackList& list) {
  val entries = val::array();
  for (const std::string& entry : list.entries) {
    entries.call<void>("push", DecodeCodePage437(entry));
  }
  return entries;
}

// What the game would trip on in each entry of `list`, "" where nothing.
val WarningsOf(const TrackList& list) {
  val warnings = val::array();
  for (const std::string& warning : EntryWarnings(list)) {
    warnings.call<void>("push", DecodeCodePage437(warning));
  }
  return warnings;
}

// The list `file`, named `file_name`, as the game reads it: {entries:
// [...], warnings: [...], places, mend}; where the game cannot read it,
// {error, mend}. `mend`, where a text editor's fault can be mended:
// {bytes, what}.
val ReadTrackListBytes(const val& file, const std::string& file_name) {
  const std::vector<std::byte> bytes = BytesOf(file);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              bytes.size());
  val result = Attempt([&] {
    const TrackList list = ParseTrackList(text, file_name);
    val read = val::object();
    read.set("entries", EntriesOf(list));
    read.set("warnings", WarningsOf(list));
    read.set("places", static_cast<double>(kMaxTrackCount));
    return read;
  });
  if (const std::optional<MendedList> mended = MendList(text)) {
    val mend = val::object();
    mend.set("bytes", ArrayOf(mended->bytes));
    mend.set("what", mended->mend);
    result.set("mend", mend);
  }
  return result;
}

// What kind of picture `file`'s first bytes say it is ("PNG", "JPEG",
// "GIF", "BMP", "WebP"), or "".
std::string PictureFormatFor(const val& file) {
  const std::vector<std::byte> bytes = BytesOf(file);
  return std::string(
      PictureFormatOf(
          std::string_view(reinterpret_cast<const char*>(bytes.data()),
                           std::min<std::size_t>(bytes.size(), 16)))
          .value_or(""));
}

// What keeps the game from loading `name` as an entry of its list, in
// words; "" where nothing does.
std::string EntryFaultOf(const std::string& name) {
  try {
    // The entry as an add stores it: upper-cased and trimmed.
    const std::optional<std::string> typed =
        JoinArguments(std::vector<std::string>{"-A", EncodeCodePage437(name)});
    if (!typed) return "";
    const Command command = SplitTail(CommandTail(*typed));
    if (command.track_name.empty()) return "";
    return DecodeCodePage437(EntryFault(command.track_name).value_or(""));
  } catch (const Failure&) {
    // A name the add refuses is refused there, in its own words.
    return "";
  }
}

// What `crcsmth OPTION NAME` does to the list `file` ("-A" adds, "-R"
// removes): {bytes, entries} of the new list, by the program's own steps.
val EditTrackList(const val& file, const std::string& option,
                  const std::string& name) {
  return Attempt([&] {
    const std::string typed_name = EncodeCodePage437(name);
    // The command line would end there, and name another track.
    if (typed_name.find_first_of(std::string_view("\r\0", 2)) !=
        std::string::npos) {
      Fail("the name holds a byte that ends the command line");
    }
    const std::optional<std::string> typed =
        JoinArguments(std::vector<std::string>{option, typed_name});
    if (!typed) {
      Fail("the name is too long: the command line holds at most " +
           std::to_string(kMaxTailLength) + " characters");
    }
    const Command command = SplitTail(CommandTail(*typed));
    const bool add = command.option == "-A";
    if (!add && command.option != "-R") Fail("no such edit");
    // An add refuses its name before the list is even read.
    if (add) ExpectListable(command.track_name);
    const std::vector<std::byte> bytes = BytesOf(file);
    TrackList list = ParseTrackList(std::string_view(
        reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (add) {
      AddEntry(list, command.track_name);
    } else {
      RemoveEntry(list, command.track_name);
    }
    val edited = val::object();
    edited.set("bytes", ArrayOf(TrackListBytes(list)));
    edited.set("warnings", WarningsOf(list));
    edited.set("entries", EntriesOf(list));
    return edited;
  });
}

// Which of `names` (a folder's) is the file `wanted`, where names are the
// same once a to z are taken as A to Z: {name}, with name null where none
// is; a refusal where several are, since any of them could be meant.
val FindName(const val& names, const std::string& wanted) {
  return Attempt([&] {
    const auto count = names["length"].as<std::size_t>();
    val found = val::null();
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = names[i].as<std::string>();
      if (!EqualIgnoringCase(name, wanted)) continue;
      if (!found.isNull()) {
        Fail("several files in the folder are named " + wanted +
             " but for upper and lower case");
      }
      found = val(name);
    }
    val result = val::object();
    result.set("name", found);
    return result;
  });
}

}  // namespace

EMSCRIPTEN_BINDINGS(workshop) {
  emscripten::function("fileKind", &FileKind);
  emscripten::function("suggestedName", &SuggestedName);
  emscripten::function("bytesToRead", &BytesToRead);
  emscripten::function("openPicture", &OpenPicture);
  emscripten::function("trackImage", &TrackImage);
  emscripten::function("previewPng", &PreviewPng);
  emscripten::function("changesPng", &ChangesPng);
  emscripten::function("paletteFile", &PaletteFileFor);
  emscripten::function("mayReplace", &MayReplaceFile);
  emscripten::function("trackFileName", &TrackFileName);
  emscripten::function("readTrackList", &ReadTrackListBytes);
  emscripten::function("entryFault", &EntryFaultOf);
  emscripten::function("pictureFormat", &PictureFormatFor);
  emscripten::function("editTrackList", &EditTrackList);
  emscripten::function("findName", &FindName);
}

}  // namespace crcsmth

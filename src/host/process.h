#ifndef CRCSMTH_HOST_PROCESS_H_
#define CRCSMTH_HOST_PROCESS_H_

#include <string>
#include <vector>

namespace crcsmth {

// Makes the process safe to run, first thing in the run. A standard stream
// that is closed is opened on the null device, so that no file the program
// opens takes its number (and receives the usage text). A reader that closes
// its end of a pipe, or a limit on the size of files, gives a write error
// that the program handles instead of a signal that ends it.
void PrepareProcess();

// The program's arguments, without its name, as the bytes a DOS program
// would have received. A POSIX host hands them over as typed. Windows hands
// them over in UTF-16; they become bytes of the console's code page (the
// one the game shows its list in), and a character that has no byte there is
// never replaced by a look-alike.
struct CommandArguments {
  std::vector<std::string> words;
  // Some character had no byte in the code page; a '?' stands in its place,
  // which no name may hold and no option is.
  bool unrepresentable = false;
};
CommandArguments TakeArguments(int argc, char** argv);

// The program's arguments, without its name, as the host's own text: UTF-8
// on Windows, where a path may be in any script; as typed elsewhere. For a
// modern tool, whose file names are host paths. On Windows, where a program
// expands its own wildcards, a word that is no option and holds * or ? is
// the files it matches in its folder, by their long names, in order; one
// that matches none stays as it is.
CommandArguments TakeHostArguments(int argc, char** argv);

// The name of the guide beside the installed programs: README.txt in the
// Windows ZIP, README.md elsewhere.
const char* GuideName();

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_PROCESS_H_

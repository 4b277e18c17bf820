#include <cstdlib>
#include <exception>
#include <new>

#include "host/console.h"
#include "host/process.h"
#include "trkpng/trkpng.h"

namespace {

[[noreturn]] void EndWith(const char* line) {
  crcsmth::WriteText(crcsmth::TextStream::kError, line);
  std::_Exit(1);
}

[[noreturn]] void EndForWantOfMemory() { EndWith("trkpng: out of memory\n"); }

// Memory may run out where even an exception cannot be made any more, which
// ends the run here with no exception at hand.
[[noreturn]] void EndUncaught() {
  if (const std::exception_ptr uncaught = std::current_exception()) {
    try {
      std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc&) {
      EndForWantOfMemory();
    } catch (...) {
      EndWith("trkpng: stopped by a fault of its own\n");
    }
  }
  EndForWantOfMemory();
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(EndForWantOfMemory);
  std::set_terminate(EndUncaught);
  crcsmth::PrepareProcess();
  return crcsmth::RunTrkpng(crcsmth::TakeHostArguments(argc, argv));
}

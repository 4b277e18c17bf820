#include <span>

#include "cli/run.h"
#include "host/console.h"

int main(int argc, char** argv) {
  crcsmth::PrepareStandardStreams();
  crcsmth::RunProgram(
      std::span<char* const>(argv, static_cast<std::size_t>(argc))
          .subspan(argc > 0 ? 1 : 0));
}

/*
 * Prepares the process, then runs the program on the arguments after its name.
 */
#include <span>

#include "cli/run.h"
#include "host/process.h"

int main(int argc, char** argv) {
  crcsmth::PrepareProcess();
  crcsmth::RunProgram(
      std::span<char* const>(argv, static_cast<std::size_t>(argc))
          .subspan(argc > 0 ? 1 : 0));
}

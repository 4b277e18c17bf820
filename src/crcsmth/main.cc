/*
 * Prepares the process, then runs the command line; RunProgram itself exits.
 */
#include "crcsmth/run.h"
#include "host/process.h"

int main(int argc, char** argv) {
  crcsmth::PrepareProcess();
  crcsmth::RunProgram(crcsmth::TakeArguments(argc, argv));
}

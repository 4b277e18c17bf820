#include "host/process.h"
#include "trkpng/trkpng.h"

int main(int argc, char** argv) {
  crcsmth::PrepareProcess();
  return crcsmth::RunTrkpng(crcsmth::TakeHostArguments(argc, argv));
}

#ifndef CRCSMTH_HOST_PROCESS_H_
#define CRCSMTH_HOST_PROCESS_H_

namespace crcsmth {

// Makes the process safe to run, first thing in the run. A standard stream
// that is closed is opened on the null device, so that no file the program
// opens takes its number (and receives the usage text). A reader that closes
// its end of a pipe, or a limit on the size of files, gives a write error
// that the program handles instead of a signal that ends it.
void PrepareProcess();

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_PROCESS_H_

#include <windows.h>

#include "host/process.h"

namespace crcsmth {

void PrepareProcess() {
  // A drive that is not ready, a write-protected disk or an unreadable
  // medium comes back as an error at once, never as a question.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace crcsmth

#include "failure/failure.h"

namespace crcsmth {

void Fail(const std::string& reason) { throw Failure(reason); }

}  // namespace crcsmth

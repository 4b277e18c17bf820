#include "picture/convert_picture.h"

#include "failure/failure.h"

namespace crcsmth {

void ConvertPicture(std::string_view) { Fail("conversion not built yet"); }

}  // namespace crcsmth

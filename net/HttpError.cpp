/*
 * Formats an error as text: "HttpError message: Tars Error, code: 5".
 */
#include "net/HttpError.h"

namespace Tamsel {

std::string HttpError::ToString() const { return "HttpError message: " + Message + ", code: " + std::to_string(Code); }

}  // namespace Tamsel

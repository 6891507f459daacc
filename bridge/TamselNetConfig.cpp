/*
 * Joins the scheme, the host setting and the path at compile time; the setting must expand to a
 * quoted string.
 */
#include "bridge/TamselNetConfig.h"

#ifndef TAMSEL_TEST_GATEWAY_HOST
#error "the build defines TAMSEL_TEST_GATEWAY_HOST, the host of the built-in test gateway"
#endif

namespace Tamsel {

const char* const TamselNetConfig::HttpTestURL = "https://" TAMSEL_TEST_GATEWAY_HOST "/tup";

}  // namespace Tamsel

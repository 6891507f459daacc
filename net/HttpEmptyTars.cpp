/*
 * Makes the shared record on the first call; C++ guarantees one thread-safe initialisation.
 */
#include "net/HttpEmptyTars.h"

namespace Tamsel {

const std::shared_ptr<HttpEmptyTars>& HttpEmptyTars::Instance() {
    static const std::shared_ptr<HttpEmptyTars> instance = std::make_shared<HttpEmptyTars>();
    return instance;
}

}  // namespace Tamsel

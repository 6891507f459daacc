// Records and frames of the host's texts: the bare records that the host passes as base64.
#pragma once

#include <memory>
#include <string_view>

#include "platform/host/Base64.h"
#include "platform/tars/TarsStruct.h"

namespace Tamsel {

class TamselPackConvter {
public:
    // A new T read from the base64 text of its bare encoding; "" gives a record with all its
    // constructor values. Throws Base64::Base64Error or tamsel::tars::DecodeError.
    template <class T>
    static std::shared_ptr<T> Decode(std::string_view message) {
        return tamsel::tars::DecodeBare<T>(Base64::Decode(message));
    }
};

}  // namespace Tamsel

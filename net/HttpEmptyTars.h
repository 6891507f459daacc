// The empty response record of gateway calls that answer nothing: no fields; writing, reading
// and display do nothing. One shared instance serves every such reply.
#pragma once

#include <memory>

#include "platform/tars/TarsStruct.h"

namespace Tamsel {

class HttpEmptyTars final : public tamsel::TarsStruct {
public:
    HttpEmptyTars() = default;

    static const std::shared_ptr<HttpEmptyTars>& Instance();

    void WriteTo(tamsel::tars::OutputStream&) const override {}
    void ReadFrom(tamsel::tars::InputStream&) override {}
    void Display(std::string&, int) const override {}
};

}  // namespace Tamsel

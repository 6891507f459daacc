// What Test waits for when it reads an address: once done, an error text (empty on success)
// and the bytes read. The web layer's requests are one kind; a load that has already ended is
// another, for readers that have the bytes at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace Tamsel::Web {
class WebRequest;
}

namespace Tamsel {

class AddressLoad : public Engine::IYieldInstruction {
public:
    // A web request for the address, sent at once.
    static std::shared_ptr<AddressLoad> FromWeb(const std::string& address);
    // A load that has ended with these bytes, or with this error when it is not empty.
    static std::shared_ptr<AddressLoad> Finished(std::vector<uint8_t> bytes, std::string error);

    virtual bool isDone() const = 0;
    virtual std::string error() const = 0;
    virtual std::vector<uint8_t> bytes() const = 0;
    bool keepWaiting() const override { return !isDone(); }
};

}  // namespace Tamsel

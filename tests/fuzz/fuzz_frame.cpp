// Fuzz target for taking pushed long-connection frames apart: any bytes either give a record of
// the packet table, none for a number outside it, or an argument or decode error; a record
// that comes out frames again into bytes that unwrap to the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "bridge/TamselPackConvter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/tars/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::optional<Tamsel::TamselPackConvter::Unwrapped> unwrapped;
    try {
        unwrapped = Tamsel::TamselPackConvter::Unwrap(std::span<const uint8_t>(data, size));
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const tamsel::tars::DecodeError&) {
        return 0;
    }
    if (!unwrapped) return 0;
    const std::vector<uint8_t> frame = Tamsel::TamselPackConvter::Wrap(*unwrapped->record);
    const auto again = Tamsel::TamselPackConvter::Unwrap(frame);
    if (!again || again->uri != unwrapped->uri ||
        tamsel::tars::EncodeBare(*again->record) != tamsel::tars::EncodeBare(*unwrapped->record)) {
        std::fprintf(stderr, "fuzz_frame: a record does not survive framing again\n");
        std::abort();
    }
    return 0;
}

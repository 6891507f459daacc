// Fuzz target for body shapes in the exchange map's JSON form: read or refused with a cause;
// what is read writes back to the same map when its values are finite, and shapes a built rig
// without leaving a factor that is not finite.
#include <cmath>
#include <cstdint>
#include <string>

#include "avatar/rig/BodyShapeJson.h"
#include "avatar/rigdemo/DemoAvatar.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tamsel::Engine::Engine engine;
    static Tamsel::RigDemo::DemoAvatar avatar = [] {
        Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
        Tamsel::Common::UnityLogHelper::nativeLogCallback = [](int, const std::string&, const std::string&) {};
        auto made = Tamsel::RigDemo::MakeAvatar("Fuzz");
        Tamsel::RigDemo::Dress(made);
        return made;
    }();
    const auto read = Tamsel::BodyShapeFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) {
        if (read.error.empty()) tamsel::fuzz::Broken("body_shape", "a refused shape names no cause");
        return 0;
    }
    bool finite = true;
    for (const auto& [key, values] : read.value) {
        for (float v : values) finite = finite && std::isfinite(v);
    }
    if (finite) {
        const auto again = Tamsel::BodyShapeFromJson(Tamsel::BodyShapeToJson(read.value));
        if (!again || again.value.Keys() != read.value.Keys())
            tamsel::fuzz::Broken("body_shape", "the keys do not round-trip");
        for (const auto& [key, values] : read.value) {
            if (*again.value.Find(key) != values) tamsel::fuzz::Broken("body_shape", "the values do not round-trip");
        }
    }
    avatar.rig->ImportScaleData(&read.value);
    for (const auto& [key, values] : avatar.rig->ExportScaleData()) {
        for (float v : values) {
            if (!std::isfinite(v)) tamsel::fuzz::Broken("body_shape", "a region's factor is not finite");
        }
    }
    return 0;
}

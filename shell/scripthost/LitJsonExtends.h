// The JSON float rule: once registered, a 32-bit float is written as the double it widens to
// (at most 15 significant digits, ".0" added when the text has neither "." nor "E": 2 gives
// 2.0, 0.1f gives 0.100000001490116), and a JSON number read into a 32-bit float is narrowed
// from double. The records' JSON form (platform/tars) writes floats by the same rule; the
// scripts' JSON mapper and the serialised script fields use these two registered conversions.
#pragma once

#include <functional>
#include <string>

class LitJsonExtends {
public:
    static void RegistExtends();
    static void RegistFloat();

    // The registered conversions; before registration a float is written as its shortest
    // round-trip text and read by plain narrowing.
    static std::string ExportFloat(float value);
    static float ImportFloat(double value);
    static bool IsRegistered();
    static void ResetForTesting();
};

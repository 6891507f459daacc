/*
 * Holds two process-wide conversions between 32-bit floats and JSON numbers, and falls back to
 * plain ones until RegistFloat has set them.
 */
#include "shell/scripthost/LitJsonExtends.h"

#include <charconv>

#include "platform/tars/Json.h"

namespace {
std::function<std::string(float)> floatExporter;
std::function<float(double)> floatImporter;
}  // namespace

void LitJsonExtends::RegistExtends() { RegistFloat(); }

void LitJsonExtends::RegistFloat() {
    // Registering again replaces the same two entries.
    floatExporter = [](float value) { return tamsel::tars::JsonFloatText(value); };
    floatImporter = [](double value) { return static_cast<float>(value); };
}

std::string LitJsonExtends::ExportFloat(float value) {
    if (floatExporter) return floatExporter(value);
    char text[32];
    // to_chars writes no terminating zero, so the end pointer gives the length. Unregistered, 0.1f
    // becomes "0.1" and 2 becomes "2".
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

float LitJsonExtends::ImportFloat(double value) {
    return floatImporter ? floatImporter(value) : static_cast<float>(value);
}

// Testing one is enough, as both are set and cleared together.
bool LitJsonExtends::IsRegistered() { return static_cast<bool>(floatExporter); }

void LitJsonExtends::ResetForTesting() {
    floatExporter = nullptr;
    floatImporter = nullptr;
}

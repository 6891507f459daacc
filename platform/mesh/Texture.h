// Base of everything a material can sample: decoded textures and render targets.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Object.h"

namespace Tamsel::Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

protected:
    Texture() = default;
    explicit Texture(std::string name) : Object(std::move(name)) {}
};

}  // namespace Tamsel::Engine

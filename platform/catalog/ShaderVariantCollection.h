// The shader variants to compile ahead of first use, as content (.shadervariants, JSON):
//
//   {"shaders": [{"shader": "Lit", "variants": [[], ["_FOG_ON"], ["_FOG_ON", "_SKIN"]]}]}
//
// each variant a list of keywords (the empty list: the plain variant). Compiling them is the
// render layer's (Render::Shader); this is the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Catalog {

struct ShaderVariant {
    std::string shader;
    std::vector<std::string> keywords;
};

class ShaderVariantCollection {
public:
    static constexpr const char* kTypeName = "ShaderVariantCollection";
    // Most variants one collection may list (a bound on what a warm-up compiles).
    static constexpr size_t kMaxVariants = 65536;

    // Refuses text that is not the JSON form above, names a shader twice, or lists more
    // than kMaxVariants variants.
    static std::shared_ptr<ShaderVariantCollection> FromBytes(const std::string& name, const std::string& bytes,
                                                              std::string& error);

    const std::string& name() const { return name_; }
    int shaderCount() const { return shaderCount_; }
    int variantCount() const { return static_cast<int>(variants_.size()); }
    const std::vector<ShaderVariant>& variants() const { return variants_; }

private:
    std::string name_;
    int shaderCount_ = 0;
    std::vector<ShaderVariant> variants_;
};

}  // namespace Tamsel::Catalog

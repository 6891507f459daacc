// Shaders and shader variant collections as content.
//
//   Shader                  a shader's source text (.shader); its name is the file's key
//   ShaderVariantCollection the variants to compile ahead of first use (.shadervariants, JSON):
//       {"shaders": [{"shader": "Lit", "variants": [[], ["_FOG_ON"], ["_FOG_ON", "_SKIN"]]}]}
//     each variant a list of keywords (the empty list: the plain variant)
//
// Warming a collection up compiles its variants now; the compiling is the render layer's,
// which sets ShaderVariantCollection::warmUpHook. Without one a warm-up only counts itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Catalog {

class Shader {
public:
    static constexpr const char* kTypeName = "Shader";
    static std::shared_ptr<Shader> FromBytes(const std::string& name, const std::string& bytes, std::string& error);
    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }

private:
    std::string name_;
    std::string source_;
};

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
    bool isWarmedUp() const { return warmedUp_; }

    // Compiles every variant through the render layer's hook (when set), once per call.
    void WarmUp();

    static inline std::function<void(const ShaderVariant&)> warmUpHook;
    static inline int warmUpCount = 0;  // warm-ups made in this process

private:
    std::string name_;
    int shaderCount_ = 0;
    std::vector<ShaderVariant> variants_;
    bool warmedUp_ = false;
};

}  // namespace Tamsel::Catalog

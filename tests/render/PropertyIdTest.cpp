// Shader property ids: stable and distinct per name, materials read and written by id as by
// name (and drawn so), and numbers no name was given.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/mesh/ShaderPropertyId.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/Shader.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

// The names are near twins on purpose: two differ only in case, one has a trailing space and one
// is empty. Each must get its own id, so names are neither trimmed nor folded.
TEST(ShaderPropertyIds, AreStablePerNameAndDistinctAcrossNames) {
    const std::vector<std::string> names = {"_LookupTex2D", "_Lut2D_Params", "_Contrast",
                                            "_contrast",    "_Contrast ",    ""};
    std::vector<int> first;
    for (const auto& name : names) first.push_back(Render::Shader::PropertyToID(name));
    std::set<int> distinct(first.begin(), first.end());
    // The set drops repeated ids, so its size equals that of the list only if all six ids differ.
    EXPECT_EQ(distinct.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // Asked again once all the names are registered, to show that later registrations do not
        // move an earlier id.
        EXPECT_EQ(Render::Shader::PropertyToID(names[i]), first[i]) << names[i];
        ASSERT_NE(Engine::ShaderPropertyId::NameOf(first[i]), nullptr);
        EXPECT_EQ(*Engine::ShaderPropertyId::NameOf(first[i]), names[i]);
    }
    EXPECT_EQ(Engine::ShaderPropertyId::NameOf(0), nullptr);
    EXPECT_EQ(Engine::ShaderPropertyId::NameOf(-1), nullptr);
}

// Values are written by id and read by name, and the other way round, so both routes must reach
// the same stored property.
TEST(ShaderPropertyIds, AMaterialByIdIsTheMaterialByName) {
    Engine::Material material("m", "Unlit");
    const int contrast = Render::Shader::PropertyToID("_Contrast");
    const int tint = Render::Shader::PropertyToID("_Tint");
    const int lut = Render::Shader::PropertyToID("_LookupTex2D");
    EXPECT_FALSE(material.HasProperty(contrast));
    // Reading an unset property is allowed: a float reads as 0 and a colour as white.
    EXPECT_EQ(material.GetFloat(contrast), 0.0f);
    EXPECT_EQ(material.GetColor(tint), glm::vec4(1.0f));
    material.SetFloat(contrast, 1.5f);
    material.SetColor("_Tint", {0.1f, 0.2f, 0.3f, 1});
    auto texture = Engine::Texture2D::Create(4, 2);
    material.SetTexture(lut, texture);
    EXPECT_TRUE(material.HasProperty(contrast));
    EXPECT_EQ(material.GetFloat("_Contrast"), 1.5f);
    EXPECT_EQ(material.GetColor(tint), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(material.GetTexture("_LookupTex2D"), texture);
    // The copy is read through the same id, since ids belong to the name and not to one material.
    EXPECT_EQ(material.Copy()->GetFloat(contrast), 1.5f);
}

TEST(ShaderPropertyIds, ANumberNoNameWasGivenReadsUnsetAndIsNotWritten) {
    ConsoleLines console;
    Engine::Material material("lut", "Unlit");
    // This is 1073741824, far above the few ids handed out here, and it appears in that form in
    // the message expected below.
    const int unknown = 1 << 30;
    material.SetFloat(unknown, 2.0f);
    material.SetColor(-3, {0, 0, 0, 1});
    EXPECT_FALSE(material.HasProperty(unknown));
    EXPECT_EQ(material.GetFloat(unknown), 0.0f);
    EXPECT_EQ(material.GetTexture(unknown), nullptr);
    // The maps must stay empty: a refused write leaves no entry behind under an invented key.
    EXPECT_TRUE(material.floats().empty());
    EXPECT_TRUE(material.colors().empty());
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"error: Material lut: no shader property has the id 1073741824; nothing is set",
                                        "error: Material lut: no shader property has the id -3; nothing is set"}));
}

TEST_F(RenderFixture, AColourSetByIdIsTheOneDrawn) {
    auto material = std::make_shared<Engine::Material>("m", "Unlit");
    material->SetColor(Render::Shader::PropertyToID("_Color"), {0, 0, 1, 1});
    Quad(material, {0, 0, 0});
    // Pixel (16, 16) is at the middle of the 32 by 32 target, which the quad fills.
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 0, 255, 255}));
}

}  // namespace
}  // namespace Tamsel::Testing

// A test's own world for the avatar rig: a fresh engine, the console and the host's log lines
// captured, demo avatars, and small parts made in code where a fault needs its own shape.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "avatar/rig/RoleBoneData.h"
#include "avatar/rigdemo/DemoAvatar.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel::Testing {

struct PartBone {
    std::string name;
    std::string parent;  // empty: under "Root"
    glm::vec3 localPosition;
};

class RigFixture : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            console.push_back(std::string(Engine::LogTypeName(type)) + ": " + text);
        });
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            host.push_back(std::to_string(level) + " " + tag + " " + text);
        };
    }
    void TearDown() override {
        Common::UnityLogHelper::ResetForTesting();
        Engine::Console::Reset();
    }

    void Frame() { engine.Step(1.0f / 30.0f); }

    // A built rig over the demo body and face; dressed when asked.
    RigDemo::DemoAvatar Avatar(bool dressed = false, const std::string& name = "Avatar") {
        auto avatar = RigDemo::MakeAvatar(name);
        if (dressed) RigDemo::Dress(avatar);
        return avatar;
    }

    // The demo body with some bones renamed, so that its skeleton lacks them.
    std::shared_ptr<Engine::GameObject> BodyRenaming(const std::vector<std::string>& names) {
        auto body = RigDemo::Instantiate("Body.glb");
        for (const auto& bone : body->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->bones()) {
            if (std::find(names.begin(), names.end(), bone->name()) != names.end())
                bone->gameObject().set_name(bone->name() + "_gone");
        }
        return body;
    }

    // A part made in code: an object `name` with "Root" holding `bones` and a child "Mesh"
    // whose skinned renderer lists them in order, one vertex on each bone (at the bone, with
    // the bind pose of where it stands).
    std::shared_ptr<Engine::GameObject> Part(const std::string& name, const std::vector<PartBone>& bones) {
        auto part = Engine::GameObject::Create(name);
        auto root = Engine::GameObject::Create("Root");
        root->SetParent(part);
        std::vector<std::shared_ptr<Engine::Transform>> list;
        std::vector<glm::vec3> vertices;
        std::vector<Engine::BoneWeight> weights;
        std::vector<glm::mat4> bindposes;
        for (const auto& b : bones) {
            auto object = Engine::GameObject::Create(b.name);
            auto parent = b.parent.empty() ? root : FindBelow(*root, b.parent);
            object->SetParent(parent ? parent : root);
            object->transform().set_localPosition(b.localPosition);
            list.push_back(object->transform().shared());
            vertices.push_back(object->transform().position());
            Engine::BoneWeight w;
            w.boneIndex0 = static_cast<int>(list.size() - 1);
            w.weight0 = 1;
            weights.push_back(w);
            bindposes.push_back(object->transform().worldToLocalMatrix());
        }
        auto mesh = std::make_shared<Engine::Mesh>(name + "Mesh");
        mesh->set_vertices(vertices);
        mesh->set_boneWeights(weights);
        mesh->set_bindposes(bindposes);
        auto meshObject = Engine::GameObject::Create("Mesh");
        meshObject->SetParent(part);
        auto renderer = meshObject->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->set_sharedMesh(mesh);
        renderer->set_bones(list);
        renderer->set_rootBone(root->transform().shared());
        return part;
    }

    // The skeleton path to a bone of the demo skeleton, as a part's bones: each bone with the
    // local position it has in `rig`'s skeleton.
    std::vector<PartBone> PathTo(const RoleBoneData& rig, const std::string& bone) {
        std::vector<PartBone> path;
        for (auto* t = rig.GetBoneT(bone).get(); t && t->name() != "Root"; t = t->parentTransform()) {
            auto* parent = t->parentTransform();
            path.insert(path.begin(),
                        {t->name(), parent && parent->name() != "Root" ? parent->name() : "", t->localPosition()});
        }
        return path;
    }

    static std::shared_ptr<Engine::GameObject> FindBelow(const Engine::GameObject& top, const std::string& name) {
        std::shared_ptr<Engine::GameObject> found;
        top.VisitPreOrder(
            [&](const Engine::GameObject& go) {
                if (go.name() != name) return true;
                found = std::const_pointer_cast<Engine::GameObject>(go.shared_from_this());
                return false;
            },
            true);
        return found;
    }

    int HostErrors() const {
        return static_cast<int>(
            std::count_if(host.begin(), host.end(), [](const auto& l) { return l.rfind("5 ", 0) == 0; }));
    }
    bool HostSaid(const std::string& text) const {
        return std::any_of(host.begin(), host.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    bool ConsoleSaid(const std::string& text) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const auto& l) { return l.find(text) != std::string::npos; });
    }

    Engine::Engine engine;
    std::vector<std::string> console;
    std::vector<std::string> host;
};

inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-5f) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > tolerance)
                return ::testing::AssertionFailure() << "matrices differ at column " << c << ", row " << r;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Tamsel::Testing

// Engine settings that start-up makes but whose engine parts are still to come: the skinning
// quality (skinned meshes), a camera's depth texture (cameras), the render pipeline's run-time
// debug interface and the graphics command queue (rendering). They are kept here so start-up
// can set them and tests can read them; the spatial, camera and render work replace them with
// the engine's own settings.
#pragma once

#include "platform/engine/Component.h"

namespace Tamsel {

enum class SkinWeights : int { OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };

struct QualitySettings {
    // Bone weights per vertex of skinned meshes.
    static inline SkinWeights skinWeights = SkinWeights::TwoBones;
};

enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2 };

// Stands for the first scene's main camera until the engine has cameras.
class CameraStub : public Engine::Component {
public:
    DepthTextureMode depthTextureMode = DepthTextureMode::Depth;
};

struct RenderPipelineDebugStub {
    // The render pipeline's run-time debug interface.
    static inline bool enableRuntimeUI = true;
};

struct GraphicsQueueStub {
    // Flushes the graphics API's queue of submitted commands; counted here.
    static void Flush() { ++flushCount; }
    static inline int flushCount = 0;
};

}  // namespace Tamsel

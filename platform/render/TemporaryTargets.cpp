// The pool of temporary render targets and the active target.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {
namespace {

// The free list owns its targets, several of which may share a descriptor. Those handed out are
// only watched through weak pointers, so one that is dropped without being given back dies with
// its last user.
struct Pool {
    std::multimap<RenderTextureDescriptor, std::shared_ptr<RenderTexture>> free;
    std::vector<std::weak_ptr<RenderTexture>> inUse;
    int created = 0;
    std::shared_ptr<RenderTexture> active;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // its targets outlive the statics that release GL objects
    return *pool;
}

// 1, 2, 4 or 8, and no more than the device offers.
int SupportedSamples(int samples) {
    auto& device = RenderDevice::Instance();
    const int limit = device.Ready() ? std::max(1, device.maxSamples()) : 8;
    // Rounds down to a supported count: a request for 3 gives 2, a request for 8 on a device
    // limited to 4 gives 4, and 0 or less gives 1.
    int supported = 1;
    for (int s : {2, 4, 8}) {
        if (s <= samples && s <= limit) supported = s;
    }
    return supported;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& requested) {
    RenderTextureDescriptor descriptor = requested;
    descriptor.msaaSamples = SupportedSamples(requested.msaaSamples);
    // RGB565 has no sRGB form, so requests that differ only in that flag are made to share the
    // same free targets.
    if (descriptor.colorFormat == RenderTextureFormat::RGB565) descriptor.sRGB = false;
    auto& pool = ThePool();
    std::erase_if(pool.inUse, [](const auto& w) { return w.expired(); });
    std::shared_ptr<RenderTexture> target;
    if (auto found = pool.free.find(descriptor); found != pool.free.end()) {
        // The pointer is copied before the erase, which would otherwise destroy the target.
        // Nothing is cleared here, so the new user should not count on empty contents.
        target = found->second;
        pool.free.erase(found);
    } else {
        target = std::make_shared<RenderTexture>(descriptor.width, descriptor.height, descriptor.depthBufferBits,
                                                 descriptor.colorFormat, descriptor.sRGB);
        target->set_antiAliasing(descriptor.msaaSamples);
        target->set_name("TempBuffer " + std::to_string(++pool.created));
    }
    pool.inUse.push_back(target);
    return target;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format, bool sRGB, int antiAliasing) {
    return GetTemporary(RenderTextureDescriptor{width, height, depthBits, format, sRGB, antiAliasing});
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    if (!target) return;
    auto& pool = ThePool();
    // Only a target on the in-use list is accepted. A second release finds no entry and returns,
    // which keeps one target from being free twice and handed to two users.
    auto it = std::find_if(pool.inUse.begin(), pool.inUse.end(),
                           [&](const std::weak_ptr<RenderTexture>& w) { return w.lock() == target; });
    if (it == pool.inUse.end()) return;
    pool.inUse.erase(it);
    // A target that is no longer alive leaves the in-use list but is not kept for reuse.
    if (!target->IsAlive()) return;
    // A target whose samples were changed after it was handed out goes back under what it is now.
    pool.free.emplace(target->descriptor(), target);
}

TemporaryCounts RenderTexture::temporaryCounts() {
    auto& pool = ThePool();
    std::erase_if(pool.inUse, [](const auto& w) { return w.expired(); });
    return {pool.created, static_cast<int>(pool.inUse.size()), static_cast<int>(pool.free.size())};
}

// Targets in use and the active target are not touched, and the count of created ones does not go
// down.
void RenderTexture::ReleaseFreeTemporaries() { ThePool().free.clear(); }

std::shared_ptr<RenderTexture> RenderTexture::active() { return ThePool().active; }

void RenderTexture::set_active(std::shared_ptr<RenderTexture> target) { ThePool().active = std::move(target); }

}  // namespace Tamsel::Render

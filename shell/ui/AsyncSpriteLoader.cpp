/*
 * Keeps at most one sprite load per component and ties the shown picture to it. Path changes and
 * Start run UpdateSprite, which gives back the old load before requesting the new one; OnDestroy
 * only gives back.
 */
#include "shell/ui/AsyncSpriteLoader.h"

#include <utility>

#include "core/content/ResManager.h"

namespace Tamsel {

void AsyncSpriteLoader::set_SpritePath(const std::string& path) {
    if (path == spritePath) return;
    spritePath = path;
    UpdateSprite();
}

std::shared_ptr<const UI::Sprite> AsyncSpriteLoader::ToUiSprite(const std::shared_ptr<Catalog::Sprite>& sprite) {
    if (!sprite) return nullptr;
    auto picture = std::make_shared<UI::Sprite>();
    picture->name = sprite->name();
    if (const auto& texture = sprite->texture()) {
        picture->size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    return picture;
}

void AsyncSpriteLoader::Start() { UpdateSprite(); }

void AsyncSpriteLoader::OnDestroy() { ReleaseCurrent(); }

void AsyncSpriteLoader::ReleaseCurrent() {
    if (loadHandler_) Common::ResManager::Instance().Release(loadHandler_);
    loadHandler_.reset();
    // shownSprite is emptied before the hook runs, so a picture is reported as released only once.
    if (auto shown = std::exchange(shownSprite, nullptr)) OnSpriteReleased(shown);
}

void AsyncSpriteLoader::UpdateSprite() {
    // Releasing comes before the empty-path check, so setting an empty path also clears the
    // element.
    ReleaseCurrent();
    if (spritePath.empty()) return;
    // The component is held weakly: a load that outlives it calls nothing here.
    std::weak_ptr<AsyncSpriteLoader> self = std::static_pointer_cast<AsyncSpriteLoader>(shared_from_this());
    loadHandler_ = Common::ResManager::Instance().LoadAssetAsync<Catalog::Sprite>(
        spritePath, [self](std::shared_ptr<Catalog::Sprite> sprite) {
            // Locking alone is not enough: a destroyed component may still be referenced
            // elsewhere, hence IsAlive.
            if (auto loader = self.lock(); loader && loader->IsAlive()) loader->OnSpriteLoad(sprite);
        });
}

}  // namespace Tamsel

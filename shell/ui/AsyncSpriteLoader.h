// A component that shows the sprite at a content address. Setting SpritePath gives back the
// load of the previous path at once and starts loading the new one; only the sprite of the
// latest path ever arrives (a load given back before it completes calls nothing), and a
// failed load shows nothing new.
//
// The element never draws a sprite whose load was given back: when the loader gives back the
// load whose sprite its element shows, the element is cleared. Between a path change and the
// arrival of the new sprite the element therefore shows nothing (or what else was put there).
// The forms below put the sprite on an image or a sprite renderer.
#pragma once

#include <memory>
#include <string>

#include "core/content/LoadHandle.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/Component.h"
#include "platform/ui/Assets.h"

namespace Tamsel {

class AsyncSpriteLoader : public Engine::Component {
public:
    using SpriteHandle = std::shared_ptr<Common::LoadHandle<Catalog::Sprite>>;

    const std::string& SpritePath() const { return spritePath; }
    // Another path than the current one is stored and loaded at once; the same one does nothing.
    void set_SpritePath(const std::string& path);

    // The handle of the current load; none before the first and after an empty path.
    const SpriteHandle& loadHandler() const { return loadHandler_; }

    // The picture the forms show for a loaded sprite: its name and its native size.
    static std::shared_ptr<const UI::Sprite> ToUiSprite(const std::shared_ptr<Catalog::Sprite>& sprite);

protected:
    void Start() override;
    void OnDestroy() override;

    // A sprite of the current path arrived.
    virtual void OnSpriteLoad(const std::shared_ptr<Catalog::Sprite>& sprite) {}
    // The load whose sprite `shown` stands for was given back: a form that still shows it
    // takes it off its element.
    virtual void OnSpriteReleased(const std::shared_ptr<const UI::Sprite>& shown) {}

    // What a form has put on its element for the current load; none until a sprite arrived.
    std::shared_ptr<const UI::Sprite> shownSprite;

private:
    void UpdateSprite();
    void ReleaseCurrent();

    std::string spritePath;
    SpriteHandle loadHandler_;
};

// The part the forms share: the element of type Element on the same object, looked up on
// first use and kept, shows the sprite, and is cleared when its load is given back.
template <class Element>
class AsyncSpriteLoaderOn : public AsyncSpriteLoader {
protected:
    std::shared_ptr<Element> Target() {
        if (!element_) element_ = GetComponent<Element>();
        return Engine::IsAlive(element_) ? element_ : nullptr;
    }
    // Puts the sprite on the element; returns the element, none when there is none.
    std::shared_ptr<Element> Show(const std::shared_ptr<Catalog::Sprite>& sprite) {
        auto target = Target();
        if (!target) return nullptr;
        shownSprite = ToUiSprite(sprite);
        target->sprite = shownSprite;
        return target;
    }
    void OnSpriteReleased(const std::shared_ptr<const UI::Sprite>& shown) override {
        if (auto target = Target(); target && target->sprite == shown) target->sprite = nullptr;
    }

private:
    std::shared_ptr<Element> element_;
};

}  // namespace Tamsel

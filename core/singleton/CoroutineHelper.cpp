#include "core/singleton/CoroutineHelper.h"

#include <algorithm>

namespace Tamsel::Common {

void CoroutineHelper::AddOnUpdate(Action callback) {
    auto next = std::make_shared<std::vector<Action>>(*onUpdate_);
    next->push_back(std::move(callback));
    onUpdate_ = std::move(next);
}

void CoroutineHelper::RemoveOnUpdate(const Action& callback) {
    auto it = std::find(onUpdate_->rbegin(), onUpdate_->rend(), callback);
    if (it == onUpdate_->rend()) return;
    auto next = std::make_shared<std::vector<Action>>(*onUpdate_);
    next->erase(next->begin() + (std::distance(it, onUpdate_->rend()) - 1));
    onUpdate_ = std::move(next);
}

void CoroutineHelper::Update() {
    // A failing callback ends this frame's step; the engine logs it as an exception.
    const auto list = onUpdate_;
    for (const auto& callback : *list) callback();
}

}  // namespace Tamsel::Common

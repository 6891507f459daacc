/*
 * Turns the content's horizontal offset into an item index and back into a snapped offset.
 * OnEnable and OnEndDrag go through Refresh, whose coroutine measures at the end of the frame,
 * while Align places a given index at once. Both paths check CanMeasure first, then store the
 * clamped index in curCenterItemIdx and move the content with PlaceAt.
 */
#include "shell/ui/AutoAlignScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/ui/ContentSizeFitter.h"

namespace Tamsel {
namespace {

// Truncated toward zero, saturating at the ends of int.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // The int maximum rounds up to 2^31 as a float, so >= is needed to keep that value out of the
    // cast, where it would be undefined.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

void AutoAlignScrollRect::Awake() {
    ScrollView::Awake();
    movementType = MovementType::Unrestricted;
    horizontal = true;
    vertical = false;
    inertia = false;
    if (!content) return;
    // With the pivot on the left edge, anchoredPosition.x follows that edge however wide the
    // content grows, which the index arithmetic relies on.
    content->pivot = {0, 1};
    auto object = content->gameObject();
    if (!object) return;
    auto fitter = object->GetComponent<UI::ContentSizeFitter>();
    if (!fitter) fitter = object->AddComponent<UI::ContentSizeFitter>();
    fitter->horizontalFit = UI::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = UI::ContentSizeFitter::FitMode::Unconstrained;
}

void AutoAlignScrollRect::OnEnable() {
    ScrollView::OnEnable();
    Refresh(false);
}

void AutoAlignScrollRect::OnEndDrag(UI::PointerData& pointerData) {
    ScrollView::OnEndDrag(pointerData);
    Refresh(true);
}

void AutoAlignScrollRect::Refresh(bool checkCenterItemChanged) {
    StartCoroutine(RefreshPosition(checkCenterItemChanged));
}

int AutoAlignScrollRect::contentCount() const {
    int count = 0;
    if (auto object = content ? content->gameObject() : nullptr) {
        for (const auto& child : object->transform().childList()) count += child->activeSelf() ? 1 : 0;
    }
    return count;
}

// Guards the null content and the division by the item width; Clamp and PlaceAt rely on it having
// passed.
bool AutoAlignScrollRect::CanMeasure() const { return content && contentItemSize.x > 0; }

int AutoAlignScrollRect::Clamp(int index) const {
    // Only whole items count: content 350 wide with items of 100 gives 3 - 1 = 2 as the last
    // index.
    const int last = TruncateToInt(content->size.x / contentItemSize.x) - 1;
    if (index < 0) return 0;
    return index > last ? last : index;
}

void AutoAlignScrollRect::PlaceAt(int index) {
    PlaceContent({-contentItemSize.x * (static_cast<float>(index) + 0.5f), content->anchoredPosition.y});
}

void AutoAlignScrollRect::Align(int contentItemIdx) {
    if (!CanMeasure()) return;
    curCenterItemIdx = Clamp(contentItemIdx);
    PlaceAt(curCenterItemIdx);
}

Engine::Routine AutoAlignScrollRect::RefreshPosition(bool checkCenterItemChanged) {
    co_await Engine::WaitForEndOfFrame();
    if (!CanMeasure()) co_return;
    const int old = curCenterItemIdx;
    // With the centre point at 0, items of 100 and the content at -230, 230 / 100 truncates to
    // index 2, which PlaceAt puts at -100 * 2.5 = -250.
    const int index = Clamp(TruncateToInt((horizontalCenterPoint - content->anchoredPosition.x) / contentItemSize.x));
    curCenterItemIdx = index;
    PlaceAt(index);
    // Called last, so the handler already sees the new index and position.
    if (checkCenterItemChanged && index != old && OnCenterItemChanged) OnCenterItemChanged(old, index);
}

}  // namespace Tamsel

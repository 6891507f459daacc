// A horizontal scroll list that snaps the item nearest to its centre point into place: after
// it is enabled and after each drag (at the end of that frame) the content moves so that the
// item under horizontalCenterPoint sits centred there, and OnCenterItemChanged hears of a new
// centre item after a drag. Items are contentItemSize.x wide, laid out from the content's
// left edge; content narrower than one item gives index -1 (placed half an item to the right).
#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "platform/engine/Routine.h"
#include "platform/ui/ScrollView.h"

namespace Tamsel {

class AutoAlignScrollRect : public UI::ScrollView {
public:
    float horizontalCenterPoint = 0;
    glm::vec2 contentItemSize{100, 100};  // only the width is used
    int curCenterItemIdx = 0;
    std::function<void(int oldIdx, int newIdx)> OnCenterItemChanged;

    // The children of the content that are themselves active.
    int contentCount() const;

    // Snaps to the item at once, without telling OnCenterItemChanged.
    void Align(int contentItemIdx);
    // Starts the snap at the end of this frame; with the check, a changed index is told.
    void Refresh(bool checkCenterItemChanged);

    void OnEndDrag(UI::PointerData& pointerData) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine RefreshPosition(bool checkCenterItemChanged);
    // The index clamped to the items the content holds (-1 for content narrower than one).
    int Clamp(int index) const;
    void PlaceAt(int index);
    bool CanMeasure() const;
};

}  // namespace Tamsel

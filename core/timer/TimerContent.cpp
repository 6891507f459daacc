/*
 * Lends pooled records to Timer and ticks those in the list; a record's Release comes back here
 * through its weak content pointer.
 */
#include "core/timer/TimerContent.h"

#include <algorithm>

namespace Tamsel::Common {

std::shared_ptr<TimerInternal> TimerContent::GetTimer() {
    if (!pool || !list) return nullptr;
    auto timer = pool->Get();
    timer->content = weak_from_this();
    list->push_back(timer);
    return timer;
}

void TimerContent::ReleaseTimer(const std::shared_ptr<TimerInternal>& timer) {
    if (!pool || !list) return;
    pool->Release(timer);
    if (auto it = std::find(list->begin(), list->end(), timer); it != list->end()) list->erase(it);
}

void TimerContent::Update() {
    // The list is tested at every step because a callback may call Destroy, which frees it
    // mid-loop.
    for (size_t i = 0; list && i < list->size(); ++i) {
        const auto timer = (*list)[i];  // kept alive while its callback runs
        timer->Tick();
    }
}

void TimerContent::Destroy() {
    pool.reset();
    list.reset();
}

}  // namespace Tamsel::Common

// The gestures that the click and long-press triggers recognise.
#pragma once

namespace Tamsel {

enum class EventTriggerType_Custom {
    ShortClick = 0,
    NoDragClick = 1,
    NoDragShortClick = 2,
    LongPressBegin = 3,
    LongPressEnd = 4
};

}  // namespace Tamsel

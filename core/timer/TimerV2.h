// A timer that runs its action after a delay and then at an interval, loopCount times (-1:
// without end), on game or real time. It is driven by CoroutineHelper's per-frame list, looks
// at its clock once per frame, runs at most once per frame and never catches up.
//
//   auto poll = TimerV2::Create(0, Action(this, &Channel::Poll, "Poll"), -1, 0.1f)->Start();
//
// A started timer keeps itself alive through the per-frame list until it stops.
#pragma once

#include <memory>

#include "platform/delegate/Delegate.h"

namespace Tamsel::Common {

class TimerV2 : public std::enable_shared_from_this<TimerV2> {
public:
    enum class Status : int { Idle = 0, Wait2Start = 1, Acting = 2, Over = 3 };

    static std::shared_ptr<TimerV2> Create(float _delayTime, Action _action, int _loopCount = 1, float _interval = 0,
                                           bool _dependRealTime = false);

    // In every state: waits for the delay from now; in the per-frame list exactly once.
    std::shared_ptr<TimerV2> Start();
    // In every state: Over, out of the per-frame list.
    std::shared_ptr<TimerV2> Stop();
    // Only when Idle or Over (else refused with a warning): Idle with the counts restored.
    std::shared_ptr<TimerV2> Reset();
    std::shared_ptr<TimerV2> Reset(float _delayTime);
    std::shared_ptr<TimerV2> Reset(float _delayTime, Action _action, int _loopCount = 1, float _interval = 0,
                                   bool _dependRealTime = false);

    Status State() const { return state; }

private:
    TimerV2(float delay, Action act, int loops, float gap, bool realTime);
    float Now() const;
    bool RefuseReset() const;
    void Update();
    void Act();
    Action FrameStep();
    void LeaveFrameList();

    Status state = Status::Idle;
    float delayTime;
    Action action;
    int loopCount;
    float interval;
    bool dependRealTime;
    float startTime = 0;
    int leftLoopCount;
    float lastActTime = 0;
};

}  // namespace Tamsel::Common

/*
 * Start stamps the clock and puts a step into CoroutineHelper's per-frame list; each step calls
 * Update, which goes from Wait2Start to Acting after the delay and to Over once the runs are used
 * up. Reset restores the counts but does not start the timer.
 */
#include "core/timer/TimerV2.h"

#include "core/log/UnityLogHelper.h"
#include "core/singleton/CoroutineHelper.h"
#include "core/timer/TimeType.h"

namespace Tamsel::Common {

std::shared_ptr<TimerV2> TimerV2::Create(float _delayTime, Action _action, int _loopCount, float _interval,
                                         bool _dependRealTime) {
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<TimerV2>(new TimerV2(_delayTime, std::move(_action), _loopCount, _interval, _dependRealTime));
}

TimerV2::TimerV2(float delay, Action act, int loops, float gap, bool realTime)
    : delayTime(delay), action(std::move(act)), loopCount(loops), interval(gap), dependRealTime(realTime),
      leftLoopCount(loops) {}

float TimerV2::Now() const { return ReadClock(dependRealTime ? TimeType::RealTime : TimeType::GameTime); }

Action TimerV2::FrameStep() {
    // One lambda type for every copy, so the step added by Start equals the one removed.
    return Action([self = shared_from_this()] { self->Update(); }, this, "TimerV2.Update");
}

void TimerV2::LeaveFrameList() {
    if (CoroutineHelper::Exist()) CoroutineHelper::Instance()->RemoveOnUpdate(FrameStep());
}

// Leaves leftLoopCount as it is: a finite timer that has used up its runs and is started again
// without Reset runs once more, then ends.
std::shared_ptr<TimerV2> TimerV2::Start() {
    state = Status::Wait2Start;
    startTime = Now();
    auto helper = CoroutineHelper::Instance();
    const auto step = FrameStep();
    // Removing first keeps a restarted timer from being stepped twice a frame.
    helper->RemoveOnUpdate(step);
    helper->AddOnUpdate(step);
    return shared_from_this();
}

std::shared_ptr<TimerV2> TimerV2::Stop() {
    state = Status::Over;
    LeaveFrameList();
    return shared_from_this();
}

bool TimerV2::RefuseReset() const {
    if (state != Status::Wait2Start && state != Status::Acting) return false;
    UnityLogHelper::Warn("当前定时器处于执行状态，无法重置，请先执行Stop！");
    return true;
}

std::shared_ptr<TimerV2> TimerV2::Reset() {
    if (RefuseReset()) return shared_from_this();
    state = Status::Idle;
    lastActTime = 0;
    startTime = 0;
    leftLoopCount = loopCount;
    return shared_from_this();
}

std::shared_ptr<TimerV2> TimerV2::Reset(float _delayTime) {
    if (RefuseReset()) return shared_from_this();
    delayTime = _delayTime;
    // The state has not changed since the check above, so this second check passes too.
    return Reset();
}

std::shared_ptr<TimerV2> TimerV2::Reset(float _delayTime, Action _action, int _loopCount, float _interval,
                                        bool _dependRealTime) {
    if (RefuseReset()) return shared_from_this();
    delayTime = _delayTime;
    action = std::move(_action);
    loopCount = _loopCount;
    interval = _interval;
    dependRealTime = _dependRealTime;
    return Reset();
}

void TimerV2::Update() {
    const float now = Now();
    if (state == Status::Wait2Start) {
        if (now >= startTime + delayTime) {
            state = Status::Acting;
            Act();  // the first run does not look at the count
        }
        // Completion is checked from the next frame on, so a timer with loopCount 1 is still
        // Acting, and refuses Reset, until then.
        return;
    }
    if (state != Status::Acting) return;
    // With delay 1, interval 0.5 and loopCount 3, the runs come at about 1, 1.5 and 2 seconds,
    // leaving 2, 1 and 0; the third run and the change to Over share a frame.
    if (now >= lastActTime + interval && (loopCount == -1 || leftLoopCount > 0)) Act();
    if (loopCount != -1 && leftLoopCount <= 0) {
        state = Status::Over;
        LeaveFrameList();
    }
}

void TimerV2::Act() {
    // Taken from the actual time, not the planned one, so a late frame pushes back the runs after
    // it.
    lastActTime = Now();
    --leftLoopCount;
    // A copy: the action may stop and reset this timer with another action.
    const Action run = action;
    if (run) run();
}

}  // namespace Tamsel::Common

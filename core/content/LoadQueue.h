// Runs loads of one kind one after another, in the order they were asked for. An address
// that is already waiting or loading is loaded once: the later caller's callback joins the
// waiting one, and every callback gets the result. A load that fails, or a load function
// that throws, ends that load and the queue goes on with the next.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/content/LoadHandle.h"
#include "core/log/UnityLogHelper.h"
#include "core/singleton/CoroutineHelper.h"

namespace Tamsel::Common {

template <class T>
class LoadQueue {
public:
    using Result = typename LoadResult<T>::type;
    using Callback = std::function<void(Result)>;
    using LoadFunc = std::function<std::shared_ptr<LoadHandle<T>>(const std::string& path, Callback callback)>;

    struct Data {
        std::string path;
        std::vector<Callback> callbacks;
    };

    explicit LoadQueue(LoadFunc loadFunc) : state_(std::make_shared<State>()) { state_->loadFunc = std::move(loadFunc); }

    void Enqueue(const std::string& path, Callback callback) {
        auto& state = *state_;
        if (auto it = state.map.find(path); it != state.map.end()) {
            if (callback) it->second->callbacks.push_back(std::move(callback));
            return;
        }
        auto data = std::make_shared<Data>();
        data->path = path;
        if (callback) data->callbacks.push_back(std::move(callback));
        state.map[path] = data;
        state.queue.push_back(data);
        // A run whose routine was stopped from outside (its host went away) is started again.
        if (!state.isLoading || !state.routine.running()) {
            state.isLoading = true;
            Load();
        }
    }

    // Runs the queue on the routine host; the first load starts before this returns.
    void Load() { state_->routine = CoroutineHelper::Instance()->StartCoroutine(Run(state_)); }

    bool isLoading() const { return state_->isLoading; }
    size_t waitingCount() const { return state_->map.size(); }

private:
    struct State {
        bool isLoading = false;
        std::deque<std::shared_ptr<Data>> queue;
        std::map<std::string, std::shared_ptr<Data>> map;
        LoadFunc loadFunc;
        Engine::RoutineHandle routine;
    };

    static void Forget(State& state, const std::shared_ptr<Data>& data) {
        if (auto it = state.map.find(data->path); it != state.map.end() && it->second == data) state.map.erase(it);
    }

    static Engine::Routine Run(std::shared_ptr<State> state) {
        while (!state->queue.empty()) {
            auto data = state->queue.front();
            state->queue.pop_front();
            std::weak_ptr<State> weak = state;
            // Delivers to every caller that asked for the address until now; a later one loads anew.
            Callback deliver = [weak, data](Result result) {
                if (auto s = weak.lock()) Forget(*s, data);
                for (auto& callback : data->callbacks) callback(result);
            };
            std::shared_ptr<LoadHandle<T>> handle;
            try {
                handle = state->loadFunc(data->path, std::move(deliver));
            } catch (const std::exception& e) {
                UnityLogHelper::Error("LoadQueue: loading " + data->path + " failed: " + e.what());
            }
            if (handle) co_await Engine::WaitFor(handle->Task());
            Forget(*state, data);
        }
        state->isLoading = false;
    }

    std::shared_ptr<State> state_;
};

}  // namespace Tamsel::Common

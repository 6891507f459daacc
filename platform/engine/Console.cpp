#include "platform/engine/Console.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Tamsel::Engine {
namespace {

struct Subscriber {
    int id;
    LogMessageHandler handler;
};

void DefaultSink(LogType type, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
}

struct ConsoleState {
    // Lines may come from any thread: the state is read and changed under this lock, and the
    // sink runs under it too, one line at a time (re-entrant, so a sink may log).
    std::recursive_mutex lock;
    std::vector<Subscriber> subscribers;
    int nextId = 1;
    ConsoleSink sink = DefaultSink;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "log";
        case LogType::Exception: return "exception";
    }
    return "log";
}

void Console::Log(std::string_view text) { Write(LogType::Log, text, {}); }
void Console::LogWarning(std::string_view text) { Write(LogType::Warning, text, {}); }
void Console::LogError(std::string_view text) { Write(LogType::Error, text, {}); }
void Console::LogException(std::string_view text, std::string_view stackTrace) {
    Write(LogType::Exception, text, stackTrace);
}

int Console::Subscribe(LogMessageHandler handler) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.subscribers.push_back({state.nextId, std::move(handler)});
    return state.nextId++;
}

void Console::Unsubscribe(int id) {
    std::lock_guard guard(State().lock);
    std::erase_if(State().subscribers, [id](const Subscriber& s) { return s.id == id; });
}

ConsoleSink Console::SetSink(ConsoleSink sink) {
    std::lock_guard guard(State().lock);
    auto previous = std::move(State().sink);
    State().sink = sink ? std::move(sink) : ConsoleSink(DefaultSink);
    return previous;
}

void Console::Reset() {
    std::lock_guard guard(State().lock);
    State().subscribers.clear();
    State().sink = DefaultSink;
}

void Console::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    const std::string line(text);
    std::vector<Subscriber> subscribers;
    {
        std::lock_guard guard(State().lock);
        State().sink(type, stackTrace.empty() ? line : line + "\n" + std::string(stackTrace));
        // Handlers may subscribe or unsubscribe while being notified: walk a copy, unlocked,
        // so a handler may wait for another thread that logs.
        subscribers = State().subscribers;
    }
    const std::string stack(stackTrace);
    for (const auto& s : subscribers) s.handler(line, stack, type);
}

}  // namespace Tamsel::Engine

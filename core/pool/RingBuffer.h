// A fixed-capacity first-in first-out queue that refuses new items when full.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Console.h"

namespace Tamsel::Common {

template <class T>
class RingBuffer {
public:
    // A capacity below 1 is refused: the buffer gets no slots and refuses every item.
    explicit RingBuffer(int capecity) : _capecity(capecity < 1 ? 0 : capecity), _buffer(static_cast<size_t>(_capecity)) {
        if (capecity < 1) {
            Tamsel::Engine::Console::LogError("RingBuffer:capecity must be at least 1, got " + std::to_string(capecity));
        }
    }

    bool PushBack(const T& t) {
        if (Full()) {
            Tamsel::Engine::Console::LogWarning("RingBuffer:RingBuffer Is Full !!!");
            return false;
        }
        const bool wasEmpty = Empty();
        _tail = (_tail + 1) % _capecity;
        _buffer[static_cast<size_t>(_tail)] = t;
        if (wasEmpty) _head = _tail;
        return true;
    }
    // The oldest item, its slot reset; T's default when empty.
    T PopFront() {
        if (Empty()) return T{};
        T item = std::move(_buffer[static_cast<size_t>(_head)]);
        _buffer[static_cast<size_t>(_head)] = T{};
        if (_head == _tail) {
            _head = _tail = -1;
        } else {
            _head = (_head + 1) % _capecity;
        }
        return item;
    }
    T GetAt(int index) const {
        if (index < 0 || index >= Size()) return T{};
        return _buffer[static_cast<size_t>((_head + index) % _capecity)];
    }
    int Size() const {
        if (Empty()) return 0;
        return _tail - _head + 1 + (_tail < _head ? _capecity : 0);
    }
    bool Full() const { return _capecity == 0 || (!Empty() && _head == (_tail + 1) % _capecity); }
    bool Empty() const { return _head == -1; }
    void Clear() {
        while (!Empty()) PopFront();
    }
    int Capacity() const { return _capecity; }

private:
    int _head = -1;
    int _tail = -1;
    int _capecity;
    std::vector<T> _buffer;
};

}  // namespace Tamsel::Common

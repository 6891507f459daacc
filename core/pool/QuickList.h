// A list with a logical size over backing slots that are never given back, for per-frame
// scratch lists: once the slots have grown, PopAll and Add reuse them without allocating.
// Popped items stay in their slots until overwritten.
#pragma once

#include <vector>

namespace Tamsel::Common {

template <class T>
class QuickList {
public:
    void Add(const T& t) {
        if (_size < static_cast<int>(_list.size())) {
            _list[static_cast<size_t>(_size)] = t;
        } else {
            _list.push_back(t);
        }
        ++_size;
    }
    // The last item, or T's default when empty; its slot keeps it.
    T PopBack() {
        if (_size <= 0) return T{};
        --_size;
        return _list[static_cast<size_t>(_size)];
    }
    void PopAll() { _size = 0; }
    T GetAt(int index) const { return index < 0 || index >= _size ? T{} : _list[static_cast<size_t>(index)]; }
    T operator[](int index) const { return GetAt(index); }
    // Moves the last item into the hole: constant time, order not kept.
    void RemoveAt(int index) {
        if (index < 0 || index >= _size) return;
        --_size;
        _list[static_cast<size_t>(index)] = _list[static_cast<size_t>(_size)];
    }
    void Clear() {
        _list.clear();
        _size = 0;
    }
    int Size() const { return _size; }
    int Capacity() const { return static_cast<int>(_list.size()); }
    bool Empty() const { return _size <= 0; }

private:
    int _size = 0;
    std::vector<T> _list;
};

}  // namespace Tamsel::Common

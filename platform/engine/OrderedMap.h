// A map that keeps its keys in insertion order, as the content's dictionaries do: walking it
// or writing it out gives the entries in the order they were added. Removing an entry keeps
// the order of the others.
#pragma once

#include <map>
#include <utility>
#include <vector>

namespace Tamsel::Engine {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) Add(e.first, e.second);
    }

    // Adds a new key; false (map unchanged) when the key is present already.
    bool Add(const K& key, V value) {
        if (index_.count(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // The value of a key, added with its default when missing.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        Add(key, V{});
        return entries_.back().second;
    }
    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool TryGetValue(const K& key, V& out) const {
        const V* found = Find(key);
        if (found) out = *found;
        return found != nullptr;
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const size_t at = it->second;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        index_.erase(it);
        for (auto& [k, i] : index_) {
            if (i > at) --i;
        }
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const auto& e : entries_) keys.push_back(e.first);
        return keys;
    }
    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<value_type> entries_;
    std::map<K, size_t> index_;
};

}  // namespace Tamsel::Engine

// A map that keeps its entries in the order they were added, as the tables' dictionaries
// hand them out; lookups by key are hash reads.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

namespace Tamsel {

template <class K, class V>
class OrderedMap {
public:
    // False, and nothing changed, when the key is there already.
    bool Add(K key, V value) {
        if (index_.count(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    const V* Find(const K& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(const K& key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<std::pair<K, V>> entries_;
    std::unordered_map<K, size_t> index_;
};

}  // namespace Tamsel

// A value or the reason there is none, for operations whose failure the caller handles
// (a duplicate key in a conversion, a lookup that cannot be answered).
#pragma once

#include <string>
#include <utility>

namespace Tamsel::Engine {

template <class T>
struct Result {
    T value{};
    std::string error;  // empty on success

    static Result Ok(T v) { return {std::move(v), {}}; }
    static Result Fail(std::string why) { return {T{}, std::move(why)}; }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace Tamsel::Engine

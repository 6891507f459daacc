// A class named at run time, as a gateway call names the class of the response it expects.
// It may be none, or a class that is not a record at all: the call is still made, and the
// reply then cannot be read into it.
//
//   RecordClass::Of<LiveRoom>()      a record class
//   RecordClass::Named("LiveRoom")   the same, by its protocol name
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/tars/TarsStruct.h"

namespace Tamsel {

class RecordClass {
public:
    using Factory = std::shared_ptr<tamsel::TarsStruct> (*)();

    // None.
    RecordClass() = default;

    // Any C++ type; a record class when it derives from the record base and can be made
    // without arguments.
    template <class T>
    static RecordClass Of() {
        RecordClass out;
        out.type_ = &typeid(T);
        if constexpr (std::is_base_of_v<tamsel::TarsStruct, T> && std::is_default_constructible_v<T>) {
            out.create_ = [] { return std::static_pointer_cast<tamsel::TarsStruct>(std::make_shared<T>()); };
        }
        return out;
    }
    // A protocol record, or HttpEmptyTars, by name; none for any other name.
    static RecordClass Named(std::string_view name);

    bool IsNone() const { return type_ == nullptr; }
    bool IsRecord() const { return create_ != nullptr; }
    // A new record with its starting values; null unless IsRecord().
    std::shared_ptr<tamsel::TarsStruct> Create() const { return create_ ? create_() : nullptr; }
    // The full class name ("tamsel::LiveRoom"); empty for none.
    std::string FullName() const;
    template <class T>
    bool Is() const {
        return type_ != nullptr && *type_ == typeid(T);
    }
    bool operator==(const RecordClass& other) const {
        return type_ == other.type_ || (type_ && other.type_ && *type_ == *other.type_);
    }

private:
    const std::type_info* type_ = nullptr;
    Factory create_ = nullptr;
};

}  // namespace Tamsel

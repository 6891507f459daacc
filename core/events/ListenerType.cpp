/*
 * Names a listener type from its parameter list and checks, position by position, whether another
 * list's arguments fit.
 */
#include "core/events/ListenerType.h"

namespace Tamsel::Common {

ListenerType::ListenerType(std::vector<const TypeDescriptor*> parameters)
    : parameters_(std::move(parameters)), name_("Action") {
    for (size_t i = 0; i < parameters_.size(); ++i) name_ += (i == 0 ? "<" : ",") + parameters_[i]->name();
    if (!parameters_.empty()) name_ += ">";
}

bool ListenerType::Accepts(const ListenerType& call) const {
    if (IsExactly(call)) return true;
    if (call.parameters_.size() != parameters_.size()) return false;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        // Direction matters: a listener of a base type takes a derived argument, never the
        // reverse.
        if (!call.parameters_[i]->IsAssignableTo(*parameters_[i])) return false;
    }
    return true;
}

}  // namespace Tamsel::Common

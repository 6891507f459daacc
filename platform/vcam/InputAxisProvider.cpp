/*
 * Turns an axis index into one of three input names and reads that name from InputAxisSource.
 */
#include "platform/vcam/InputAxisProvider.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/vcam/InputAxisSource.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, InputAxisProvider& c) {
    r.Read("xAxis", c.xAxis);
    r.Read("yAxis", c.yAxis);
    r.Read("zAxis", c.zAxis);
}

namespace {
const Catalog::RegisterComponent<InputAxisProvider> kProvider{"InputAxisProvider"};
}  // namespace

InputAxisProvider::~InputAxisProvider() = default;

float InputAxisProvider::GetAxisValue(int axis) const {
    const std::string* name = axis == 0 ? &xAxis : axis == 1 ? &yAxis : axis == 2 ? &zAxis : nullptr;
    // The name is read at each call, so a changed field counts from the next read, and so does a
    // change of source.
    return name && !name->empty() ? InputAxisSource::GetInputAxis(*name) : 0.0f;
}

}  // namespace Tamsel::Vcam

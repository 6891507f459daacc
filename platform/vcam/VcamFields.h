// How the virtual cameras' settings read from content (templates and scenes).
#pragma once

#include "platform/catalog/SerialisedFields.h"
#include "platform/vcam/CameraState.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, LensSettings& l);
// The fields every virtual camera has: priority, follow, lookAt.
void ReadBaseFields(Catalog::FieldReader& r, VirtualCameraBase& c);

}  // namespace Tamsel::Vcam

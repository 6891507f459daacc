/*
 * Gives the base class of camera stages its out-of-line destructor.
 */
#include "platform/vcam/CameraStage.h"

namespace Tamsel::Vcam {

CameraStage::~CameraStage() = default;

}  // namespace Tamsel::Vcam

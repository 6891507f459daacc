// The development components the scripts reach: FashionTest (its three callbacks, read and
// written, and Init), as an extension of the script host's registrations. The development
// launcher registers it; registering again changes nothing.
#pragma once

namespace Tamsel::HotScripts {

void RegisterDevtoolsBindings();

}  // namespace Tamsel::HotScripts

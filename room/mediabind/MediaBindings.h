// Registers the room's capture, overlay and sound bindings with the script host. The library
// registers them itself when it is linked whole (the host, the tool); a test calls Register.
#pragma once

namespace Tamsel::MediaBind {

void Register();

}  // namespace Tamsel::MediaBind

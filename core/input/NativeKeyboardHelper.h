// The on-screen keyboard. The module has no query for its height, so it answers 0.
#pragma once

namespace Tamsel::Common {

class NativeKeyboardHelper {
public:
    static int GetKeyboardScreenHeight() { return 0; }
};

}  // namespace Tamsel::Common

// Loopback ports for tests that need a connection to fail.
#pragma once

namespace Tamsel::Testing {

// A loopback port that nothing listens on: bound, noted and closed again.
int ClosedLoopbackPort();

}  // namespace Tamsel::Testing

// The states of a store connection, numbered and named as the data-provider layer does.
#pragma once

namespace Tamsel {

enum class ConnectionState : int { Closed = 0, Open = 1, Connecting = 2, Executing = 4, Fetching = 8, Broken = 16 };

const char* ConnectionStateName(ConnectionState state);

}  // namespace Tamsel

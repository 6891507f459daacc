// Limits of the web layer: every bound that a slow, silent or flooding server could otherwise
// stretch. They apply to every request; a request may set its own time-out and body cap.
//
//   Web::WebLimits limits;
//   limits.stallTimeoutSeconds = 10;  // give up sooner on a server that stops sending
//   Web::WebClient::Instance().SetLimits(limits);
#pragma once

#include <cstdint>

namespace Tamsel::Web {

struct WebLimits {
    // Seconds a request may take in all when it sets no time-out of its own (5 minutes).
    // Blocks a request that never ends: a server that trickles its answer keeps a transfer,
    // and whatever waits for it, alive for ever.
    double defaultTimeoutSeconds = 300;

    // Seconds a transfer may go without moving a byte either way before it fails (opening the
    // connection included). Blocks a server that accepts a request and then falls silent:
    // it fails here long before the total time-out would end it.
    double stallTimeoutSeconds = 30;

    // Most bytes a response body may hold when the request sets no cap of its own (64 MiB).
    // Blocks memory exhaustion: a body is held in memory whole, so a server that streams
    // without end would otherwise be read to the end. A body that announces more fails at
    // once; one that passes the cap while arriving is stopped there. A bundle download is
    // capped at the size its catalog declares.
    int64_t maxResponseBytes = int64_t{64} << 20;
};

}  // namespace Tamsel::Web

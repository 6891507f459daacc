/*
 * Keeps one process-wide host query and falls back to fixed answers while none is installed.
 */
#include "shell/config/HostEnvironmentSeam.h"

namespace Tamsel {
namespace {
HostEnvironmentSeam::Query& Installed() {
    static HostEnvironmentSeam::Query query;
    return query;
}
}  // namespace

void HostEnvironmentSeam::Set(Query query) { Installed() = std::move(query); }

// The query runs at each call and nothing is cached, so answers may change.
HostEnvironmentAnswers HostEnvironmentSeam::Ask() { return Installed() ? Installed()() : NoHostAnswers(); }

HostEnvironmentAnswers HostEnvironmentSeam::NoHostAnswers() {
    return {"NeiCe", true, "EN", {"CN", "TC", "EN", "VN", "ID"}};
}

}  // namespace Tamsel

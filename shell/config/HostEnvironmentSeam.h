// Where the channel configuration gets the host environment's four answers (channel, test
// flag, language, supported languages). The host bridge installs its CallNativeEnvChannel
// here; until then, and whenever nothing is installed, the answers are the ones the host
// environment gives without a host object.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tamsel {

struct HostEnvironmentAnswers {
    std::string channel;
    bool isTest = false;
    std::string lang;                         // a language name: CN, TC, EN, ID, VN or digits
    std::vector<std::string> supportedLangs;  // names as above, in the host's order
};

class HostEnvironmentSeam {
public:
    using Query = std::function<HostEnvironmentAnswers()>;

    // Installs the query (empty: back to the answers without a host).
    static void Set(Query query);
    // The installed query's answers; exceptions it raises reach the caller.
    static HostEnvironmentAnswers Ask();
    // "NeiCe", test environment, "EN", and "CN", "TC", "EN", "VN", "ID".
    static HostEnvironmentAnswers NoHostAnswers();
};

}  // namespace Tamsel

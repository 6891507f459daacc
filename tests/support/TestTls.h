// A throw-away certificate for loopback HTTPS servers, made when a test starts: a
// self-signed certificate for 127.0.0.1 that doubles as the CA file clients trust.
#pragma once

#include <string>

namespace Tamsel::Testing {

struct TestCertificate {
    std::string certFile;  // PEM certificate, also the CA file
    std::string keyFile;   // PEM private key
};

// Writes a fresh key and certificate into `folder` (made when missing).
TestCertificate MakeTestCertificate(const std::string& folder);

}  // namespace Tamsel::Testing

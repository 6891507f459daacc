// Fetches a small text (a catalog, a hash file) from a remote or local address. A local
// read happens on the first poll, so both kinds complete on a later frame.
#pragma once

#include <memory>
#include <string>

namespace Tamsel::Web {
class WebRequest;
}

namespace Tamsel::Catalog {

class TextFetch {
public:
    static std::shared_ptr<TextFetch> Start(std::string address, double timeoutSeconds);
    // True once ended; then ok() tells how.
    bool Poll();
    bool ok() const { return ok_; }
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    std::shared_ptr<Web::WebRequest> request_;
    bool done_ = false;
    bool ok_ = false;
    std::string text_;
    std::string error_;
};

}  // namespace Tamsel::Catalog

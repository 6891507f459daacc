/*
 * Supplies two loads behind one interface: one reads its state live from a web request, the other
 * holds its outcome from construction and so is done at once. Since keepWaiting is the negation of
 * isDone, a routine can wait on either kind alike, then check error before using the bytes.
 */
#include "room/media/AddressLoad.h"

#include "platform/web/WebRequest.h"

namespace Tamsel {

namespace {

class WebLoad : public AddressLoad {
public:
    explicit WebLoad(const std::string& address) : request_(Web::WebRequest::Get(address)) { request_->Send(); }
    bool isDone() const override { return request_->isDone(); }
    std::string error() const override {
        // Also empty while the request is running, so an empty text means success only once isDone
        // is true.
        if (!isDone() || request_->result() == Web::WebResult::Success) return {};
        // A failure that brings no text takes the result's name, since an empty error would read
        // as success.
        return request_->error().empty() ? Web::WebResultName(request_->result()) : request_->error();
    }
    std::vector<uint8_t> bytes() const override { return {request_->text().begin(), request_->text().end()}; }

private:
    std::shared_ptr<Web::WebRequest> request_;
};

class FinishedLoad : public AddressLoad {
public:
    FinishedLoad(std::vector<uint8_t> bytes, std::string error) : bytes_(std::move(bytes)), error_(std::move(error)) {}
    bool isDone() const override { return true; }
    std::string error() const override { return error_; }
    std::vector<uint8_t> bytes() const override { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::string error_;
};

}  // namespace

std::shared_ptr<AddressLoad> AddressLoad::FromWeb(const std::string& address) {
    return std::make_shared<WebLoad>(address);
}

std::shared_ptr<AddressLoad> AddressLoad::Finished(std::vector<uint8_t> bytes, std::string error) {
    return std::make_shared<FinishedLoad>(std::move(bytes), std::move(error));
}

}  // namespace Tamsel

/*
 * Start sends a remote request at once but leaves a local address untouched; Poll then finishes
 * either kind and stores its text or error.
 */
#include "platform/catalog/TextFetch.h"

#include "platform/catalog/ContentPath.h"
#include "platform/web/WebRequest.h"

namespace Tamsel::Catalog {

std::shared_ptr<TextFetch> TextFetch::Start(std::string address, double timeoutSeconds) {
    auto fetch = std::make_shared<TextFetch>();
    fetch->address_ = std::move(address);
    if (IsRemoteAddress(fetch->address_)) {
        fetch->request_ = Web::WebRequest::Get(fetch->address_);
        fetch->request_->set_timeout(timeoutSeconds);
        fetch->request_->Send();
    }
    return fetch;
}

bool TextFetch::Poll() {
    // Once ended, later polls return here, so a local file is read once and the released request
    // is not needed again.
    if (done_) return true;
    if (request_) {
        if (!request_->isDone()) return false;
        ok_ = request_->result() == Web::WebResult::Success;
        if (ok_) {
            text_ = request_->text();
        } else {
            error_ = request_->error();
        }
        request_.reset();
    } else {
        text_ = ReadWholeFile(LocalPath(address_), ok_);
        if (!ok_) error_ = "cannot read " + LocalPath(address_);
    }
    done_ = true;
    return true;
}

}  // namespace Tamsel::Catalog

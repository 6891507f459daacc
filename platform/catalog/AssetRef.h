// A reference from one asset to another by content address, loaded through the content
// catalog when it is first used (and held from then on, released with the reference).
//
// In serialised fields it is the address text ("Assets/UI/icon.png"); null or "" is none.
#pragma once

#include <memory>
#include <string>

#include "platform/catalog/ContentCatalog.h"
#include "platform/catalog/SerialisedFields.h"

namespace Tamsel::Catalog {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    bool empty() const { return address_.empty(); }

    // The asset, loaded on first use (waiting for the load on the calling thread); none for
    // an empty reference or one no catalog can load.
    std::shared_ptr<T> Get() const {
        if (address_.empty()) return nullptr;
        if (!state_) state_ = std::make_shared<State>();
        if (!state_->tried) {
            state_->tried = true;
            LocationList found;
            auto& catalog = ContentCatalog::Instance();
            if (catalog.Locate(address_, ContentTypeName<T>::Get(), found)) {
                state_->operation = catalog.LoadAssetAsync<T>(found.front());
                state_->asset = state_->operation->WaitForCompletion();
            }
        }
        return state_->asset;
    }

private:
    struct State {
        bool tried = false;
        std::shared_ptr<T> asset;
        AsyncOperationHandle<std::shared_ptr<T>> operation;
        ~State() {
            if (operation) operation->Release();
        }
    };
    std::string address_;
    mutable std::shared_ptr<State> state_;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static bool Read(FieldReader&, const Json& node, const std::string&, AssetRef<T>& value, std::string& why) {
        if (node.is_null()) {
            value = AssetRef<T>();
            return true;
        }
        if (!node.is_string()) {
            why = "expected the address of an asset";
            return false;
        }
        value = AssetRef<T>(node.get<std::string>());
        return true;
    }
};

}  // namespace Tamsel::Catalog

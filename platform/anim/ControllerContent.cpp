/*
 * Loads the controller description first, then starts the loads of its models and binds once the
 * last of them has reported. One shared record carries the whole run: the completion callbacks
 * hold it by shared pointer, so it outlives the function that began it. Success and failure both
 * end in the same finishing step, which releases the operations and calls back.
 */
#include "platform/anim/ControllerContent.h"

#include <map>
#include <vector>

#include "platform/catalog/ContentCatalog.h"
#include "platform/model/ModelAsset.h"

namespace Tamsel::Engine {
namespace {

using Catalog::AsyncOperationBase;
using Catalog::AsyncOperationStatus;
using Catalog::ContentCatalog;

using Done = std::function<void(std::shared_ptr<AnimatorController>, const std::string&)>;

// One load in progress: the models that have arrived and the operations to give back.
struct Loading {
    AnimatorControllerDesc desc;
    std::vector<std::string> addresses;
    std::map<std::string, std::shared_ptr<const Model::ModelAsset>> models;
    std::vector<Catalog::OperationPtr> operations;
    size_t waiting = 0;
    std::string error;
    Done done;

    // Binding runs before the release, while the operations are still held. It is skipped when a
    // load has failed, and then done gets a null controller with that load's error. An address
    // absent from models gives Bind a null pointer, since the map's operator[] inserts one.
    void Finish() {
        std::shared_ptr<AnimatorController> controller;
        if (error.empty()) {
            controller = AnimatorController::Bind(
                desc, [this](const std::string& address) { return models[address]; }, error);
        }
        for (auto& operation : operations) ContentCatalog::Instance().Release(operation);
        operations.clear();
        done(controller, error);
    }
};

// The first location of the address; none (the load then fails with the catalog's
// invalid-key error) when no catalog holds it.
Catalog::LocationPtr Locate(const std::string& address, const std::string& type) {
    Catalog::LocationList found;
    ContentCatalog::Instance().Locate(address, type, found);
    return found.empty() ? nullptr : found.front();
}

void LoadModels(const std::shared_ptr<Loading>& loading) {
    loading->addresses = loading->desc.ModelAddresses();
    // Set to the full count before any model load starts, so an early completion cannot bring it
    // to zero while others are still to be added: three models go 3, 2, 1, 0.
    loading->waiting = loading->addresses.size();
    // Without models no completion would ever trigger the finish.
    if (loading->waiting == 0) {
        loading->Finish();
        return;
    }
    for (const auto& address : loading->addresses) {
        auto operation =
            ContentCatalog::Instance().LoadAssetAsync<Model::ModelAsset>(Locate(address, Model::ModelAsset::kTypeName));
        loading->operations.push_back(operation);
        operation->AddCompleted([loading, address, operation](AsyncOperationBase& op) {
            if (op.Status() == AsyncOperationStatus::Succeeded) {
                loading->models[address] = operation->Result();
            } else if (loading->error.empty()) {
                // The first failure is the one kept; a failed model still counts down below, so
                // the run ends however many fail.
                loading->error = op.OperationException();
            }
            if (--loading->waiting == 0) loading->Finish();
        });
    }
}

}  // namespace

void LoadAnimatorControllerAsync(const std::string& address, Done done) {
    auto loading = std::make_shared<Loading>();
    loading->done = std::move(done);
    auto operation = ContentCatalog::Instance().LoadAssetAsync<AnimatorControllerAsset>(
        Locate(address, AnimatorControllerAsset::kTypeName));
    // Kept with the model operations so that Finish releases it too.
    loading->operations.push_back(operation);
    operation->AddCompleted([loading, operation](AsyncOperationBase& op) {
        if (op.Status() != AsyncOperationStatus::Succeeded) {
            loading->error = op.OperationException();
            loading->Finish();
            return;
        }
        loading->desc = operation->Result()->desc();
        LoadModels(loading);
    });
}

}  // namespace Tamsel::Engine

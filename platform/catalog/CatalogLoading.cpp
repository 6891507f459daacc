// Loading catalogs, checking them for updates and updating them.
#include <algorithm>

#include "platform/catalog/ContentCatalog.h"
#include "platform/catalog/ContentPath.h"
#include "platform/catalog/Sha256.h"
#include "platform/catalog/TextFetch.h"

namespace Tamsel::Catalog {
namespace {

// The cast is unchecked: T must be the result type the operation was created with. Each step below
// uses the same `Result` alias for both.
template <class T>
AsyncOperation<T>& As(AsyncOperationBase& op) {
    return static_cast<AsyncOperation<T>&>(op);
}

}  // namespace

AsyncOperationHandle<std::shared_ptr<ResourceLocator>> ContentCatalog::LoadContentCatalogAsync(const std::string& address) {
    using Result = std::shared_ptr<ResourceLocator>;
    auto operation = std::make_shared<AsyncOperation<Result>>(address);
    std::shared_ptr<TextFetch> fetch;
    // The step runs repeatedly, and `mutable` lets its captured `fetch` last from one run to the
    // next. The first run starts the download, and later ones poll it until it has ended.
    operation->SetStep([this, address, fetch](AsyncOperationBase& op) mutable {
        if (!fetch) fetch = TextFetch::Start(address, catalogTimeout_);
        if (!fetch->Poll()) return;
        if (!fetch->ok()) return op.Fail("Unable to load content catalog from " + address + ": " + fetch->error());
        CatalogData data;
        std::string error;
        if (!ParseCatalog(fetch->text(), data, error, catalogLimits_)) {
            return op.Fail("Refused content catalog " + address + ": " + error);
        }
        // The hash is taken from the exact bytes received, because update checks compare it with
        // the companion hash file. The locator is added only after parsing succeeds, so a refused
        // catalog registers nothing.
        auto locator = std::make_shared<ResourceLocator>(data, address, Sha256Hex(fetch->text()));
        AddResourceLocator(locator);
        // The result goes in before Succeed, so an operation that has succeeded already has its
        // value.
        As<Result>(op).SetResult(locator);
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

AsyncOperationHandle<std::vector<std::string>> ContentCatalog::CheckForCatalogUpdates() {
    using Result = std::vector<std::string>;
    auto operation = std::make_shared<AsyncOperation<Result>>("check catalogs");
    // Only catalogs that came from an address have a hash file to compare with.
    struct Check {
        std::shared_ptr<ResourceLocator> locator;
        std::shared_ptr<TextFetch> fetch;
    };
    auto checks = std::make_shared<std::vector<Check>>();
    bool started = false;
    operation->SetStep([this, checks, started](AsyncOperationBase& op) mutable {
        // A flag is needed because an empty list of checks is a valid state: without catalogs from
        // an address, the operation succeeds on its first step with an empty result. Otherwise all
        // downloads start together here.
        if (!started) {
            started = true;
            for (const auto& locator : locators_) {
                if (locator->catalogAddress().empty()) continue;
                checks->push_back({locator, TextFetch::Start(CatalogHashAddress(locator->catalogAddress()), catalogTimeout_)});
            }
        }
        bool ended = true;
        // Poll stands on the left of && so that every fetch is polled on each step, even after one
        // that is still running. The other way round, one slow fetch would hold up the polling of
        // those behind it.
        for (auto& check : *checks) ended = check.fetch->Poll() && ended;
        if (!ended) return;
        Result changed;
        for (const auto& check : *checks) {
            // One failed fetch fails the whole check; changes found in other catalogs are not
            // reported in part.
            if (!check.fetch->ok()) {
                return op.Fail("Unable to check catalog " + check.locator->LocatorId() + ": " + check.fetch->error());
            }
            if (!HashFileMatches(check.fetch->text(), check.locator->catalogHash()))
                changed.push_back(check.locator->LocatorId());
        }
        As<Result>(op).SetResult(std::move(changed));
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

AsyncOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>> ContentCatalog::UpdateCatalogs(
    const std::vector<std::string>& ids) {
    using Result = std::vector<std::shared_ptr<ResourceLocator>>;
    auto operation = std::make_shared<AsyncOperation<Result>>("update catalogs");
    struct Update {
        std::shared_ptr<ResourceLocator> locator;
        std::shared_ptr<TextFetch> catalog;
        std::shared_ptr<TextFetch> hash;
    };
    auto updates = std::make_shared<std::vector<Update>>();
    bool started = false;
    operation->SetStep([this, ids, updates, started](AsyncOperationBase& op) mutable {
        if (!started) {
            started = true;
            for (const auto& id : ids) {
                // A catalog without an address has nothing to download, so its id is treated like
                // an unknown one. Either fails the whole update before any locator has been
                // changed.
                auto it = std::find_if(locators_.begin(), locators_.end(),
                                       [&](const auto& l) { return l->LocatorId() == id && !l->catalogAddress().empty(); });
                if (it == locators_.end()) return op.Fail("Unable to update catalog " + id + ": no such catalog");
                const std::string& address = (*it)->catalogAddress();
                updates->push_back({*it, TextFetch::Start(address, catalogTimeout_),
                                    TextFetch::Start(CatalogHashAddress(address), catalogTimeout_)});
            }
        }
        bool ended = true;
        // `ended` comes last so that a running update does not keep the following ones from being
        // polled. Within one update, the hash fetch is polled once the catalog fetch has ended.
        for (auto& update : *updates) ended = update.catalog->Poll() && update.hash->Poll() && ended;
        if (!ended) return;
        // Everything is checked before anything changes: a bad catalog leaves all as they were.
        std::vector<CatalogData> parsed(updates->size());
        // `parsed[i]` belongs to `updates[i]`; the second loop relies on that pairing.
        for (size_t i = 0; i < updates->size(); ++i) {
            const auto& update = (*updates)[i];
            const std::string id = update.locator->LocatorId();
            if (!update.catalog->ok() || !update.hash->ok()) {
                // When both fetches failed, the catalog's error is the one reported.
                const auto& failed = update.catalog->ok() ? update.hash : update.catalog;
                return op.Fail("Unable to update catalog " + id + ": " + failed->error());
            }
            // The two files are fetched separately, so a catalog published between the requests
            // could pair an old file with a new hash. Such a pair is refused here.
            if (!HashFileMatches(update.hash->text(), Sha256Hex(update.catalog->text()))) {
                return op.Fail("Refused update of catalog " + id + ": it does not match its hash file");
            }
            std::string error;
            if (!ParseCatalog(update.catalog->text(), parsed[i], error, catalogLimits_)) {
                return op.Fail("Refused update of catalog " + id + ": " + error);
            }
        }
        Result updated;
        for (size_t i = 0; i < updates->size(); ++i) {
            auto& update = (*updates)[i];
            // The contents are replaced inside the existing locator object, so the pointers in
            // `locators_` and those returned here are the same as before the update.
            update.locator->Replace(parsed[i], Sha256Hex(update.catalog->text()));
            updated.push_back(update.locator);
        }
        As<Result>(op).SetResult(std::move(updated));
        op.Succeed();
    });
    OperationRunner::Instance().Run(operation);
    return operation;
}

}  // namespace Tamsel::Catalog

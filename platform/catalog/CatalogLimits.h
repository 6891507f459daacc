// Limits of the catalog reader: every bound that a hostile or careless catalog could otherwise
// stretch. A catalog past any of them is refused as a whole when it is read (loaded or
// updated), with an error naming the limit; nothing of it is registered.
//
//   CatalogLimits limits;
//   limits.maxEntries = 500000;  // a catalog with more assets than the default allows
//   ContentCatalog::Instance().set_catalogLimits(limits);
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tamsel::Catalog {

struct CatalogLimits {
    // Most bundles one catalog may list. Blocks memory and work in proportion to a catalog
    // that lists absurdly many bundles: each is a location, a download and a cache file.
    size_t maxBundles = 4096;

    // Most entries (assets) one catalog may list. Blocks memory in proportion to a catalog
    // of millions of tiny entries: each becomes a location held for as long as the catalog.
    size_t maxEntries = 200000;

    // Most bundle dependencies one catalog may need in all: for every bundle that holds
    // entries, each bundle it needs directly or through others, counted once per bundle and
    // summed over those bundles (each name written in a dependency list also counts once
    // while the catalog is read). Blocks the quadratic growth of dependency lists: in a chain
    // of n bundles, each needing the next and each holding an entry, the entries need
    // n*(n-1)/2 bundles in all, which a catalog of a few megabytes could push into gigabytes.
    size_t maxDependencies = 65536;

    // Largest size a bundle may declare, in bytes (1 GiB). Blocks download sizes that
    // overflow when added up, and a declared size that would let a download run unbounded:
    // a download is stopped as a failure as soon as it passes its declared size.
    int64_t maxBundleSize = int64_t{1} << 30;
};

// The limits that catalogs are read with unless the catalog is given its own.
inline constexpr CatalogLimits kDefaultCatalogLimits{};

}  // namespace Tamsel::Catalog

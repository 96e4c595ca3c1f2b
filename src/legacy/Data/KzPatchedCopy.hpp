#pragma once
// Patched data that fails its checks. Patches install into the content folder, which the
// file lookups search before the packaged data; a patched copy that raises a KzDataError is
// refused for the rest of the run, with one "[ERR]" line naming the file, the row and the
// field, and the load runs again on the packaged copy. A fault in a packaged file (or any
// other error) passes through: there is no good copy to go on with.
#include <string>
#include <utility>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/KzDataError.hpp"

// Runs load() until it succeeds or fails on a file that is not a patched copy. Each round
// refuses one more file, so it ends.
template <class Load>
auto kz_load_refusing_bad_patches(Load&& load) -> decltype(load()) {
    auto& files = engine::FileUtils::instance();
    for (;;) {
        try {
            return load();
        } catch (const KzDataError& e) {
            if (!files.isContentCopy(e.file())) throw;
            engine::log("[ERR] [KzPatchedCopy] " + std::string(e.what()) +
                        "; the patched copy is refused, the packaged one is used");
            files.refuseContentCopy(e.file());
        }
    }
}

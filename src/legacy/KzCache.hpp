#pragma once
// The pictures to throw out of memory before the next large scene loads. Windows mark
// the frame files and pictures they load with add_cache; the asynchronous picture
// loader registers every asset it loads with add_asset. The login, role, town and
// battle scenes call remove_all_unusecache when they start loading, so each starts
// from the pictures it loads itself.
//
// A sheet that is to go whole is marked twice: its frame file (frames only) and its
// picture (texture only).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class KzAssetDescriptor;

namespace KzCache {

// Adds the path to the release set; nothing for no path.
void add_cache(const std::optional<std::string>& path);
// The sweep: a marked path containing ".plist" has its sprite frames removed, any other
// its texture; then every loader asset has its frames and its texture removed. Both
// collections are emptied.
void remove_all_unusecache();
// Registers a loader asset under its frame-file path (a later one replaces it).
void add_asset(const std::shared_ptr<KzAssetDescriptor>& asset);
// Releases and forgets the asset registered under the path at once; else nothing.
void remove_asset(const std::string& path);

// The state, for tests and diagnostics.
const std::set<std::string>& release_set();
const std::map<std::string, std::shared_ptr<KzAssetDescriptor>>& loader_assets();

// The state at load: the release set holds the six login and loading pictures.
void init_module();

}  // namespace KzCache

#pragma once
// The model files by model id. A model file is the data module
// "legacy.Data.actions.action_<id>" (file "legacy/Data/actions/action_<id>.json" on the
// search paths, so a patched file in the content folder wins).
//
// get() loads a file on the first request and keeps the record until purge() (every scene
// change and the end of a login session); preload() reads the file again into the cache.
// Records are shared read-only: a record handed out stays valid after purge().
#include <map>
#include <memory>
#include <string>

#include "src/legacy/Data/actions/KzActionModel.hpp"

using KzActionModelPtr = std::shared_ptr<const KzActionModel>;

namespace KzActionModelMng {

// "legacy.Data.actions.action_<kind>".
std::string module_name(int kind);
// "legacy/Data/actions/action_<kind>.json".
std::string file_name(int kind);

// Reads and validates one model file without caching; throws KzDataError (a missing file
// names the file with an empty field).
KzActionModelPtr read(int kind);

// The cached record, loading it on first use; nullptr (and one "[ERR]" log line naming the
// file and the field) when the file is missing or refused. Nothing is cached then, so the
// next request tries the file again.
KzActionModelPtr get(int kind);
// Reads the file again into the cache, replacing what was there; a file that fails leaves
// the cache as it was and logs nothing. Answers whether it loaded.
bool preload(int kind);
// Forgets every cached record.
void purge();
bool is_cached(int kind);

}  // namespace KzActionModelMng

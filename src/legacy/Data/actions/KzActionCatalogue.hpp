#pragma once
// The model ids that have a model file (111), and the eager load list "legacy.Data.actions"
// ("legacy/Data/actions.json": the ids 1, 2, 3, 4, 7, 8, 9, 10, 90-156, 100001-100010,
// 100012-100017 and 999999). No boot step loads the eager list; requiring it loads every
// listed model file through the module registry, in list order, so later first uses take
// the kept records. Listed ids without a file (8, 9 and 10) are skipped with one log line
// each rather than failing the whole list.
#include <vector>

namespace KzActionCatalogue {

// Every model id with a file, ascending.
const std::vector<int>& model_ids();
bool has_model(int kind);

// The ids of the eager load list, in file order; throws KzDataError when the file is
// missing or malformed.
std::vector<int> eager_list();
// Requires every listed model that has a file; answers the ids loaded.
std::vector<int> load_eager_list();

}  // namespace KzActionCatalogue

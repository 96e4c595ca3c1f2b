#pragma once
// The field registry: the battle-mode class of each instance type. Mode classes file their
// maker under their class name when their module is built; a type whose class has no maker
// filed (or that has no class at all) answers nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KzBattleField;
class KzBattleScene;
struct KzBattleBundle;

namespace KzBattleFieldMng {

using Maker = std::function<std::shared_ptr<KzBattleField>(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)>;

// The class name of the instance type; nothing for SURVIEW, WORLD_BOSS and types outside 0 to 12.
std::optional<std::string> class_name(int64_t instance_type);
// The maker of the instance type's class; empty when none.
Maker get(int64_t instance_type);
void file_class(const std::string& name, Maker maker);
void remove_class(const std::string& name);

}  // namespace KzBattleFieldMng

#pragma once
// The set of scene picture paths (module "prop_resource"). Loaded and held by the scenes;
// nothing looks a path up in it.
#include <set>
#include <string>
#include <string_view>

struct KzPicList {
    std::set<std::string, std::less<>> paths;

    bool contains(std::string_view path) const { return paths.find(path) != paths.end(); }
};

const KzPicList& prop_pic_list();

#pragma once
// The names of the town cut-scene scripts (each a module "drama/<name>"). Part of the data
// set; no present module plays a town cut-scene.
#include <set>
#include <string>
#include <string_view>

struct KzDramaList {
    std::set<std::string, std::less<>> names;

    bool contains(std::string_view name) const { return names.find(name) != names.end(); }
};

const KzDramaList& g_drama_list();

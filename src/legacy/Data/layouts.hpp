#pragma once
// The battle HUD's layout records: module `layouts` loads the record modules it lists
// (layouts/layout_<symbol>) in order and keeps each root record under its symbol, for the
// layout manager to register. Every record's keys are checked for their types, and each
// class's required keys are present; a faulty record refuses the whole module.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class KzLayoutRecords {
public:
    // The root record registered under `symbol`, nullptr for an unknown symbol.
    const nlohmann::json* get(const std::string& symbol) const;
    // The symbols in load order.
    const std::vector<std::string>& symbols() const { return order_; }

    void add(const std::string& symbol, nlohmann::json root);

private:
    std::vector<std::string> order_;
    std::map<std::string, nlohmann::json> records_;
};

const KzLayoutRecords& layouts();

// Module `layout_custom_classes`: the battle classes that get a creator, with their bases.
struct KzLayoutCustomClass {
    std::string class_name;
    std::string base;
};
const std::vector<KzLayoutCustomClass>& layout_custom_classes();

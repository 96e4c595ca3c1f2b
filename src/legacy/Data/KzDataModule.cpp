#include "src/legacy/Data/KzDataModule.hpp"

#include "platform/engine/base/FileUtils.hpp"
#include "platform/native/Json.hpp"

std::string KzDataModule::module_name(std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (c == '/') c = '.';
    if (n.rfind("legacy.", 0) == 0) return n;
    if (n.rfind("Data.", 0) == 0) return "legacy." + n;
    return "legacy.Data." + n;
}

std::string KzDataModule::file_of(std::string_view name) {
    std::string path = module_name(name);
    for (char& c : path)
        if (c == '.') c = '/';
    return path + ".json";
}

nlohmann::json KzDataModule::load(std::string_view name) {
    const std::string file = file_of(name);
    auto text = engine::FileUtils::instance().readText(file);
    if (!text) throw KzDataError(file, "", "data module not found");
    return parse(file, *text);
}

nlohmann::json KzDataModule::parse(const std::string& file, const std::string& text) {
    // The reader's error of a syntax fault names its line and column.
    korin::JsonResult doc = korin::Json::parse(text);
    if (!doc) throw KzDataError(file, "", "not valid JSON: " + doc.error);
    return std::move(*doc.value);
}

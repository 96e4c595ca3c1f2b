/*
 * Finds a data module by name and parses its JSON text. module_name() brings the accepted
 * spellings to one dotted form and file_of() turns that into a path. load() returns a document of
 * the caller's own, while read() returns a shared read-only tree; both raise KzDataError with the
 * file's path when the text is missing.
 */
#include "src/legacy/Data/KzDataModule.hpp"

#include "platform/engine/base/FileUtils.hpp"
#include "platform/native/Json.hpp"
#include "platform/native/JsonTree.hpp"

std::string KzDataModule::module_name(std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (c == '/') c = '.';
    // Tests the start of the name only. "Data/Foo" becomes "legacy.Data.Foo", "Foo/Bar" becomes
    // "legacy.Data.Foo.Bar", and a name already starting with "legacy." is kept.
    if (n.rfind("legacy.", 0) == 0) return n;
    if (n.rfind("Data.", 0) == 0) return "legacy." + n;
    return "legacy.Data." + n;
}

std::string KzDataModule::file_of(std::string_view name) {
    std::string path = module_name(name);
    for (char& c : path)
        if (c == '.') c = '/';
    // Added after the dots became slashes, or its own dot would be replaced too. Names are
    // therefore given without the extension.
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

std::shared_ptr<const korin::JsonTree> KzDataModule::read(std::string_view name) {
    const std::string file = file_of(name);
    auto text = engine::FileUtils::instance().readText(file);
    if (!text) throw KzDataError(file, "", "data module not found");
    return read_text(file, std::move(*text));
}

std::shared_ptr<const korin::JsonTree> KzDataModule::read_text(const std::string& file, std::string text) {
    // The reader's limits (korin::Json::parse): a text it does not read quickly takes the
    // ordinary parse, which gives the error or the document.
    const korin::JsonLimits limits;
    // A text above the size limit skips the quick reader and goes straight to the ordinary parse.
    if (text.size() <= limits.maxBytes) {
        if (auto tree = korin::JsonTree::read(std::move(text), limits.maxDepth))
            return std::make_shared<const korin::JsonTree>(std::move(*tree));
    }
    return std::make_shared<const korin::JsonTree>(korin::JsonTree::from(parse(file, text)));
}

#pragma once
// Files every widget class of the toolkit in the class registry (once), with the
// properties that records and by-name access reach through setters, and makes widgets
// by class name.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Assert.hpp"
#include "src/korin/ClassRegistry.hpp"

namespace korin::display {

class UIWidget;

// Idempotent; every entry point of the toolkit calls it.
void registerDisplayClasses();

// A widget of the filed class `classname`, made and initialised with the record.
std::shared_ptr<UIWidget> makeWidgetByName(const std::string& classname, const nlohmann::json& record);

template <class T>
std::shared_ptr<T> makeWidget(const std::string& classname, const nlohmann::json& record) {
    auto widget = std::dynamic_pointer_cast<T>(makeWidgetByName(classname, record));
    kzAssert(widget != nullptr, "'" + classname + "' does not make the requested widget type");
    return widget;
}

}  // namespace korin::display

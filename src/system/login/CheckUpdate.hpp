#pragma once
// "checkUpdate": asks the web service for the version list of the installed version and
// keeps the decoded list in the mediator's downloadInfo.
#include <nlohmann/json.hpp>
#include <string>

#include "src/korin/Task.hpp"

namespace korin {

class CheckUpdate : public Task {
public:
    using Task::Task;
    ~CheckUpdate() override;
    void start() override;
    void stop() override;

    // An error text when the body is not a JSON object with a text "path" and a list "arr";
    // "" when it is.
    static std::string validate(const nlohmann::json& body);

private:
    int requestId_ = 0;
};

}  // namespace korin

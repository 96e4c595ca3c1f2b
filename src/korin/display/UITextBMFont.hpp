#pragma once
// A label drawn with a bitmap font file (record key fontFamily).
#include "src/korin/display/supports/TextBase.hpp"

namespace korin::display {

class UITextBMFont : public TextBase {
public:
    static std::shared_ptr<UITextBMFont> create(const nlohmann::json& record = nlohmann::json::object());

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
};

}  // namespace korin::display

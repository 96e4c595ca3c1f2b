#pragma once
// The mailbox: the content of the social window's "邮件" tab, holding its one mail page.
#include <memory>

#include "src/legacy/Misc/KzNode.hpp"

class KzMailSystemView;

class KzMailView : public KzNode {
public:
    KzMailView();
    // The mail page, made once and shown again.
    std::shared_ptr<KzMailSystemView> system_view();

    std::shared_ptr<KzMailSystemView> system_view_;
};

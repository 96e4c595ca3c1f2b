#pragma once
// The privilege pages of the VIP window: entry v (from 1) lists the privileges of VIP level
// v as lines of text. Their number is the number of pages of the VIP window and of the
// treasure hunt's page selector. The lines follow the allowances of the VIP table.
#include <string>
#include <vector>

using KzVipPrivilegeLines = std::vector<std::string>;

// Index 0 is VIP level 1.
const std::vector<KzVipPrivilegeLines>& vip_page_config();

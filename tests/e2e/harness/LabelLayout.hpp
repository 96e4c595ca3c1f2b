#pragma once
// The layout check every screenshot runs: each visible label lies inside the window and
// inside its own frame or button (the nearest picture among its ancestors), nothing clips
// part of it away, and no two visible labels of different widgets overlap. The cases the
// game places so on purpose are listed, each with its reason, in LabelLayout.cpp.
#include <gtest/gtest.h>

#include <string>

namespace e2e {

// Checks the running scene and the notification node as they would be drawn now;
// `screen` names the screenshot in the failure message.
::testing::AssertionResult checkLabelLayout(const std::string& screen);

}  // namespace e2e

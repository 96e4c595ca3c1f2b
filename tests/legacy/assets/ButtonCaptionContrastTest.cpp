// Captions stay legible on their buttons: every button face the art generator paints for the
// shipped data keeps, where a caption sits (the middle of the face), a contrast ratio of at
// least 4.5 with every colour the game draws button captions in: the default white and the
// title yellow. Relative luminance and contrast as the web accessibility guidelines define them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "src/legacy/Common/KzColor.hpp"
#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Inventory.hpp"

namespace {

double linear(double channel) {
    const double c = channel / 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ButtonCaptionContrast, TheFormulaRatesKnownPairs) {
    EXPECT_NEAR(contrast(luminance(255, 255, 255), luminance(0, 0, 0)), 21, 1e-9);
    EXPECT_NEAR(contrast(luminance(119, 119, 119), luminance(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(contrast(luminance(255, 210, 0), luminance(255, 210, 0)), 1, 1e-9);
}

TEST(ButtonCaptionContrast, EveryButtonFaceCarriesEveryCaptionColourLegibly) {
    const assetgen::Inventory inventory = assetgen::collect(KZ_SOURCE_DIR);
    std::vector<std::pair<const char*, double>> captions;
    for (const auto& [name, id] :
         {std::pair{"white", KzColor::NORMAL}, std::pair{"title yellow", KzColor::TITLE}}) {
        const LegacyColor c = KzColor::create(id);
        captions.emplace_back(name, luminance(c.r, c.g, c.b));
    }
    std::set<std::string> faces;
    auto check = [&](const assetgen::Picture& p) {
        if (p.kind != assetgen::Kind::Button || !faces.insert(p.name).second) return;
        // A checked box's mark and the town joystick's round pieces carry no caption.
        if (p.name.ends_with("_on") ||
            (p.name.find("pad") != std::string::npos && p.name.find("gamepad") == std::string::npos))
            return;
        assetgen::Canvas canvas(p.width, p.height);
        assetgen::paint(canvas, p);
        double darkest = 1, lightest = 0;
        for (int y = p.height / 4; y < p.height * 3 / 4; ++y)
            for (int x = p.width / 4; x < p.width * 3 / 4; ++x) {
                const assetgen::Rgba px = canvas.at(x, y);
                if (px.a == 0) continue;
                const double l = luminance(px.r, px.g, px.b);
                darkest = std::min(darkest, l), lightest = std::max(lightest, l);
            }
        for (const auto& [caption, l] : captions) {
            const double worst = l >= darkest && l <= lightest
                                     ? 1  // some pixel of the face is as light as the caption
                                     : std::min(contrast(l, darkest), contrast(l, lightest));
            EXPECT_GE(worst, 4.5) << p.name << " (" << p.width << "x" << p.height << ") with a " << caption
                                  << " caption";
        }
    };
    for (const auto& [sheet, frames] : inventory.sheets)
        for (const auto& p : frames) check(p);
    for (const auto& [file, p] : inventory.pictures) check(p);
    EXPECT_TRUE(faces.count("frameui_normalbutton")) << "the buttons the friend list captions in yellow";
    EXPECT_GE(faces.size(), 20u);
}

}  // namespace

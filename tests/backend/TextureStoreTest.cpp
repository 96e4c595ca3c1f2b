// The store's copies read back, through either upload road, as the pictures they were made of.
#include "platform/backend/TextureStore.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend/Offscreen.hpp"
#include "platform/engine/texture/Texture.hpp"

using backend::Look;
using backend::TextureStore;
using engine::Texture;

namespace {

// A sheet taller than three of the banded road's bands (a band is 1 MiB of rows), with every
// channel and a spread of alpha (none, partial, full) varying from pixel to pixel.
constexpr int kSheetW = 600, kSheetH = 1000;

std::shared_ptr<Texture> makePicture(int w, int h, int seed, const std::string& key) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 3 + y + seed);
            p[1] = uint8_t(y * 5 + seed);
            p[2] = uint8_t(x ^ y);
            p[3] = uint8_t((x + 2 * y) % 5 == 0 ? 0 : (x + 2 * y) % 5 == 1 ? 255 : x * 7 + y * 3);
        }
    return Texture::createWithPixels(w, h, std::move(px), key);
}

// A copy's pixels (0xRRGGBBAA), copied unblended onto an output of its size.
std::vector<uint32_t> readBack(backend::Offscreen& out, SDL_Texture* copy) {
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(out.renderer(), 0, 0, 0, 0);
    SDL_RenderClear(out.renderer());
    const SDL_Rect place{0, 0, w, h};
    SDL_RenderCopy(out.renderer(), copy, nullptr, &place);
    SDL_RenderFlush(out.renderer());
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(out.pixelAt(x, y));
    return px;
}

// The picture's own pixels of a part, as readBack gives them.
std::vector<uint32_t> pixelsOf(const Texture& picture, const SDL_Rect& part) {
    std::vector<uint32_t> px;
    for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x) px.push_back(picture.pixelAt(x, y));
    return px;
}

int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

}  // namespace

// Each look (with and without an alpha mask of another size) and a part across a band's edge
// read back the same through both roads; plain copies hold the picture's pixels exactly.
TEST(TextureStore, BothUploadRoadsGiveTheSamePixelsForEveryLookAndPart) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const auto sheet = makePicture(kSheetW, kSheetH, 11, "store-sheet");
    const auto mask = makePicture(37, 53, 5, "store-mask");
    struct Case {
        const char* what;
        Look look;
        bool masked;
    };
    const Case cases[] = {{"plain", Look::Plain, false}, {"grey", Look::Gray, false},
                          {"white", Look::White, false}, {"black", Look::Black, false},
                          {"mask", Look::Plain, true},   {"mask grey", Look::Gray, true}};
    // Rows 400..599 cross the first band's edge (436 rows of 600 pixels).
    const SDL_Rect part{17, 400, 300, 200};

    backend::Offscreen out(kSheetW, kSheetH);
    ASSERT_TRUE(out.valid());
    TextureStore locked(out.renderer(), TextureStore::Upload::Locked);
    TextureStore banded(out.renderer(), TextureStore::Upload::Banded);
    const auto whole = pixelsOf(*sheet, SDL_Rect{0, 0, kSheetW, kSheetH});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = c.masked ? mask : nullptr;
        SDL_Texture* viaLock = locked.get(sheet, c.look, m);
        SDL_Texture* viaBands = banded.get(sheet, c.look, m);
        ASSERT_NE(viaLock, nullptr);
        ASSERT_NE(viaBands, nullptr);
        const auto lockPixels = readBack(out, viaLock);
        EXPECT_EQ(differing(lockPixels, readBack(out, viaBands)), 0);
        if (c.look == Look::Plain && !c.masked)
            EXPECT_EQ(differing(lockPixels, whole), 0);
        else
            EXPECT_GT(differing(lockPixels, whole), kSheetW * kSheetH / 2) << "the look changed the pixels";

        SDL_Texture* partLocked = locked.part(viaLock, part);
        SDL_Texture* partBanded = banded.part(viaBands, part);
        ASSERT_NE(partLocked, nullptr);
        ASSERT_NE(partBanded, nullptr);
        std::vector<uint32_t> ofCopy;
        for (int y = part.y; y < part.y + part.h; ++y)
            for (int x = part.x; x < part.x + part.w; ++x) ofCopy.push_back(lockPixels[size_t(y) * kSheetW + x]);
        EXPECT_EQ(differing(readBack(out, partLocked), ofCopy), 0);
        EXPECT_EQ(differing(readBack(out, partBanded), ofCopy), 0);
    }
}

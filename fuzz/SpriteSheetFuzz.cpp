// Sprite-sheet property lists: the XML reader, the geometry texts and a sheet filed over a
// 64x48 texture. Input: the sheet's text.
//
// Checked: a sheet the cache takes files only frames that lie inside the texture (a rotated
// frame turned on its side), and removing the sheet takes every one of them away again; a
// refused sheet files nothing.
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "platform/engine/cache/PropertyList.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Runs the geometry readers over every text of the document.
void readGeometry(const engine::plist::Value& value) {
    if (value.kind == engine::plist::Value::Kind::String) {
        if (auto r = engine::plist::parseRect(value.text))
            kzfuzz::check(std::isfinite(r->size.width) && std::isfinite(r->origin.x),
                          "a rectangle that is not finite");
        engine::plist::parsePoint(value.text);
        engine::plist::parseSize(value.text);
        engine::plist::parseNumber(value.text);
    }
    for (const auto& [key, item] : value.dict) readGeometry(item);
    for (const auto& item : value.array) readGeometry(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kzfuzz::silenceLog();
    kzfuzz::Input input(data, size);
    const std::string text = input.restText();
    std::string error;
    const auto doc = engine::plist::parse(text, &error);
    kzfuzz::check(doc.has_value() || !error.empty(), "a refused document without a reason");
    if (doc) readGeometry(*doc);

    static const auto texture = engine::Texture::createWithPixels(
        kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4, 255), "fuzz");
    auto& cache = engine::SpriteFrameCache::instance();
    cache.reset();
    const bool filed = cache.addSpriteFramesWithContent(text, texture, "fuzz/sheet.plist");
    if (!filed) {
        kzfuzz::check(cache.size() == 0, "a refused sheet filed frames");
        return 0;
    }
    kzfuzz::check(doc.has_value(), "a sheet filed from a document the reader refuses");
    if (const auto* frames = doc->find("frames")) {
        for (const auto& [name, record] : frames->dict) {
            const auto frame = cache.getSpriteFrameByName(name);
            if (!frame) continue;
            const engine::Rect& r = frame->getRect();
            const double w = frame->isRotated() ? r.size.height : r.size.width;
            const double h = frame->isRotated() ? r.size.width : r.size.height;
            kzfuzz::check(r.origin.x >= 0 && r.origin.y >= 0 && w >= 0 && h >= 0,
                          "a frame of negative place or size");
            kzfuzz::check(r.origin.x + w <= kWidth && r.origin.y + h <= kHeight,
                          "a frame outside its texture");
        }
    }
    cache.removeSpriteFramesFromFile("fuzz/sheet.plist");
    kzfuzz::check(cache.size() == 0, "frames left after their sheet was removed");
    return 0;
}

// The bitmap-font reader. Input: the text of a font file.
//
// Checked: a refused font says why; a font the reader takes keeps within its caps, names
// only page files inside the font's folder, and every glyph lies on a declared page.
#include <cstdint>

#include "fuzz/FuzzInput.hpp"
#include "platform/engine/label/BMFontConfiguration.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kzfuzz::Input input(data, size);
    const std::string text = input.restText();
    std::string error;
    const auto font = engine::BMFontConfiguration::parse(text, "res/fonts/fuzz.fnt", &error);
    if (!font) {
        kzfuzz::check(!error.empty(), "a refused font without a reason");
        return 0;
    }
    using Config = engine::BMFontConfiguration;
    kzfuzz::check(font->glyphCount() <= Config::kMaxGlyphs, "more glyphs than the cap");
    kzfuzz::check(font->pageFiles().size() <= std::size_t(Config::kMaxPages), "more pages than the cap");
    for (const auto& page : font->pageFiles()) {
        kzfuzz::check(page.rfind("res/fonts/", 0) == 0, "a page outside the font's folder");
        kzfuzz::check(page.find("..") == std::string::npos, "a page name that climbs");
    }
    // Every code point the text could name: the glyphs found sit on a page of the font.
    for (uint32_t id = 0; id < 0x3000; ++id)
        if (const auto* g = font->glyph(id))
            kzfuzz::check(g->page >= 0 && std::size_t(g->page) < font->pageFiles().size(),
                          "a glyph on no page");
    font->kerning('A', 'V');
    return 0;
}

#pragma once
// Placeholder bitmap fonts: a ".fnt" file in the text form with one page picture beside it
// ("<stem>_0.png"), holding a glyph for each character it is asked for, drawn in the system's
// CJK font (or the pixel font when that cannot be opened) with a dark outline: a font named
// "critical..." in red, any other in pale gold.
#include <string>

#include "tools/assetgen/Canvas.hpp"

namespace assetgen {

// `characters` is UTF-8; `size` the glyphs' height in pixels. false (and *error) when a file
// cannot be written.
bool writeBitmapFont(const std::string& fntPath, const std::string& characters, int size, std::string* error);

// Text (UTF-8) in the same font and outline, centred on (cx, cy), glyphs `size` pixels high.
void drawText(Canvas& canvas, int cx, int cy, const std::string& text, int size, Rgba fill, Rgba edge);

// Text (UTF-8) in the same font and outline, as large as fits the w x h box centred on (cx, cy).
void drawFitted(Canvas& canvas, int cx, int cy, int w, int h, const std::string& text, Rgba fill, Rgba edge);

}  // namespace assetgen

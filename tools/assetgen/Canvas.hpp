#pragma once
// A picture being painted: RGBA pixels in memory, y down from the top-left, with the few
// drawing operations placeholder art needs (filled and outlined shapes, gradients, thick
// lines, and a small built-in pixel font for names and ids).
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    Rgba scaled(double f) const;  // brighter (> 1) or darker (< 1), alpha kept
    Rgba mixed(Rgba other, double t) const;
};

// A colour of its own for a name: the same name always gives the same colour.
Rgba colourOf(const std::string& name, double saturation = 0.55, double value = 0.75);
uint32_t hashOf(const std::string& text);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);  // alpha-blended; ignored outside
    const std::vector<uint8_t>& bytes() const { return px_; }

    void fill(int x, int y, int w, int h, Rgba c);
    void outline(int x, int y, int w, int h, int thickness, Rgba c);
    // Vertical gradient from top to bottom colour.
    void gradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // A rectangle with rounded corners of radius r.
    void roundRect(int x, int y, int w, int h, int r, Rgba c);
    void ellipse(double cx, double cy, double rx, double ry, Rgba c);
    void line(double x0, double y0, double x1, double y1, double thickness, Rgba c);
    // Text in the pixel font (digits, letters, '_' and '-'; other characters as a box), each
    // pixel `scale` wide; answers the width drawn.
    int text(int x, int y, const std::string& s, int scale, Rgba c);
    static int textWidth(const std::string& s, int scale);
    // Copies another canvas with its top-left at (x, y).
    void blit(const Canvas& from, int x, int y);

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

}  // namespace assetgen

#pragma once
// A decoded picture. Pixels are kept in memory as 8-bit RGBA (bytes in R, G, B, A order,
// rows top first, no padding), which is what the window backend uploads or wraps in an
// SDL_Surface. The "GPU name" models the uploaded copy: non-zero while the texture is
// resident, 0 after releaseGLTexture(); reloadGLTexture() gives it a fresh name. The
// pixels stay either way, so a reload never touches the file again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    // Largest edge accepted from any input, in pixels. Bigger claims in a file header are
    // refused before any pixel memory is reserved.
    static constexpr int kMaxEdge = 8192;

    // Decodes PNG, JPEG, BMP, GIF or TGA bytes. Answers nullptr and sets *error when the
    // data is empty, truncated, not a picture, or larger than kMaxEdge on either edge.
    static std::shared_ptr<Texture> createWithData(const std::vector<uint8_t>& bytes, const std::string& key,
                                                     std::string* error = nullptr);
    // Wraps caller-made RGBA pixels (size must be width * height * 4).
    static std::shared_ptr<Texture> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                                       const std::string& key);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // RGBA of one pixel (x from the left, y from the top); all zero outside.
    uint32_t pixelAt(int x, int y) const;
    const std::string& getPath() const { return path_; }

    unsigned getName() const { return name_; }
    bool hasGLTexture() const { return name_ != 0; }
    void releaseGLTexture() { name_ = 0; }
    void reloadGLTexture();

private:
    Texture() = default;
    static unsigned nextName();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
    unsigned name_ = 0;
};

}  // namespace engine

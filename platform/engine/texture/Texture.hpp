#pragma once
// A decoded picture. Pixels are kept in memory as 8-bit RGBA (bytes in R, G, B, A order,
// rows top first, no padding), which is what the window backend uploads or wraps in an
// SDL_Surface. The "GPU name" models the uploaded copy: non-zero while the texture is
// resident, 0 after releaseGLTexture(); reloadGLTexture() gives it a fresh name. The
// pixels stay either way, so a reload never touches the file again. A picture made from
// file bytes keeps those (compressed) bytes: once a window has its own copy, its pixels can
// be let go (releasePixels) and are decoded again should anything read them later.
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture {
public:
    // Largest edge accepted from any input, in pixels. Bigger claims in a file header are
    // refused before any pixel memory is reserved.
    static constexpr int kMaxEdge = 8192;

    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    // Decoded pixels, RGBA rows without padding: in rows decoded here, or in the picture
    // library's RGBA32 surface; or nothing and why.
    struct Decoded {
        std::unique_ptr<uint8_t[]> rows;
        std::unique_ptr<SDL_Surface, FreeSurface> rgba;
        int width = 0, height = 0;
        std::string error;
        bool ok() const { return rows || rgba; }
    };
    // Decodes PNG, JPEG, BMP, GIF or TGA bytes, on any thread. An 8-bit RGBA PNG (what the
    // game's art is) is decoded straight into its rows; other pictures go through the picture
    // library, used by one thread at a time (codecMutex()). Refuses a stated size over
    // kMaxEdge before decoding.
    static Decoded decode(const std::vector<uint8_t>& bytes);
    // Held around every call into the picture library (decoding here, a screenshot's PNG
    // writing): the library keeps shared state that is not safe to use from two threads.
    static std::mutex& codecMutex();

    // Decodes PNG, JPEG, BMP, GIF or TGA bytes. Answers nullptr and sets *error when the
    // data is empty, truncated, not a picture, or larger than kMaxEdge on either edge.
    static std::shared_ptr<Texture> createWithData(const std::vector<uint8_t>& bytes, const std::string& key,
                                                     std::string* error = nullptr);
    // The same, keeping the bytes so that the pixels can be released and decoded again.
    static std::shared_ptr<Texture> createWithFileData(std::vector<uint8_t> bytes, const std::string& key,
                                                       std::string* error = nullptr);
    // A PNG that states its size in its header, decoded on the first look at its pixels
    // (pixels(), pixelAt()): a picture loaded ahead of need costs no decoding or pixel memory
    // until something draws or reads it. nullptr and *error for data that is no PNG or states
    // an edge out of range; other formats are decoded at once, as by createWithData. Should
    // the pixels then fail to decode, they read transparent and a log line says why.
    static std::shared_ptr<Texture> createOnFirstUse(std::vector<uint8_t> bytes, const std::string& key,
                                                     std::string* error = nullptr);
    // The same over a decode of these very bytes already under way on another thread
    // (TextureCache::decodeAhead): the first look at the pixels takes its outcome, waiting for
    // it if need be. A picture whose size the header does not state waits for it at once.
    static std::shared_ptr<Texture> createOnFirstUse(std::vector<uint8_t> bytes, const std::string& key,
                                                     std::future<Decoded> decoding,
                                                     std::string* error = nullptr);
    // A picture of file bytes and their pixels as decode() gave them (decoded elsewhere); the
    // bytes are kept as by createWithFileData. nullptr and *error when they did not decode.
    static std::shared_ptr<Texture> createWithDecoded(std::vector<uint8_t> bytes, Decoded decoded,
                                                      const std::string& key, std::string* error = nullptr);
    // Wraps caller-made RGBA pixels (size must be width * height * 4).
    static std::shared_ptr<Texture> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                                       const std::string& key);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The span stays valid until releasePixels().
    std::span<const uint8_t> pixels() const {
        if (!pixels_) decodeKept();
        return {pixels_, size_t(width_) * size_t(height_) * 4};
    }
    // False while the picture waits for its first use, and after releasePixels().
    bool isDecoded() const { return pixels_ != nullptr; }
    // Lets the decoded pixels go when the picture's file bytes are kept to decode them again
    // (a picture made from a file); true when they went. For a window's renderer once it has
    // its own copy: the next read of the pixels decodes the file bytes again.
    bool releasePixels();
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
    // Takes the decoded RGBA surface as the pixels.
    void adopt(Decoded&& decoded) const;
    // Decodes the kept file bytes into the pixels (or takes the decode under way).
    void decodeKept() const;

    int width_ = 0;
    int height_ = 0;
    // The pixels, in rows_, surface_ or made_; decoded from encoded_ on first use (nullptr until
    // then, and after releasePixels()).
    mutable const uint8_t* pixels_ = nullptr;
    mutable std::unique_ptr<uint8_t[]> rows_;
    mutable std::unique_ptr<SDL_Surface, FreeSurface> surface_;
    mutable std::vector<uint8_t> made_;
    mutable std::vector<uint8_t> encoded_;
    // A decode of encoded_ under way on another thread, taken by the first decodeKept().
    mutable std::future<Decoded> decoding_;
    std::string path_;
    unsigned name_ = 0;
};

}  // namespace engine

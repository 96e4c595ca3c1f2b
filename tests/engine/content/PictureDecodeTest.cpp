// PNG pictures of every kind decode to the pixels the picture library reads from them, whether
// they take the direct road (8-bit RGBA without interlacing) or the library's; a damaged one
// gives nothing and says why.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/texture/Texture.hpp"

using engine::Texture;

namespace {

struct Kind {
    const char* name;
    int colourType;
    int bitDepth;
    int interlace;
    int filters;
};

void appendBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A w x h picture of the kind, its samples varying from pixel to pixel (so every row filter
// has work to undo), written with libpng.
std::vector<uint8_t> writePicture(const Kind& kind, int w, int h) {
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, appendBytes, nullptr);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.bitDepth, kind.colourType, kind.interlace,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_color palette[16];
    png_byte alphas[16];
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 16; ++i) {
            palette[i] = {png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)};
            alphas[i] = png_byte(i * 17);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alphas, 16, nullptr);
    }
    png_write_info(png, info);
    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : kind.colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : kind.colourType == PNG_COLOR_TYPE_GA      ? 2
                                                                     : 1;
    const int sampleBytes = kind.bitDepth / 8;
    std::vector<uint8_t> image(size_t(w) * h * channels * sampleBytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels * sampleBytes; ++c) {
                const size_t at = (size_t(y) * w + x) * channels * sampleBytes + c;
                image[at] = kind.colourType == PNG_COLOR_TYPE_PALETTE ? uint8_t((x * 3 + y) % 16)
                                                                      : uint8_t(x * 7 + y * 13 + c * 61 + x * y);
            }
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[size_t(y)] = image.data() + size_t(y) * w * channels * sampleBytes;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// RGBA rows as the picture library reads the file.
std::vector<uint8_t> libraryPixels(const std::vector<uint8_t>& file) {
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
    if (!decoded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    std::vector<uint8_t> out;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        out.insert(out.end(), row, row + size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

TEST(PictureDecode, EveryKindOfPngReadsAsThePictureLibraryReadsIt) {
    const Kind kinds[] = {
        {"RGBA, unfiltered rows", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE},
        {"RGBA, every row filter", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, PNG_ALL_FILTERS},
        {"RGBA, 16 bits a sample", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"grey and alpha", PNG_COLOR_TYPE_GA, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<uint8_t> file = writePicture(kind, 37, 23);
        ASSERT_FALSE(file.empty());
        const std::vector<uint8_t> expected = libraryPixels(file);
        ASSERT_EQ(expected.size(), size_t(37) * 23 * 4);
        std::string error;
        const auto texture = Texture::createWithData(file, "picture", &error);
        ASSERT_TRUE(texture) << error;
        ASSERT_EQ(texture->getPixelsWide(), 37);
        ASSERT_EQ(texture->getPixelsHigh(), 23);
        const auto pixels = texture->pixels();
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected.begin(), expected.end()));
    }
}

TEST(PictureDecode, ADamagedRgbaPngGivesNothingAndSaysWhy) {
    const Kind rgba{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE};
    const std::vector<uint8_t> file = writePicture(rgba, 40, 30);
    ASSERT_FALSE(file.empty());
    // The first IDAT chunk: its length, then "IDAT", then the compressed pixels.
    const uint8_t idat[] = {'I', 'D', 'A', 'T'};
    const auto tag = std::search(file.begin(), file.end(), std::begin(idat), std::end(idat));
    ASSERT_NE(tag, file.end());
    std::vector<uint8_t> flipped = file;  // a byte of the compressed pixels changed: its CRC fails
    flipped[size_t(tag - file.begin()) + 4 + 20] ^= 0x5A;
    std::vector<uint8_t> cut(file.begin(), tag + 4 + 30);  // ends inside the pixels
    std::vector<uint8_t> noEnd(file.begin(), file.end() - 12);  // the end chunk missing
    for (const auto* bytes : {&flipped, &cut}) {
        std::string error;
        EXPECT_FALSE(Texture::createWithData(*bytes, "damaged", &error));
        EXPECT_NE(error.find("cannot decode picture"), std::string::npos) << error;
    }
    // A picture whose pixels all arrived decodes though its end chunk is missing, as the
    // picture library reads it.
    std::string error;
    const auto texture = Texture::createWithData(noEnd, "no end", &error);
    EXPECT_EQ(bool(texture), !libraryPixels(noEnd).empty()) << error;
}

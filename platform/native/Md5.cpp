/*
 * Computes MD5 through OpenSSL's digest interface, for text in memory or for a file. Both ways
 * start a context, feed it bytes and end in the same hex step, where an empty string stands for
 * failure.
 */
#include "platform/native/Md5.hpp"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

namespace korin {
namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Context newContext() {
    Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // A failed start drops the context, so callers need to test only for null.
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
    return ctx;
}

std::string finish(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &size) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0x0A is written as 0a.
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace

// Empty text still has a 32-digit digest, so an empty answer means the library failed.
std::string strmd5(std::string_view text) {
    Context ctx = newContext();
    if (!ctx || EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1) return {};
    return finish(ctx.get());
}

std::optional<std::string> md5File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Context ctx = newContext();
    if (!ctx) return std::nullopt;
    std::vector<char> buffer(64 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually falls short and sets the fail bit, yet its bytes count: a
        // 70000-byte file arrives as 65536 and then 4464.
        const auto got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(got)) != 1)
            return std::nullopt;
    }
    // The loop also ends on a read error, which must not pass for the end of the file.
    if (in.bad()) return std::nullopt;
    std::string digest = finish(ctx.get());
    if (digest.empty()) return std::nullopt;
    return digest;
}

}  // namespace korin

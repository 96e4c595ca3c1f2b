#pragma once
// MD5 digests as 32 lower-case hexadecimal digits (the letter case the game server
// computes with).
#include <optional>
#include <string>
#include <string_view>

namespace korin {

std::string strmd5(std::string_view text);
// Digest of a file's bytes, read in pieces; nothing when the file cannot be read.
std::optional<std::string> md5File(const std::string& path);

}  // namespace korin

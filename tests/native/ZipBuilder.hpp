#pragma once
// Builds small zip archives in memory for the patch tests.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kztest {

struct ZipEntry {
    std::string name;
    std::string content;
    bool symlink = false;  // content is then the link target
};

inline std::string buildZip(const std::vector<ZipEntry>& entries) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kz_zip_" + std::to_string(::getpid()) + ".zip")).string();
    std::remove(path.c_str());
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    zip_close(z);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path.c_str());
    return bytes.str();
}

// Archives that lie: the bytes of a built archive with every local and central header of
// the entry named `name` edited. A claimed size replaces both size fields' uncompressed
// size; a name byte `from` in that entry's name becomes `to` (a NUL, say).
inline std::string editEntryHeaders(std::string zip, const std::string& name,
                                    std::optional<uint32_t> claimedSize, char from = 0, char to = 0) {
    auto u32 = [&zip](std::size_t at) {
        return uint32_t(uint8_t(zip[at])) | uint32_t(uint8_t(zip[at + 1])) << 8 |
               uint32_t(uint8_t(zip[at + 2])) << 16 | uint32_t(uint8_t(zip[at + 3])) << 24;
    };
    auto u16 = [&zip](std::size_t at) {
        return unsigned(uint8_t(zip[at])) | unsigned(uint8_t(zip[at + 1])) << 8;
    };
    auto put32 = [&zip](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) zip[at + i] = char(v >> (8 * i));
    };
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        const uint32_t sig = u32(at);
        std::size_t nameAt = 0, sizeAt = 0;
        if (sig == 0x04034b50) {  // local header
            nameAt = at + 30;
            sizeAt = at + 22;
        } else if (sig == 0x02014b50) {  // central header
            nameAt = at + 46;
            sizeAt = at + 24;
        } else {
            continue;
        }
        const std::size_t nameLength = u16(sig == 0x04034b50 ? at + 26 : at + 28);
        if (zip.compare(nameAt, nameLength, name) != 0 || nameLength != name.size()) continue;
        if (claimedSize) put32(sizeAt, *claimedSize);
        if (from != to)
            for (std::size_t i = nameAt; i < nameAt + nameLength; ++i)
                if (zip[i] == from) zip[i] = to;
    }
    return zip;
}

}  // namespace kztest

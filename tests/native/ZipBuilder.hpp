#pragma once
// Builds small zip archives in memory for the patch tests.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace kztest

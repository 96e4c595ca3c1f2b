#pragma once
// One file for the asynchronous picture loader: a frame file (sprite sheet) or a picture.
#include <optional>
#include <string>

class KzAssetDescriptor {
public:
    explicit KzAssetDescriptor(std::string path, std::optional<std::string> name = std::nullopt)
        : path_(std::move(path)), name_(std::move(name)) {}

    const std::string& get_path() const { return path_; }
    const std::optional<std::string>& get_name() const { return name_; }
    // Nothing until loading starts; then the texture path the picture loader answered.
    const std::optional<std::string>& get_image() const { return image_; }
    void set_image(std::string image) { image_ = std::move(image); }

private:
    std::string path_;
    std::optional<std::string> name_;
    std::optional<std::string> image_;
};

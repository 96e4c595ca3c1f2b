#pragma once
// Sprite frames by name, from sheet files in the property-list format (format versions 0 to
// 3: keys x/y/width/height, frame/offset/rotated/sourceColorRect/sourceSize, and
// textureRect/spriteOffset/textureRotated/spriteSourceSize). A sheet is checked whole
// before anything is filed: malformed XML, a missing or unreadable texture, bad numbers,
// sizes above the texture limit, or a frame that reaches outside its texture reject the
// file with one "[ERR]" log line (also kept in lastError()) and leave the cache as it was.
// Lookup by name is one hash-map probe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/cache/SpriteFrame.hpp"

namespace engine {

namespace plist {
struct Value;
}

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads the sheet and its texture (metadata textureFileName, relative to the sheet's
    // folder; else the sheet's name with ".png"). false on any error. A sheet added again
    // is read again only when something it filed may have changed: the file layer resolves
    // names otherwise (files installed, other search paths), a frame it filed was removed
    // or replaced, or the texture cache no longer holds the texture its frames lie on.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same for a sheet filed ahead of need: its texture is decoded when first drawn or
    // read (TextureCache::addImageOnFirstUse), so a sheet that is never drawn costs no decoding.
    bool addSpriteFramesWithFileOnFirstUse(const std::string& plist);
    // Same with the texture named by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath);
    // Sheet text already in memory, over a texture already loaded; `key` names the sheet
    // for removeSpriteFramesFromFile.
    bool addSpriteFramesWithContent(const std::string& plistText, std::shared_ptr<Texture> texture,
                                    const std::string& key);
    // The texture loads through the texture cache's asynchronous queue; the sheet is parsed
    // when it arrives, on the frame loop, and the callback gets the outcome.
    void addSpriteFramesWithFileAsync(const std::string& plist, std::function<void(bool)> callback);

    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // Frames that the named sheet filed (a frame that a later sheet replaced stays).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // nullptr when absent.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    size_t size() const { return frames_.size(); }
    // Changes whenever a frame is filed or removed: a caller that keeps the answer of a lookup
    // (found or not) may keep it while this stays the same.
    uint64_t generation() const { return generation_; }
    bool isFileLoaded(const std::string& plist) const;
    const std::string& lastError() const { return lastError_; }

    // The texture path a sheet names (its metadata, resolved against the sheet's folder),
    // or the sheet's path with ".png"; a path that is not a sheet maps to itself.
    static std::string texturePathForFile(const std::string& plist);
    void reset();

private:
    SpriteFrameCache() = default;
    bool fail(const std::string& file, const std::string& reason);
    // The sheet file and the texture it names, decoded now or on first use.
    bool addSheetFile(const std::string& plist, bool onFirstUse);
    // Files the frames of a sheet already parsed, over its texture (the checks of
    // addSpriteFramesWithContent); `firstFrame`, when given, gets where they begin in the
    // sheet's list.
    bool addParsedSheet(const plist::Value& root, std::shared_ptr<Texture> texture, const std::string& key,
                        size_t* firstFrame = nullptr);
    std::string fileKey(const std::string& plist) const;
    // Whether the sheet under `key`, added by file, still stands as it was read.
    bool sheetStands(const std::string& key) const;

    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    // sheet key -> the frames it filed (compared by identity on removal)
    std::unordered_map<std::string, std::vector<std::shared_ptr<SpriteFrame>>> files_;
    // sheet key -> how the sheet was last read by file: the file layer's lookup generation
    // then, its texture's path, and where its frames begin in files_
    struct SheetRead {
        uint64_t lookups = 0;
        std::string texturePath;
        size_t firstFrame = 0;
    };
    std::unordered_map<std::string, SheetRead> sheetsRead_;
    std::string lastError_;
    uint64_t generation_ = 0;
};

}  // namespace engine

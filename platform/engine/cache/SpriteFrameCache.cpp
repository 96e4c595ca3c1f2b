/*
 * Loads sprite-sheet property lists into frames that are looked up by name. A sheet's text is
 * parsed, its texture path resolved and loaded, its records checked by readFrame and against the
 * texture's size, and only then are frames entered. frames_ maps a name to the frame now in force,
 * files_ lists the frames filed under a sheet's key, and sheetsRead_ notes reads that need not be
 * repeated. A filed frame stands while frames_ still holds that same object under its name;
 * reloading and removal both rest on this test. Changes to these tables raise generation_.
 */
#include "platform/engine/cache/SpriteFrameCache.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/PropertyList.hpp"
#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

namespace {

constexpr double kMaxExtent = Texture::kMaxEdge;

// Keeps the trailing slash so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and a bare name gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool isSheetName(const std::string& path) {
    return path.size() > 6 && path.compare(path.size() - 6, 6, ".plist") == 0;
}

std::string replaceExtension(const std::string& path, const std::string& ext) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "a.b/hero" becomes "a.b/hero.png" rather
    // than "a.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// metadata textureFileName (or realTextureFileName) of parsed sheet text.
std::string textureNameInSheet(const plist::Value& root) {
    const plist::Value* meta = root.find("metadata");
    if (!meta || meta->kind != plist::Value::Kind::Dict) return "";
    // textureFileName wins; when it is absent, empty or not a string, realTextureFileName is
    // tried. If neither serves, the empty result makes resolveTexturePath pick the .png beside the
    // sheet.
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
        const plist::Value* v = meta->find(key);
        if (v && v->kind == plist::Value::Kind::String && !v->text.empty()) return v->text;
    }
    return "";
}

// An empty result means the name was refused, not that it was missing. The test looks for ".."
// anywhere, so a plain name such as "a..b.png" is refused as well.
std::string resolveTexturePath(const std::string& plistPath, const std::string& nameInSheet) {
    if (nameInSheet.empty()) return replaceExtension(plistPath, ".png");
    // Only a plain file name or a path below the sheet's folder: "../" or an absolute path in
    // a downloaded sheet must not reach files outside the resource folders.
    if (FileUtils::isAbsolute(nameInSheet) || nameInSheet.find("..") != std::string::npos) return "";
    return folderOf(plistPath) + nameInSheet;
}

// Holds a checked record until the whole sheet has passed. An original size left at zero means the
// sheet gave none, and SpriteFrame::create then uses the rectangle's size.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

bool finiteIn(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// One frame record of any supported format; an error text when the record is bad.
std::string readFrame(const plist::Value& rec, int format, ParsedFrame& out) {
    using K = plist::Value::Kind;
    if (rec.kind != K::Dict) return "frame record is not a dictionary";
    // Null covers both a missing key and a value of another kind, so an optional field of the
    // wrong kind is treated as absent, while a string that does not parse is an error.
    auto str = [&](const char* key) -> const std::string* {
        const plist::Value* v = rec.find(key);
        return (v && v->kind == K::String) ? &v->text : nullptr;
    };
    // On failure the target is left untouched, which lets the optional fields of format 0 keep
    // their zero defaults.
    auto num = [&](const char* key, double& target) -> bool {
        const plist::Value* v = rec.find(key);
        if (!v || (v->kind != K::Integer && v->kind != K::Real)) return false;
        target = v->number;
        return true;
    };
    auto flag = [&](const char* key) {
        const plist::Value* v = rec.find(key);
        return v && v->kind == K::Bool && v->flag;
    };
    if (format == 0) {
        double x, y, w, h, ox = 0, oy = 0, sw = 0, sh = 0;
        // x, y, w and h have no initial value; they may be read only after all four lookups have
        // succeeded.
        if (!num("x", x) || !num("y", y) || !num("width", w) || !num("height", h))
            return "missing x, y, width or height";
        num("offsetX", ox);
        num("offsetY", oy);
        num("originalWidth", sw);
        num("originalHeight", sh);
        out.rect = Rect(x, y, w, h);
        out.offset = Vec2(ox, oy);
        // The sign of the original size is dropped: -64 is taken as 64. Without this the range
        // check below would reject the frame.
        out.original = Size(std::fabs(sw), std::fabs(sh));
    } else if (format == 1 || format == 2) {
        // Formats 1 and 2 share their keys; the rotated flag is honoured in format 2 only.
        const std::string* frame = str("frame");
        if (!frame) return "missing frame";
        auto rect = plist::parseRect(*frame);
        if (!rect) return "bad frame \"" + *frame + "\"";
        out.rect = *rect;
        if (const std::string* off = str("offset")) {
            auto p = plist::parsePoint(*off);
            if (!p) return "bad offset \"" + *off + "\"";
            out.offset = *p;
        }
        if (const std::string* src = str("sourceSize")) {
            auto s = plist::parseSize(*src);
            if (!s) return "bad sourceSize \"" + *src + "\"";
            out.original = *s;
        }
        // This rectangle is checked for form but not stored; the trim is carried by offset and
        // sourceSize.
        if (const std::string* scr = str("sourceColorRect"); scr && !plist::parseRect(*scr))
            return "bad sourceColorRect \"" + *scr + "\"";
        out.rotated = format == 2 && flag("rotated");
    } else {
        const std::string* tr = str("textureRect");
        if (!tr) return "missing textureRect";
        auto rect = plist::parseRect(*tr);
        if (!rect) return "bad textureRect \"" + *tr + "\"";
        out.rect = *rect;
        if (const std::string* ss = str("spriteSize")) {
            auto s = plist::parseSize(*ss);
            if (!s) return "bad spriteSize \"" + *ss + "\"";
            // spriteSize overrides the size in textureRect but not the origin: {{10,20},{32,48}}
            // with {30,40} gives a 30x40 frame at (10,20).
            out.rect.size = *s;
        }
        if (const std::string* off = str("spriteOffset")) {
            auto p = plist::parsePoint(*off);
            if (!p) return "bad spriteOffset \"" + *off + "\"";
            out.offset = *p;
        }
        if (const std::string* src = str("spriteSourceSize")) {
            auto s = plist::parseSize(*src);
            if (!s) return "bad spriteSourceSize \"" + *src + "\"";
            out.original = *s;
        }
        out.rotated = flag("textureRotated");
    }
    // The lower bound matters as much as the upper: an origin of -10 with width 20 ends at 10 and
    // would pass the texture check in addParsedSheet. Zero sizes are accepted, and offsets may
    // have either sign.
    const Rect& r = out.rect;
    if (!finiteIn(r.origin.x, 0, kMaxExtent) || !finiteIn(r.origin.y, 0, kMaxExtent) ||
        !finiteIn(r.size.width, 0, kMaxExtent) || !finiteIn(r.size.height, 0, kMaxExtent))
        return "frame rectangle out of range";
    if (!finiteIn(out.original.width, 0, kMaxExtent) || !finiteIn(out.original.height, 0, kMaxExtent))
        return "source size out of range";
    if (!finiteIn(out.offset.x, -kMaxExtent, kMaxExtent) || !finiteIn(out.offset.y, -kMaxExtent, kMaxExtent))
        return "offset out of range";
    return "";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Returns false so that callers can report and leave in one statement. Only the latest failure is
// kept in lastError_.
bool SpriteFrameCache::fail(const std::string& file, const std::string& reason) {
    lastError_ = "\"" + file + "\": " + reason;
    log("[ERR] [SpriteFrameCache] " + lastError_);
    return false;
}

// Different spellings that resolve to the same file share one key. A name that is not found, such
// as the label of a sheet added from text, is its own key.
std::string SpriteFrameCache::fileKey(const std::string& plist) const {
    std::string full = FileUtils::instance().findFile(plist);
    return full.empty() ? plist : full;
}

// A path that is not a sheet name is returned as it is. An unreadable or malformed sheet falls
// back to the .png beside it, but a refused texture name still comes back empty.
std::string SpriteFrameCache::texturePathForFile(const std::string& plistPath) {
    if (!isSheetName(plistPath)) return plistPath;
    auto text = FileUtils::instance().readText(plistPath);
    if (!text) return replaceExtension(plistPath, ".png");
    std::string error;
    auto root = plist::parse(*text, &error);
    if (!root) return replaceExtension(plistPath, ".png");
    return resolveTexturePath(plistPath, textureNameInSheet(*root));
}

// Tells whether the last recorded read can be reused. It requires an unchanged lookup generation,
// and every frame from firstFrame on must still be in force and use the texture now cached under
// the recorded path. A sheet that filed no frames fails the firstFrame test and is read again.
bool SpriteFrameCache::sheetStands(const std::string& key) const {
    const auto read = sheetsRead_.find(key);
    const auto filed = files_.find(key);
    if (read == sheetsRead_.end() || filed == files_.end()) return false;
    if (read->second.lookups != FileUtils::instance().lookupGeneration()) return false;
    if (read->second.firstFrame >= filed->second.size()) return false;
    const auto texture = TextureCache::instance().getTextureForKey(read->second.texturePath);
    for (size_t i = read->second.firstFrame; i < filed->second.size(); ++i) {
        const auto& frame = filed->second[i];
        const auto f = frames_.find(frame->getName());
        if (f == frames_.end() || f->second != frame || frame->getTexture() != texture) return false;
    }
    return true;
}

// The sheet is read and parsed once: the texture it names, then its frames.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    return addSheetFile(plistPath, false);
}

bool SpriteFrameCache::addSpriteFramesWithFileOnFirstUse(const std::string& plistPath) {
    return addSheetFile(plistPath, true);
}

bool SpriteFrameCache::addSheetFile(const std::string& plistPath, bool onFirstUse) {
    const std::string key = fileKey(plistPath);
    if (sheetStands(key)) return true;
    // Taken before the file is read, so a generation change during loading leaves an outdated
    // number in the record and the next call reads the sheet again.
    const uint64_t lookups = FileUtils::instance().lookupGeneration();
    auto text = FileUtils::instance().readText(plistPath);
    if (!text) return fail(plistPath, "sheet file not found");
    std::string error;
    auto root = plist::parse(*text, &error);
    if (!root) return fail(plistPath, error);
    std::string texPath = resolveTexturePath(plistPath, textureNameInSheet(*root));
    if (texPath.empty()) return fail(plistPath, "texture name leaves the sheet's folder");
    auto& textures = TextureCache::instance();
    auto texture = onFirstUse ? textures.addImageOnFirstUse(texPath) : textures.addImage(texPath);
    if (!texture) return fail(plistPath, "texture \"" + texPath + "\" missing or unreadable");
    size_t firstFrame = 0;
    if (!addParsedSheet(*root, texture, key, &firstFrame)) return false;
    // Recorded only after the frames were entered; a failed load leaves any earlier record as it
    // was.
    sheetsRead_[key] = {lookups, texPath, firstFrame};
    return true;
}

// The caller's texture path replaces the one named in the sheet. This overload neither consults
// nor updates sheetsRead_, so each call reads the file again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
    auto text = FileUtils::instance().readText(plistPath);
    if (!text) return fail(plistPath, "sheet file not found");
    auto texture = TextureCache::instance().addImage(texturePath);
    if (!texture) return fail(plistPath, "texture \"" + texturePath + "\" missing or unreadable");
    return addSpriteFramesWithContent(*text, texture, fileKey(plistPath));
}

bool SpriteFrameCache::addSpriteFramesWithContent(const std::string& plistText,
                                                  std::shared_ptr<Texture> texture, const std::string& key) {
    if (!texture) return fail(key, "no texture");
    std::string error;
    auto root = plist::parse(plistText, &error);
    if (!root) return fail(key, error);
    return addParsedSheet(*root, std::move(texture), key);
}

// Works in two passes: all records are checked into parsed first, then the tables are changed. One
// bad frame therefore rejects the sheet and leaves the frames already cached in place.
bool SpriteFrameCache::addParsedSheet(const plist::Value& root, std::shared_ptr<Texture> texture,
                                      const std::string& key, size_t* firstFrame) {
    using K = plist::Value::Kind;
    if (root.kind != K::Dict) return fail(key, "top level is not a dictionary");
    const plist::Value* frames = root.find("frames");
    if (!frames || frames->kind != K::Dict) return fail(key, "no frames dictionary");
    // A sheet without a metadata dictionary or a format entry is read as format 0.
    int format = 0;
    if (const plist::Value* meta = root.find("metadata"); meta && meta->kind == K::Dict) {
        if (const plist::Value* f = meta->find("format")) {
            if (f->kind != K::Integer || f->number < 0 || f->number > 3 || f->number != std::floor(f->number))
                return fail(key, "unsupported format");
            format = int(f->number);
        }
    }

    const double texW = texture->getPixelsWide();
    const double texH = texture->getPixelsHigh();
    std::vector<ParsedFrame> parsed;
    parsed.reserve(frames->dict.size());
    for (const auto& [name, rec] : frames->dict) {
        ParsedFrame pf;
        pf.name = name;
        std::string why = readFrame(rec, format, pf);
        if (!why.empty()) return fail(key, "frame \"" + name + "\": " + why);
        // A rotated picture lies turned in the texture: its width runs down the texture.
        double w = pf.rotated ? pf.rect.size.height : pf.rect.size.width;
        double h = pf.rotated ? pf.rect.size.width : pf.rect.size.height;
        // A 30x50 picture stored rotated at (100,0) covers 50 pixels across and 30 down, so the
        // texture must be at least 150 wide and 30 high. Touching the edge is allowed.
        if (pf.rect.origin.x + w > texW || pf.rect.origin.y + h > texH)
            return fail(key, "frame \"" + name + "\" lies outside its " + std::to_string(int(texW)) + "x" +
                                 std::to_string(int(texH)) + " texture");
        parsed.push_back(std::move(pf));
    }

    // Creates the entry even when the sheet has no frames, so isFileLoaded reports such a sheet as
    // loaded.
    auto& filed = files_[key];
    ++generation_;
    frames_.reserve(frames_.size() + parsed.size());
    filed.reserve(filed.size() + parsed.size());
    for (auto& pf : parsed) {
        auto frame = SpriteFrame::create(texture, pf.rect, pf.rotated, pf.offset, pf.original);
        frame->setName(pf.name);
        // Replaces a frame of the same name from any sheet. Names within one sheet are unique
        // because its dictionary holds each key once, so all frames of this read stand afterwards.
        frames_[pf.name] = frame;
        filed.push_back(frame);
    }
    // The frames an earlier read of the sheet filed that no longer stand (this read replaced
    // them, or another sheet did, or they were removed) go from its list: kept, they would
    // keep their textures alive, and each read would add to the list.
    const auto earlier = filed.end() - std::ptrdiff_t(parsed.size());
    // Only the part before this read's frames is searched. If an earlier read filed a, b and c and
    // this one files a and b, the old a and b go, while c stays listed so that removing the sheet
    // still removes it.
    filed.erase(std::remove_if(filed.begin(), earlier,
                               [this](const std::shared_ptr<SpriteFrame>& frame) {
                                   const auto f = frames_.find(frame->getName());
                                   return f == frames_.end() || f->second != frame;
                               }),
                earlier);
    // In that example the list is now c, a, b, so firstFrame is 3 - 2 = 1 and sheetStands checks
    // from the new a on.
    if (firstFrame != nullptr) *firstFrame = filed.size() - parsed.size();
    return true;
}

// The sheet is read here for its texture path and again once the texture has arrived. Passing
// texPath on makes the second read use the texture just loaded, whatever the sheet then names.
void SpriteFrameCache::addSpriteFramesWithFileAsync(const std::string& plistPath,
                                                    std::function<void(bool)> callback) {
    std::string texPath = texturePathForFile(plistPath);
    // A refused texture name does not end the load here, unlike in addSheetFile; the .png beside
    // the sheet is tried instead.
    if (texPath.empty()) texPath = replaceExtension(plistPath, ".png");
    TextureCache::instance().addImageAsync(
        texPath, [this, plistPath, texPath, callback](std::shared_ptr<Texture> t) {
            bool ok = t ? addSpriteFramesWithFile(plistPath, texPath)
                        : fail(plistPath, "texture \"" + texPath + "\" missing or unreadable");
            if (callback) callback(ok);
        });
}

// Files the frame under the given name without changing its own getName(). Replacing a sheet's
// frame this way makes sheetStands fail, so the next load of that sheet reads it again.
void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = std::move(frame);
    ++generation_;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto it = files_.find(fileKey(plistPath));
    // The sheet may have been filed under the plain name, when no file was found for it or when
    // its text was added with that key.
    if (it == files_.end()) it = files_.find(plistPath);
    if (it == files_.end()) return;
    for (const auto& frame : it->second) {
        auto f = frames_.find(frame->getName());
        // Only frames this sheet filed: a frame of the same name from a later sheet stays.
        if (f != frames_.end() && f->second == frame) frames_.erase(f);
    }
    // Must come before the files_ entry is erased, because the key is read from that entry.
    sheetsRead_.erase(it->first);
    files_.erase(it);
    ++generation_;
}

// The sheet's list in files_ still holds the frame, and with it the texture, until the sheet is
// removed or read again.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    ++generation_;
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    files_.clear();
    sheetsRead_.clear();
    ++generation_;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// Asks whether the sheet has an entry, not whether its frames are still in force.
bool SpriteFrameCache::isFileLoaded(const std::string& plistPath) const {
    return files_.count(fileKey(plistPath)) != 0 || files_.count(plistPath) != 0;
}

// Goes further than removeSpriteFrames by clearing the last error too. generation_ moves on
// instead of returning to zero, so a number noted earlier does not match again.
void SpriteFrameCache::reset() {
    frames_.clear();
    files_.clear();
    sheetsRead_.clear();
    lastError_.clear();
    ++generation_;
}

}  // namespace engine

#pragma once
// The sprite-frame files loaded into the engine's cache through addSpriteFrames and not
// removed since. Frame files that reach the cache any other way are not recorded.
#include <set>
#include <string>

namespace korin {

class SpriteFrameRecord {
public:
    // Loads the frame file into the cache; a file that loaded is recorded.
    static bool addSpriteFrames(const std::string& path);
    // Removes the file's frames from the cache and forgets it.
    static void removeSpriteFramesFromFile(const std::string& path);
    static bool exist(const std::string& path);
    // Forgets every record (the cache is left as it is): for a fresh start.
    static void clear();

private:
    static std::set<std::string>& loaded();
};

}  // namespace korin

#pragma once
// Loads pictures and sprite-frame files in the background (one per frame, through the
// engine's asynchronous queue) and reports PROGRESS (percentage, path) and COMPLETE.
#include <set>
#include <string>
#include <vector>

#include "src/korin/EventDispatcher.hpp"

namespace korin {

class AssetLoader : public EventDispatcher {
public:
    std::set<std::string> map;
    std::vector<std::string> list;
    size_t current = 0;

    void addPath(const std::string& path);
    void addPaths(const std::vector<std::string>& paths);
    void addPaths(const std::set<std::string>& paths);
    void start();

private:
    void finished();
};

}  // namespace korin

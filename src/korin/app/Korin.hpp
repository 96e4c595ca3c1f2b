#pragma once
// The framework's application object: the stage, the scene stack with per-scene texture
// reference counting, named services, the mediator map, the design resolution, the
// next-tick call and the runtime queries.
//
// Texture counting: every scene entry counts, per asset path, the widgets shown on it
// that need that path. A path no entry counts any more is removed from the caches ("U
// => "); one that only covered scenes count loses its GPU copy ("D => ") and is reloaded
// when its scene comes back ("R => "). Paths marked global are never released.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/View.hpp"
#include "src/korin/ClassRecord.hpp"
#include "src/korin/EventDispatcher.hpp"

namespace engine {
class SpriteFrame;
class SpriteFrameCache;
class TextureCache;
class UserDefault;
}  // namespace engine

namespace korin {

namespace display {
class Stage;
class UIScene;
class UIWidget;
class UIWindow;
}  // namespace display
class MediatorMap;
class Service;

using AssetSet = std::set<std::string>;

class Korin : public EventDispatcher {
public:
    // Design height of both policies; the show-all width for frames narrower than 1.5.
    static constexpr double DESIGN_HEIGHT = 640;
    static constexpr double SHOW_ALL_WIDTH = 1060;
    static constexpr double WIDE_RATIO = 1.5;

    // Makes the one instance (replacing an earlier one); the engine must run a scene.
    static Korin& create();
    static Korin& instance();
    static bool exists();
    static void destroy();

    ~Korin() override;

    engine::TextureCache& textureCache;
    engine::SpriteFrameCache& spriteFrameCache;
    engine::UserDefault& userDefaut;
    std::shared_ptr<display::Stage> stage;

    void register_(const std::shared_ptr<Service>& service);
    std::shared_ptr<Service> getService(const std::string& name) const;
    const ClassRecord* bindMediator(const ClassRecord* mediatorClass, const ClassRecord* viewClass);
    MediatorMap& mediatorMap() { return *_mediatorMap; }
    void setDesignResolutionSize(double width, double height,
                                 engine::ResolutionPolicy policy = engine::ResolutionPolicy::NO_BORDER);
    void show(const std::shared_ptr<display::UIWindow>& view,
              const nlohmann::json& setup = nlohmann::json::object());
    void callLater(std::function<void()> callback);

    void bindScene(const ClassRecord* sceneClass, const std::string& id);
    void setGlobalCache(const std::string& path);
    void loadAssets(const AssetSet& assets);
    void attachToCache(const std::shared_ptr<display::UIWidget>& target, const AssetSet& assets);
    void startScene(const std::string& id, const nlohmann::json& args = nlohmann::json::object());
    void pushScene(const std::string& id, const nlohmann::json& args = nlohmann::json::object());
    void popScene();
    std::shared_ptr<display::UIScene> topScene() const;
    size_t sceneCount() const { return _sceneStack.size(); }
    // The count of a path on the top entry (0 when absent).
    int topCount(const std::string& path) const;
    void clean();

    void setDisplayStats(bool show);
    std::shared_ptr<engine::SpriteFrame> getSpriteFrame(const std::string& name);
    std::string getImagePath(const std::string& path);
    std::string getPlatform();
    std::string getEngineVersion();
    int getVersion();
    void setVersion(int version);
    void relaunch();
    int getPlatformCode();

private:
    struct Target {
        std::weak_ptr<display::UIWidget> widget;
        AssetSet assets;
    };
    struct SceneEntry {
        std::shared_ptr<display::UIScene> scene;
        std::map<std::string, int> paths;
        std::map<const display::UIWidget*, Target> targets;
    };
    using EntryPtr = std::shared_ptr<SceneEntry>;

    Korin();
    void construct();
    void loadPath(const std::string& path);
    void releaseGpu(const std::string& path);
    void unloadPath(const std::string& path);
    bool stackCounts(const std::string& path) const;
    void count(const EntryPtr& entry, const std::shared_ptr<display::UIWidget>& widget, const AssetSet& assets);
    void uncount(const EntryPtr& entry, display::UIWidget* widget);
    void removeTopScene(bool keepShared);

    std::map<std::string, std::shared_ptr<Service>> _services;
    std::map<std::string, const ClassRecord*> _sceneCreators;
    std::vector<EntryPtr> _sceneStack;
    std::map<const display::UIWidget*, Listener> _sceneTargetRemovedHandlers;
    std::set<std::string> _globalCache;
    std::unique_ptr<MediatorMap> _mediatorMap;
    std::vector<std::shared_ptr<engine::CustomListener>> engineListeners_;
};

}  // namespace korin

/*
 * Runs the scene stack and ties each scene's assets to the engine's caches. Pushing a scene loads
 * its assets, counts them on a new stack entry, puts the scene on the stage and then frees GPU
 * copies only the covered scene needs; popping reverses this. Counts fall when a counted widget
 * reports that it left the stage, and a path that reaches zero goes through unloadPath. Services,
 * scene classes and global paths are plain lookups by name, and the platform queries at the end
 * pass straight to Runtime.
 */
#include "src/korin/app/Korin.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/Runtime.hpp"
#include "src/korin/Util.hpp"
#include "src/korin/app/MediatorMap.hpp"
#include "src/korin/app/Service.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/UIPopup.hpp"
#include "src/korin/display/UIScene.hpp"
#include "src/korin/display/UIWindow.hpp"

namespace korin {

using display::UIScene;
using display::UIWidget;

namespace {
std::shared_ptr<Korin>& current() {
    static std::shared_ptr<Korin> k;
    return k;
}
const util::Tracer& tracer() {
    static const util::Tracer t = util::trace("[Korin]");
    return t;
}
// Names that are members of the application object; a service may not take one.
const std::set<std::string>& memberNames() {
    static const std::set<std::string> names{"textureCache",
                                             "spriteFrameCache",
                                             "userDefaut",
                                             "stage",
                                             "_services",
                                             "_sceneCreators",
                                             "_sceneStack",
                                             "_sceneTargetRemovedHandlers",
                                             "_globalCache",
                                             "_mediatorMap",
                                             "register",
                                             "bindMediator",
                                             "setDesignResolutionSize",
                                             "show",
                                             "callLater",
                                             "bindScene",
                                             "setGlobalCache",
                                             "loadAssets",
                                             "attachToCache",
                                             "startScene",
                                             "pushScene",
                                             "popScene",
                                             "topScene",
                                             "clean",
                                             "setDisplayStats",
                                             "getSpriteFrame",
                                             "getImagePath",
                                             "getPlatform",
                                             "getEngineVersion",
                                             "getVersion",
                                             "setVersion",
                                             "relaunch",
                                             "getPlatformCode",
                                             "addEventListener",
                                             "removeEventListener",
                                             "dispatchEvent",
                                             "hasEventListener",
                                             "class"};
    return names;
}
}  // namespace

// The old instance is fully gone before the new one is built. The new one is stored before
// construct() runs, so code reached from there can already call instance().
Korin& Korin::create() {
    destroy();
    current().reset(new Korin());
    current()->construct();
    return *current();
}

Korin& Korin::instance() {
    kzAssert(current() != nullptr, "Korin is not made");
    return *current();
}

bool Korin::exists() {
    return current() != nullptr;
}

void Korin::destroy() {
    // Emptying the holder first means exists() is false while the destructor runs, which happens
    // when old goes out of scope.
    auto old = std::move(current());
    current().reset();
    (void)old;
}

Korin::Korin()
    : textureCache(engine::TextureCache::instance()),
      spriteFrameCache(engine::SpriteFrameCache::instance()),
      userDefaut(engine::UserDefault::instance()) {}

Korin::~Korin() {
    // The engine listeners call this object through a raw pointer, so they must come off the
    // dispatcher before it dies.
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    for (auto& l : engineListeners_) dispatcher.removeEventListener(l.get());
    _mediatorMap.reset();
    if (stage && stage->hasNode()) stage->cobj()->removeFromParent();
}

// The stage must exist before the design size is set, because setDesignResolutionSize() updates
// the stage's bounds and validates its display.
void Korin::construct() {
    auto& director = engine::Director::instance();
    stage = display::Stage::create();
    if (auto scene = director.getRunningScene()) scene->addChild(stage->cobj());
    _mediatorMap = std::make_unique<MediatorMap>(stage);

    // The wide case fixes the height at 640 and lets the width follow the frame's ratio: 1920x1080
    // has ratio 1.78 and gives about 1138x640. A 1024x768 frame has ratio 1.33 and gets the fixed
    // 1060x640.
    engine::Size frame = director.getView().getFrameSize();
    // A zero frame (no window yet) has no ratio: the show-all design then serves.
    if (frame.width > 0 && frame.height > 0 && frame.width / frame.height >= WIDE_RATIO)
        setDesignResolutionSize(frame.width * DESIGN_HEIGHT / frame.height, DESIGN_HEIGHT,
                                engine::ResolutionPolicy::NO_BORDER);
    else
        setDesignResolutionSize(SHOW_ALL_WIDTH, DESIGN_HEIGHT, engine::ResolutionPolicy::SHOW_ALL);

    auto& dispatcher = director.getEventDispatcher();
    // Re-sends an engine event as an event of this object. The stored listener keeps its own copy
    // of the name and is kept in engineListeners_ so that the destructor can remove it.
    auto relay = [this, &dispatcher](const char* engineEvent, const char* event) {
        std::string ev = event;
        engineListeners_.push_back(dispatcher.addCustomEventListener(
            engineEvent, [this, ev](engine::EventCustom&) { dispatchEvent(ev); }));
    };
    relay(engine::Director::EVENT_AFTER_UPDATE, Event::AFTER_UPDATE);
    relay(engine::Director::EVENT_PAUSE, Event::PAUSE);
    relay(engine::Director::EVENT_RESUME, Event::RESUME);
}

void Korin::register_(const std::shared_ptr<Service>& service) {
    kzAssert(service && !service->name.empty(), "unnamed service");
    // A name can be registered once; registering it again trips the assertion instead of replacing
    // the service.
    kzAssert(!memberNames().count(service->name) && !_services.count(service->name), "variable conflict");
    tracer()("register service: " + service->name);
    _services[service->name] = service;
}

std::shared_ptr<Service> Korin::getService(const std::string& name) const {
    auto it = _services.find(name);
    return it == _services.end() ? nullptr : it->second;
}

const ClassRecord* Korin::bindMediator(const ClassRecord* mediatorClass, const ClassRecord* viewClass) {
    _mediatorMap->bind(mediatorClass, viewClass);
    return viewClass;
}

void Korin::setDesignResolutionSize(double width, double height, engine::ResolutionPolicy policy) {
    engine::Director::instance().getView().setDesignResolutionSize(width, height, policy);
    stage->updateBounds();
    stage->validateDisplay();
}

// The window opens in the top scene's popup layer, so a scene must have been pushed. A setup that
// is not an object, null included, becomes an empty object.
void Korin::show(const std::shared_ptr<display::UIWindow>& view, const nlohmann::json& setup) {
    kzAssert(!_sceneStack.empty(), "no scene exist");
    _sceneStack.back()->scene->popup->show(view, setup.is_object() ? setup : nlohmann::json::object());
}

void Korin::callLater(std::function<void()> callback) {
    auto scheduler = engine::Director::instance().getScheduler();
    // schedule() returns the id only after the closure is made, so both share a heap cell that is
    // filled on return and read at the first tick. The closure holds the scheduler weakly, since
    // the scheduler holds the closure.
    auto id = std::make_shared<engine::ScheduleId>(engine::Scheduler::INVALID_ID);
    std::weak_ptr<engine::Scheduler> weak = scheduler;
    *id = scheduler->schedule([weak, id, callback = std::move(callback)](double) {
        if (auto s = weak.lock()) s->unschedule(*id);
        callback();
    });
}

void Korin::bindScene(const ClassRecord* sceneClass, const std::string& id) {
    kzAssert(sceneClass != nullptr, "");
    _sceneCreators[id] = sceneClass;
}

// Only marks the path and loads nothing. unloadPath compares the exact string, so a sheet is
// marked by its .plist path, not by its image.
void Korin::setGlobalCache(const std::string& path) {
    _globalCache.insert(path);
}

void Korin::loadAssets(const AssetSet& assets) {
    for (auto& path : assets) loadPath(path);
}

// A .plist brings in its frames first and then the image behind them. The texture is added if the
// cache lacks it, reloaded if only its GPU copy is gone, and left alone otherwise.
void Korin::loadPath(const std::string& path) {
    std::string texture = path;
    if (path.find(".plist") != std::string::npos) {
        if (!spriteFrameCache.isFileLoaded(path)) {
            spriteFrameCache.addSpriteFramesWithFile(path);
            util::log("L => " + path);
        }
        texture = getImagePath(path);
    }
    auto cached = textureCache.getTextureForKey(texture);
    if (!cached) {
        textureCache.addImage(texture);
        util::log("L => " + texture);
    } else if (!cached->hasGLTexture()) {
        textureCache.reloadTexture(texture);
        util::log("R => " + texture);
    }
}

// The texture stays in the cache without its GPU copy, the state in which loadPath reloads it.
// Global paths are not checked here, so callers must do that.
void Korin::releaseGpu(const std::string& path) {
    std::string texture = getImagePath(path);
    auto cached = textureCache.getTextureForKey(texture);
    if (cached && cached->hasGLTexture()) {
        textureCache.releaseGLTexture(texture);
        util::log("D => " + texture);
    }
}

bool Korin::stackCounts(const std::string& path) const {
    for (auto& e : _sceneStack)
        if (e->paths.count(path)) return true;
    return false;
}

// The caller must first take the path off its own entry, or stackCounts() would still find it. A
// path that some stacked scene counts loses just its GPU copy; otherwise it leaves the caches.
void Korin::unloadPath(const std::string& path) {
    if (_globalCache.count(path)) return;
    if (stackCounts(path)) {
        releaseGpu(path);
        return;
    }
    if (path.find(".plist") != std::string::npos) {
        spriteFrameCache.removeSpriteFramesFromFile(path);
        textureCache.removeTextureForKey(getImagePath(path));
    } else {
        textureCache.removeTextureForKey(path);
    }
    util::log("U => " + path);
}

void Korin::count(const EntryPtr& entry, const std::shared_ptr<UIWidget>& widget, const AssetSet& assets) {
    entry->targets[widget.get()] = Target{widget, assets};
    for (auto& p : assets) ++entry->paths[p];
    // A widget has one removal handler across all entries, so counting it again replaces the old
    // handler instead of adding a second that would uncount twice.
    auto old = _sceneTargetRemovedHandlers.find(widget.get());
    if (old != _sceneTargetRemovedHandlers.end())
        widget->removeEventListener(Event::REMOVED_FORM_STAGE, old->second);
    // The entry owns the scene and the scene can own this listener, so a shared pointer here would
    // form a cycle. The raw widget pointer serves as the lookup key.
    std::weak_ptr<SceneEntry> weakEntry = entry;
    UIWidget* raw = widget.get();
    Listener handler([this, weakEntry, raw](const Event&) {
        if (auto e = weakEntry.lock()) uncount(e, raw);
    });
    _sceneTargetRemovedHandlers[raw] = handler;
    widget->addEventListener(Event::REMOVED_FORM_STAGE, handler);
}

void Korin::uncount(const EntryPtr& entry, UIWidget* widget) {
    auto t = entry->targets.find(widget);
    // A widget that was not counted on this entry is ignored, which lets attachToCache() call this
    // on first use.
    if (t == entry->targets.end() || t->second.assets.empty()) return;
    // Copied because erasing the target below destroys the original set.
    AssetSet assets = t->second.assets;
    auto live = t->second.widget.lock();
    auto h = _sceneTargetRemovedHandlers.find(widget);
    if (h != _sceneTargetRemovedHandlers.end()) {
        if (live) live->removeEventListener(Event::REMOVED_FORM_STAGE, h->second);
        _sceneTargetRemovedHandlers.erase(h);
    }
    entry->targets.erase(t);
    for (auto& p : assets) {
        auto it = entry->paths.find(p);
        // A path with no count is treated as having one, so it ends at 0 and is unloaded. A count
        // of 2 drops to 1 and the path stays.
        int n = (it == entry->paths.end() ? 1 : it->second) - 1;
        if (n <= 0) {
            entry->paths.erase(p);
            unloadPath(p);
        } else {
            entry->paths[p] = n;
        }
    }
}

// Counts on the top scene and loads nothing. A target counted there before is uncounted first, so
// its paths are not counted twice; an empty set returns early and leaves an earlier count as it
// is.
void Korin::attachToCache(const std::shared_ptr<UIWidget>& target, const AssetSet& assets) {
    if (assets.empty()) return;
    kzAssert(!_sceneStack.empty(), "no scene stack");
    auto& top = _sceneStack.back();
    uncount(top, target.get());
    count(top, target, assets);
}

void Korin::pushScene(const std::string& id, const nlohmann::json& args) {
    auto it = _sceneCreators.find(id);
    kzAssert(!id.empty() && it != _sceneCreators.end(), "");
    if (!_sceneStack.empty()) _sceneStack.back()->scene->setVisible(false);
    auto scene = std::dynamic_pointer_cast<UIScene>(
        it->second->newInstance(args.is_object() ? args : nlohmann::json::object()));
    kzAssert(scene != nullptr, "");
    auto entry = std::make_shared<SceneEntry>();
    entry->scene = scene;
    // The entry must be on the stack before onCreate(), so that attachToCache() calls made there
    // count on the new scene.
    _sceneStack.push_back(entry);
    loadAssets(scene->assets);
    if (!scene->assets.empty()) count(entry, scene, scene->assets);
    stage->addChild(scene);
    scene->onCreate();
    // Runs after onCreate() so that paths attached there are known. If the scene below counts a
    // and b and the new one counts b, only a loses its GPU copy, unless a is global.
    if (_sceneStack.size() > 1) {
        auto& below = _sceneStack[_sceneStack.size() - 2];
        for (auto& [path, n] : below->paths)
            if (!entry->paths.count(path) && !_globalCache.count(path)) releaseGpu(path);
    }
    dispatchEvent(Event::SCENE_CHANGE, std::shared_ptr<UIScene>(scene));
}

void Korin::startScene(const std::string& id, const nlohmann::json& args) {
    // The id is checked before the top scene is removed. On an empty stack the removal does
    // nothing and this is a plain push.
    kzAssert(!id.empty() && _sceneCreators.count(id), "");
    removeTopScene(false);
    pushScene(id, args);
}

void Korin::popScene() {
    removeTopScene(true);
    if (!_sceneStack.empty()) {
        auto& top = _sceneStack.back();
        // Restores the GPU copies freed while the scene was covered, before it becomes visible.
        // Popping the last scene sends no event.
        for (auto& [path, n] : top->paths) loadPath(path);
        top->scene->setVisible(true);
        dispatchEvent(Event::SCENE_CHANGE, std::shared_ptr<UIScene>(top->scene));
        std::string symbol;
        if (top->scene->view) symbol = display::record::text(top->scene->view->data, "symbol");
        dispatchEvent(Event::GUIDE, symbol, top->scene->view);
    }
}

void Korin::removeTopScene(bool keepShared) {
    if (_sceneStack.empty()) return;
    // This reference keeps the popped entry alive, so the weak pointers in the removal handlers
    // still resolve while the scene leaves the stage.
    EntryPtr removed = _sceneStack.back();
    _sceneStack.pop_back();
    std::set<std::string> kept;
    // An extra count keeps shared paths from reaching zero during the removal. A path counted once
    // goes to 2, drops back to 1 when its widget leaves, and so keeps the GPU copy the scene below
    // needs.
    if (keepShared && !_sceneStack.empty()) {
        auto& below = _sceneStack.back();
        for (auto& [path, n] : removed->paths)
            if (below->paths.count(path)) {
                ++n;
                kept.insert(path);
            }
    }
    stage->removeChild(removed->scene);
    // Widgets that did not leave with the scene move to the scene that holds them.
    auto targets = removed->targets;
    // Walks a copy, as the loop erases from the real map. For each live widget it climbs the
    // parents until it meets a scene still on the stack.
    for (auto& [raw, target] : targets) {
        auto widget = target.widget.lock();
        if (!widget) continue;
        for (auto* p = widget->parent; p && p != stage.get(); p = p->parent) {
            EntryPtr holder;
            for (auto& e : _sceneStack)
                if (e->scene.get() == p) holder = e;
            if (!holder) continue;
            for (auto& path : target.assets) removed->paths.erase(path);
            // Without this erase the last loop would remove the handler that count() is about to
            // install.
            removed->targets.erase(raw);
            count(holder, widget, target.assets);
            break;
        }
    }
    // A shared path at 1 has just the extra count left, so it is dropped without unloading.
    for (auto& path : kept) {
        auto it = removed->paths.find(path);
        if (it != removed->paths.end() && it->second == 1) removed->paths.erase(it);
    }
    auto left = removed->paths;
    for (auto& [path, n] : left) {
        if (_globalCache.count(path)) continue;
        tracer()("########## some program when release image(" + path + ")? ############");
        unloadPath(path);
    }
    // Clears handlers still keyed by widgets of this scene, so that no address of a destroyed
    // widget stays in the map.
    for (auto& [raw, target] : removed->targets) {
        auto h = _sceneTargetRemovedHandlers.find(raw);
        if (h == _sceneTargetRemovedHandlers.end()) continue;
        if (auto w = target.widget.lock()) w->removeEventListener(Event::REMOVED_FORM_STAGE, h->second);
        _sceneTargetRemovedHandlers.erase(h);
    }
}

std::shared_ptr<UIScene> Korin::topScene() const {
    return _sceneStack.empty() ? nullptr : _sceneStack.back()->scene;
}

int Korin::topCount(const std::string& path) const {
    if (_sceneStack.empty()) return 0;
    auto it = _sceneStack.back()->paths.find(path);
    return it == _sceneStack.back()->paths.end() ? 0 : it->second;
}

// Scenes go first, while services can still be looked up. Scene bindings, mediator bindings and
// global paths stay.
void Korin::clean() {
    while (!_sceneStack.empty()) removeTopScene(false);
    // Services leave the map before any delete_() runs, so getService() finds none of them during
    // the shutdown.
    auto services = std::move(_services);
    _services.clear();
    for (auto& [name, service] : services) {
        service->delete_();
        tracer()("unregister service: " + name);
    }
    removeAllEventListeners();
}

void Korin::setDisplayStats(bool show) {
    engine::Director::instance().setDisplayStats(show);
}
std::shared_ptr<engine::SpriteFrame> Korin::getSpriteFrame(const std::string& name) {
    return spriteFrameCache.getSpriteFrameByName(name);
}
std::string Korin::getImagePath(const std::string& path) {
    return Runtime::instance().getImagePath(path);
}
std::string Korin::getPlatform() {
    return Runtime::instance().getPlatform();
}
std::string Korin::getEngineVersion() {
    return Runtime::instance().getEngineVersion();
}
int Korin::getVersion() {
    return Runtime::instance().getVersion();
}
void Korin::setVersion(int version) {
    Runtime::instance().setVersion(version);
}
void Korin::relaunch() {
    Runtime::instance().relaunch();
}
int Korin::getPlatformCode() {
    return Runtime::instance().getPlatformCode();
}

}  // namespace korin

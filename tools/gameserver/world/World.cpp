#include "tools/gameserver/world/World.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/native/LogText.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

#ifndef KZ_GAMESERVER_SCHEMA
#error "KZ_GAMESERVER_SCHEMA names the schema file"
#endif

namespace tools::world {
namespace {

// How often the control file is looked at between requests (every request looks at it too).
constexpr auto kControlLook = std::chrono::milliseconds(100);

// What a client is told when the tables know no handler for its request, and when a handler
// failed on the server's side.
const char* const kNotServed = "该功能暂未开放";
const char* const kServerFault = "服务器出错，请稍后再试";
const char* const kMalformed = "请求无效";

}  // namespace

int64_t Context::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Store& Context::store() {
    return world.store();
}

const Content& Context::content() {
    return world.content();
}

const Switches& Context::switches() {
    return world.switches();
}

void refuseWithHint(Context& cx, const std::string& why) {
    cx.send(korin::Packet(ST_REMOVE_WAIT));
    korin::Packet hint(SPT_HINT_TEXT);
    hint.writeString(why);
    cx.send(std::move(hint));
}

std::string World::schemaText() {
    std::ifstream in(KZ_GAMESERVER_SCHEMA, std::ios::binary);
    if (!in) throw StoreError(std::string("cannot read the schema ") + KZ_GAMESERVER_SCHEMA);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

World::World(PacketServer& server, WorldOptions options)
    : server_(server),
      options_(std::move(options)),
      control_(options_.dataDir / "control.json", [this](const std::string& line) { log(line); }) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec)
        throw StoreError("cannot make the data folder " + options_.dataDir.string() + ": " + ec.message());
    store_ = std::make_unique<Store>(options_.dataDir / "world.sqlite", schemaText());
    content_ = std::make_unique<Content>(options_.contentRoot);
    sets_ = allHandlerSets();
    for (const auto& set : sets_) {
        for (const auto& row : set.table) {
            if (!rows_.emplace(row.request, row).second) {
                throw std::logic_error(protocol::name(row.request) +
                                       " is in two handler tables (the second: " + set.name + ")");
            }
            server_.on(row.request, [this](Link& link, korin::Packet& packet) { dispatch(link, packet); });
        }
    }
    server_.onUnhandled([this](Link& link, korin::Packet& packet) { dispatch(link, packet); });
    server_.onLinkClosed([this](int link) { linkClosed(link); });
    server_.onIdle([this] { idle(); });
    // A file present at the start has no link to act on: its one-shot switches lapse.
    control_.refresh();
    control_.takeNow();
    control_.takeDropNow();
    log("world of " + options_.dataDir.string() + " at migration " + std::to_string(store_->version()) +
        ", first town " + std::to_string(content_->firstTown()));
}

World::~World() {
    server_.stop();
    server_.onUnhandled({});
    server_.onLinkClosed({});
    server_.onIdle({});
}

void World::log(const std::string& line) const {
    korin::writeLogLine("GameWorld", line);
}

Session* World::session(int link) {
    const auto it = sessions_.find(link);
    return it == sessions_.end() ? nullptr : &it->second;
}

int World::linkOfRole(int64_t role) const {
    for (const auto& [link, s] : sessions_) {
        if (role != 0 && s.role == role) return link;
    }
    return 0;
}

void World::send(int link, const korin::Packet& packet) {
    if (Link* l = server_.findLink(link)) l->send(packet);
}

void World::drop(int link) {
    if (Link* l = server_.findLink(link)) l->drop();
}

const HandlerRow* World::rowOf(uint16_t type) const {
    const auto it = rows_.find(type);
    return it == rows_.end() ? nullptr : &it->second;
}

void World::dispatch(Link& link, korin::Packet& packet) {
    const uint16_t type = packet.getType();
    const std::string what = "link " + std::to_string(link.id()) + " " + protocol::name(type);
    Session& session = sessions_.try_emplace(link.id(), Session::of(link.id())).first->second;
    takeControl();
    const auto rule = control_.take(type);
    if (rule && rule->answer) {
        log(what + ": answered by the control file");
        for (const auto& p : *rule->answer) link.send(p);
        if (rule->drop) link.drop();
        return;
    }
    const HandlerRow* row = rowOf(type);
    if (!row) {
        log("[ERR] " + what + ": no handler serves it");
        refuse(nullptr, session, kNotServed);
        return;
    }

    Context cx(*this, session);
    Request rq(packet);
    std::string refusal;
    try {
        store_->begin();
        row->handle(cx, rq);
        if (!rq.ok()) throw Refused(kMalformed);
        store_->commit();
    } catch (const Refused& r) {
        refusal = r.what();
        if (rq.ok())
            log(what + " refused: " + refusal);
        else
            log("[ERR] " + what + ": malformed (" + packet.badReason() + "), refused");
    } catch (const std::exception& e) {
        refusal = kServerFault;
        log("[ERR] " + what + " failed: " + e.what());
    } catch (...) {
        refusal = kServerFault;
        log("[ERR] " + what + " failed");
    }
    if (!refusal.empty()) {
        store_->rollback();
        refuse(row, session, refusal);
        return;
    }
    apply(cx);
    if (rule) {
        for (const auto& p : rule->then) link.send(p);
        if (rule->drop) link.drop();
    }
}

void World::actFor(const Session& session, const std::function<void(Context&)>& work) {
    Context cx(*this, session);
    try {
        store_->begin();
        work(cx);
        store_->commit();
    } catch (const std::exception& e) {
        if (store_->inTransaction()) store_->rollback();
        log("for link " + std::to_string(session.link) + ": " + e.what());
        return;
    }
    apply(cx);
}

void World::refuse(const HandlerRow* row, Session& session, const std::string& why) {
    Context cx(*this, session);
    (row ? row->refuse : refuseWithHint)(cx, why);
    for (auto& out : cx.out_) send(out.link, out.packet);
}

void World::apply(Context& cx) {
    if (Session* s = session(cx.session.link)) *s = cx.session;
    for (auto& out : cx.out_) send(out.link, out.packet);
    for (auto& effect : cx.effects_) effect();
    for (int link : cx.drops_) drop(link);
}

void World::takeControl() {
    lastControlLook_ = std::chrono::steady_clock::now();
    if (!control_.refresh()) return;
    const auto packets = control_.takeNow();
    const bool dropAll = control_.takeDropNow();
    for (const auto& [link, s] : sessions_) {
        for (const auto& p : packets) send(link, p);
        if (dropAll) drop(link);
    }
    if (dropAll) log("control file: every link dropped");
}

void World::idle() {
    if (std::chrono::steady_clock::now() - lastControlLook_ >= kControlLook) takeControl();
    for (auto& set : sets_) {
        if (set.tick) guarded(std::string(set.name) + " tick", [&] { set.tick(*this); });
    }
}

void World::guarded(const std::string& what, const std::function<void()>& step) {
    // Between requests no client waits for an answer: a failure is logged and serving goes on.
    try {
        if (store_->inTransaction()) store_->rollback();
        step();
    } catch (const std::exception& e) {
        log("[ERR] " + what + " failed: " + e.what());
    } catch (...) {
        log("[ERR] " + what + " failed");
    }
    if (store_->inTransaction()) store_->rollback();
}

void World::linkClosed(int link) {
    const auto it = sessions_.find(link);
    if (it == sessions_.end()) return;
    const Session gone = it->second;
    sessions_.erase(it);
    for (auto& set : sets_) {
        if (set.leave)
            guarded(std::string(set.name) + " leave of link " + std::to_string(link),
                    [&] { set.leave(*this, gone); });
    }
}

}  // namespace tools::world

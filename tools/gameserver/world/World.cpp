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

// How often the control file is looked at between requests (every round of requests looks at it
// too, before its first request).
constexpr auto kControlLook = std::chrono::milliseconds(100);

// What a request that wrote to the store costs its link's round, in packets that only read:
// a link flooding writes has fewer of them served a round, so the others' turns stay short.
constexpr size_t kWriteCost = 4;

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
    server_.onRoundServed([this] {
        sealRound();
        release();
    });
    // The sync thread wakes the serving loop, which then writes what the sync released.
    store_->onSynced([&server = server_] { server.wake(); });
    server_.onIdle([this] { idle(); });
    // A file present at the start has no link to act on: its one-shot switches lapse.
    control_.refresh();
    control_.takeNow();
    control_.takeDropNow();
    log("world of " + options_.dataDir.string() + " at migration " + std::to_string(store_->version()) +
        ", first town " + std::to_string(content_->firstTown()));
}

World::~World() {
    store_->onSynced({});
    server_.stop();
    server_.onUnhandled({});
    server_.onLinkClosed({});
    server_.onRoundServed({});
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
    if (!releasing_) return outbox_.push_back({link, packet});
    if (Link* l = server_.findLink(link)) l->send(packet);
}

void World::drop(int link) {
    if (!releasing_) return outbox_.push_back({link, std::nullopt});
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
    if (held_.empty()) takeControl();
    const auto rule = control_.take(type);
    if (rule && rule->answer) {
        logFor(link.id(), what + ": answered by the control file");
        auto cx = std::make_unique<Context>(*this, session);
        for (const auto& p : *rule->answer) cx->send(p);
        if (rule->drop) cx->drop(link.id());
        hold(std::move(cx), nullptr, true);
        return;
    }
    const HandlerRow* row = rowOf(type);
    if (!row) {
        logFor(link.id(), "[ERR] " + what + ": no handler serves it");
        refuse(nullptr, session, kNotServed);
        return;
    }

    auto cx = std::make_unique<Context>(*this, session);
    Request rq(packet);
    std::string refusal;
    const int64_t changesBefore = store_->totalChanges();
    try {
        store_->beginStep();
        row->handle(*cx, rq);
        if (!rq.ok()) throw Refused(kMalformed);
        store_->keepStep();
    } catch (const Refused& r) {
        refusal = r.what();
        if (rq.ok())
            logFor(link.id(), what + " refused: " + refusal);
        else
            logFor(link.id(), "[ERR] " + what + ": malformed (" + packet.badReason() + "), refused");
    } catch (const std::exception& e) {
        refusal = kServerFault;
        logFor(link.id(), "[ERR] " + what + " failed: " + e.what());
    } catch (...) {
        refusal = kServerFault;
        logFor(link.id(), "[ERR] " + what + " failed");
    }
    if (store_->totalChanges() != changesBefore) link.charge(kWriteCost - 1);
    if (!refusal.empty()) {
        store_->undoStep();
        refuse(row, session, refusal);
        return;
    }
    // The link's next request in this round works on the session as this one left it.
    keepBefore(session);
    session = cx->session;
    if (rule) {
        for (const auto& p : rule->then) cx->send(p);
        if (rule->drop) cx->drop(link.id());
    }
    hold(std::move(cx), row, false);
}

void World::actFor(const Session& session, const std::function<void(Context&)>& work) {
    // Between rounds (a tick, a leave) the work commits at once; inside one it joins the round.
    const bool ownRound = held_.empty() && !store_->inTransaction();
    auto cx = std::make_unique<Context>(*this, session);
    try {
        store_->beginStep();
        work(*cx);
        store_->keepStep();
    } catch (const std::exception& e) {
        store_->undoStep();
        logFor(session.link, "for link " + std::to_string(session.link) + ": " + e.what());
        if (ownRound) sealRound();
        return;
    }
    if (Session* s = this->session(cx->session.link)) {
        keepBefore(*s);
        *s = cx->session;
    }
    hold(std::move(cx), nullptr, false);
    if (ownRound) sealRound();
}

void World::refuse(const HandlerRow* row, Session& session, const std::string& why) {
    auto cx = std::make_unique<Context>(*this, session);
    (row ? row->refuse : refuseWithHint)(*cx, why);
    hold(std::move(cx), row, true);
}

void World::hold(std::unique_ptr<Context> cx, const HandlerRow* row, bool refused) {
    held_.push_back(Held{std::move(cx), row, refused});
}

void World::keepBefore(const Session& session) {
    before_.try_emplace(session.link, session);
}

void World::sealRound() {
    if (held_.empty() && outbox_.empty() && !store_->inTransaction()) return;
    bool committed = true;
    if (store_->inTransaction()) {
        try {
            store_->commit();
        } catch (const std::exception& e) {
            log(std::string("[ERR] the round's commit failed, its ") + std::to_string(held_.size()) +
                " requests are answered as failed: " + e.what());
            store_->rollback();
            committed = false;
        }
    }
    auto held = std::move(held_);
    auto before = std::move(before_);
    held_.clear();
    before_.clear();
    if (!committed) {
        // Nothing of the round is stored: its sessions go back to where they were, and every
        // request that was not refused anyway is told it failed.
        for (auto& [link, was] : before) {
            if (Session* s = session(link)) *s = was;
        }
    }
    for (auto& h : held) {
        if (committed || h.refused) {
            queue(*h.cx);
            if (committed)
                for (auto& effect : h.cx->effects_) effect();
            for (int link : h.cx->drops_) drop(link);
        } else if (h.row) {
            if (Session* s = session(h.cx->session.link)) {
                Context failed(*this, *s);
                h.row->refuse(failed, kServerFault);
                queue(failed);
            }
        }
    }
    sealed_.push_back(Batch{store_->ticket(), std::move(outbox_)});
    outbox_.clear();
}

void World::release() {
    while (!sealed_.empty()) {
        const WalSync::State state = store_->syncState(sealed_.front().ticket);
        if (state == WalSync::State::Pending) return;
        const Batch batch = std::move(sealed_.front());
        sealed_.pop_front();
        releasing_ = true;
        for (const auto& out : batch.out) {
            // A commit that never reached the disk may be gone after a crash: its links are
            // closed untold, and find the store as it is when they come back.
            if (state == WalSync::State::Failed || !out.packet)
                drop(out.link);
            else
                send(out.link, *out.packet);
        }
        releasing_ = false;
    }
}

void World::queue(const Context& cx) {
    for (const auto& out : cx.out_) send(out.link, out.packet);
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
    sealRound();
    linkLog_.flush();
    if (std::chrono::steady_clock::now() - lastControlLook_ >= kControlLook) takeControl();
    for (auto& set : sets_) {
        if (set.tick) guarded(std::string(set.name) + " tick", [&] { set.tick(*this); });
    }
    sealRound();
    release();
}

void World::guarded(const std::string& what, const std::function<void()>& step) {
    // Between requests no client waits for an answer: a failure is logged and serving goes on.
    // A round still open is committed first, and what the step sends is queued behind its own
    // commit.
    sealRound();
    try {
        step();
    } catch (const std::exception& e) {
        log("[ERR] " + what + " failed: " + e.what());
    } catch (...) {
        log("[ERR] " + what + " failed");
    }
    if (store_->inTransaction()) store_->rollback();
    sealRound();
}

void World::linkClosed(int link) {
    linkLog_.forget(link);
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

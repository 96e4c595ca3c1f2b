#pragma once
// Shared set-up of the session tests: a clean session table, clean hooks and connections, a
// fixed wall clock, and stand-in member classes that record their hooks and packets.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace session_test {

// Every call a stand-in member saw: "<member>#<instance>.<what>".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// A member with both hooks and one packet method that reads (uint, string).
struct Recorder {
    std::string name;
    int instance;
    static int& made() {
        static int n = 0;
        return n;
    }
    explicit Recorder(std::string n) : name(std::move(n)), instance(++made()) { note("new"); }
    void note(const std::string& what) const {
        journal().push_back(name + "#" + std::to_string(instance) + "." + what);
    }
    void destroy() { note("destroy"); }
    void release() { note("release"); }
    void on_packet(korin::Packet& packet) {
        korin::PacketReader in(packet);
        const uint32_t number = in.readUint();
        const std::string text = in.readString();
        if (in.isBad()) return;  // a short packet changes nothing
        note("packet " + std::to_string(number) + " " + text);
    }
    void on_nothing() { note("nothing"); }
    // A handler that meets a fault of its own after reading the packet.
    void on_fault(korin::Packet& packet) {
        on_packet(packet);
        throw std::out_of_range("row out of range");
    }
};

// A member class without hooks.
struct Plain {
    explicit Plain(std::string) {}
};

// Files a Recorder under the name: `methods` take the packet, `bare` take nothing, `faulty`
// take the packet and then throw.
inline void file_recorder(const std::string& name, const std::vector<std::string>& methods = {},
                          const std::vector<std::string>& bare = {}, const std::vector<std::string>& faulty = {}) {
    auto table = std::make_shared<KzPacketMethodTable<Recorder>>();
    for (const auto& m : methods) table->on(m, &Recorder::on_packet);
    for (const auto& m : bare) table->on(m, &Recorder::on_nothing);
    for (const auto& m : faulty) table->on(m, &Recorder::on_fault);
    KzSession::file_factory(name, [name, table] {
        return std::make_shared<KzSessionSlot<Recorder>>(std::make_shared<Recorder>(name), table);
    });
}

inline void file_plain(const std::string& name) {
    KzSession::file_factory(name, [name] {
        return std::make_shared<KzSessionSlot<Plain>>(std::make_shared<Plain>(name), nullptr);
    });
}

// A packet of the type holding (uint, string).
inline std::shared_ptr<korin::Packet> packet_of(int type, uint32_t number, const std::string& text) {
    auto p = std::make_shared<korin::Packet>(static_cast<uint16_t>(type));
    p->writeUint(number);
    p->writeString(text);
    // The handler reads a received packet from its start.
    return std::make_shared<korin::Packet>(static_cast<uint16_t>(type), p->body());
}

// Stands in for the scene on screen and the animation cache the session functions reach;
// each step does nothing until a case gives it something to do.
struct SessionSteps : KzSceneTeardown, KzAnimationPurge {
    std::function<void()> scene = [] {};
    std::function<void()> purge = [] {};
    void destroy_current_scene() override { scene(); }
    void purge_battle_animations() override { purge(); }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        filed_ = KzSession::factories();
        KzSession::clear();
        KzTimerMng::clear_all_timer();
        journal().clear();
        Recorder::made() = 0;
        KzSession::set_clock([this] { return clock; });
        g_center_socket().reset();
        g_socket() = std::make_shared<KzNetwork>();
        destroy_notify_layer();
    }
    void TearDown() override {
        KzSession::clear();
        KzSession::set_factories(filed_);
        KzTimerMng::clear_all_timer();
        KzSession::set_clock({});
        g_center_socket().reset();
        g_socket().reset();
        destroy_notify_layer();
    }

    size_t count(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : journal()) n += e == entry;
        return n;
    }
    static size_t lines_with(const engine::LogCapture& log, const std::string& fragment) {
        size_t n = 0;
        for (const auto& l : log.lines()) n += l.find(fragment) != std::string::npos;
        return n;
    }

    int64_t clock = 1000;
    SessionSteps steps;
    KzUpcall<KzSceneTeardown>::Scoped scene_steps{&steps};
    KzUpcall<KzAnimationPurge>::Scoped purge_steps{&steps};
    std::map<std::string, KzSession::Factory> filed_;
    engine::TestDriver driver;
};

}  // namespace session_test

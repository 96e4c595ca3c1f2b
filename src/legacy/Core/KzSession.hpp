#pragma once
// The session table: every running controller and manager of the game layer by member name
// (its class name), one instance each, and the session record STATUS once a login session has
// begun.
//
// Members are made by name from filed factories: a member class files its factory (and its
// table of packet methods) under its name when its module is built, and the session functions
// make the members of their fixed orders from those factories. A member's hooks destroy() and
// release() are called only when its class has them; every class that has them must allow any
// order and repeated calls (a member sees destroy, release, destroy again across a logout).
//
// Packet methods are resolved by name through the member's per-class table at the moment a
// packet arrives, so a member replaced by a later create_session receives the packets from
// then on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace korin {
class Packet;
}

// A member's packet method bound to its instance.
using KzPacketMethod = std::function<void(korin::Packet& packet)>;

// A per-class table of the methods a handler table may call by name: members of T that take
// the packet, or that take nothing (their packets carry nothing the client reads).
template <class T>
class KzPacketMethodTable {
public:
    using WithPacket = void (T::*)(korin::Packet&);
    using WithoutPacket = void (T::*)();

    KzPacketMethodTable() = default;
    KzPacketMethodTable& on(const std::string& name, WithPacket method) {
        rows_[name] = [method](T& self, korin::Packet& packet) { (self.*method)(packet); };
        return *this;
    }
    KzPacketMethodTable& on(const std::string& name, WithoutPacket method) {
        rows_[name] = [method](T& self, korin::Packet&) { (self.*method)(); };
        return *this;
    }
    // The method bound to `self`; empty when the table has no such name.
    KzPacketMethod bind(const std::shared_ptr<T>& self, const std::string& name) const {
        auto it = rows_.find(name);
        if (it == rows_.end() || !self) return {};
        return [call = it->second, self](korin::Packet& packet) { call(*self, packet); };
    }
    bool has(const std::string& name) const { return rows_.count(name) != 0; }

private:
    std::unordered_map<std::string, std::function<void(T&, korin::Packet&)>> rows_;
};

// One entry of the table: the instance with its hooks and its packet methods.
class KzSessionMember {
public:
    virtual ~KzSessionMember() = default;
    virtual void destroy() = 0;
    virtual void release() = 0;
    virtual bool has_destroy() const = 0;
    virtual bool has_release() const = 0;
    // Empty when the member's class has no packet method of that name.
    virtual KzPacketMethod find_packet_method(const std::string& name) = 0;
};

// The member made from a class T. T needs no base: its hooks are whichever of destroy() and
// release() it declares.
template <class T>
class KzSessionSlot final : public KzSessionMember {
public:
    KzSessionSlot(std::shared_ptr<T> object, std::shared_ptr<const KzPacketMethodTable<T>> methods)
        : object_(std::move(object)), methods_(std::move(methods)) {}

    void destroy() override {
        if constexpr (requires(T & t) { t.destroy(); }) object_->destroy();
    }
    void release() override {
        if constexpr (requires(T & t) { t.release(); }) object_->release();
    }
    bool has_destroy() const override {
        return requires(T & t) {
            t.destroy();
        };
    }
    bool has_release() const override {
        return requires(T & t) {
            t.release();
        };
    }
    KzPacketMethod find_packet_method(const std::string& name) override {
        return methods_ ? methods_->bind(object_, name) : KzPacketMethod{};
    }
    const std::shared_ptr<T>& object() const { return object_; }

private:
    std::shared_ptr<T> object_;
    std::shared_ptr<const KzPacketMethodTable<T>> methods_;
};

class KzSession {
public:
    // KzSession.STATUS.
    struct Status {
        bool status_ = true;
        int64_t last_session_time_ = 0;  // wall-clock seconds of the last sign of the server
        int net_response_time_ = 100;    // milliseconds
    };
    using Factory = std::function<std::shared_ptr<KzSessionMember>()>;

    // The members made when the load-order module finishes, in order.
    static const std::vector<std::string>& BOOT_MEMBERS();
    // The per-login members made by create_session, in order.
    static const std::vector<std::string>& LOGIN_MEMBERS();

    // ---- factories ----
    // Files the factory of a member class under its name; a later filing replaces it.
    static void file_factory(const std::string& name, Factory factory);
    // Files T (made with no arguments) with its packet methods.
    template <class T>
    static void file_member(const std::string& name, KzPacketMethodTable<T> methods = {}) {
        auto table = std::make_shared<const KzPacketMethodTable<T>>(std::move(methods));
        file_factory(name,
                     [table] { return std::make_shared<KzSessionSlot<T>>(std::make_shared<T>(), table); });
    }
    static bool has_factory(const std::string& name);
    // Every filed factory by name (tests put the filed ones back after replacing them).
    static std::map<std::string, Factory> factories();
    static void set_factories(std::map<std::string, Factory> factories);

    // ---- the table ----
    // Makes each named member from its factory, in order, replacing the member of the same
    // name. A name without a filed factory is skipped with one log line.
    static void make_members(const std::vector<std::string>& names);
    // Puts a member in place under the name (tests, and members made outside a factory).
    static void set_member(const std::string& name, std::shared_ptr<KzSessionMember> member);
    // nullptr when the table has no such member.
    static KzSessionMember* member(const std::string& name);
    // The instance of the member when it is made from class T; nullptr otherwise.
    template <class T>
    static std::shared_ptr<T> get(const std::string& name) {
        auto* slot = dynamic_cast<KzSessionSlot<T>*>(member(name));
        return slot ? slot->object() : nullptr;
    }
    static bool has(const std::string& name) { return member(name) != nullptr; }
    static size_t size();
    // Member names in the order they were first put in the table.
    static std::vector<std::string> names();

    // Calls the hook on every member that has it. The order is not part of the contract;
    // members are visited in table order so that runs repeat.
    static void destroy_all();
    static void release_all();

    // ---- STATUS ----
    // nullptr before the first login session of the run.
    static Status* STATUS();
    // Makes a new record (status_ true, net_response_time_ 100, last_session_time_ now).
    static Status& new_status();

    // Empties the table and drops STATUS; factories stay (tests start each case clean).
    static void clear();

    // Wall-clock seconds, as last_session_time_ keeps them. Replaceable for tests.
    static int64_t now_seconds();
    static void set_clock(std::function<int64_t()> clock);
};

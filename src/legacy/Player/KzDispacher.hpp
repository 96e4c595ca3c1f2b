#pragma once
// The registry of attribute-change callbacks, a per-login member of the session. set_val of
// KzPlayerModel runs its lists; windows that want to refresh every display of a value at once
// fetch a list with get_dispacher and call its callbacks themselves.
//
// Three kinds of list: the own character's list per attribute code, a list per partner id and
// code, and one all-partner list. Every list is emptied before each scene change (release), so
// registrants register again in the next scene.
//
// Registration ids: a per-code list starts with its counter at 1, so its first registration
// gets 2; the all-partner list's first gets 1. Ids are never reused while a list lives; a
// reset restarts them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class KzDispacher {
public:
    using Callback = std::function<void(int value)>;
    using PartnerCallback = std::function<void(int partner_id, uint16_t code, int value)>;

    // One per-code list: the last id handed out and the callbacks by id (ids grow with each
    // registration, so id order is registration order).
    struct List {
        int count = 1;
        std::map<int, Callback> callbacks;
    };
    using AllPartnerList = std::map<int, PartnerCallback>;

    int registe_dispacher(uint16_t code, Callback callback);
    void delete_dispacher(uint16_t code, int id);
    // The own list of the code; nullptr when the code never had a registration since the last
    // reset. The pointer stays valid until the next reset.
    const List* get_dispacher(uint16_t code) const;

    int registe_partner_dispacher(int partner_id, uint16_t code, Callback callback);
    void delete_partner_dispacher(int partner_id, uint16_t code, int id);
    const List* get_partner_dispacher(int partner_id, uint16_t code) const;

    int registe_all_partner_dispacher(PartnerCallback callback);
    void delete_all_partner_dispacher(int id);
    const AllPartnerList& get_all_partner_dispacher() const { return all_partner_dispacher_; }

    // Registers nothing (the HUD calls it after its main-partner callbacks).
    void registe_gs_dispacher() {}

    void reset_dispacher();
    // Before every scene change.
    void release() { reset_dispacher(); }
    // A new member comes with the next login.
    void destroy() {}

    // Runs the own list of the code / the lists of a partner record with the value. Each
    // callback registered when the run starts is called once, unless it was deleted by an
    // earlier callback of the same run; callbacks registered during the run wait for the next.
    void fire_own(uint16_t code, int value);
    void fire_partner(int partner_id, uint16_t code, int value);

private:
    static int add(List& list, Callback callback);

    std::map<uint16_t, List> dispacher_;
    std::map<int, std::map<uint16_t, List>> partner_dispacher_;
    AllPartnerList all_partner_dispacher_;
    int all_partner_dispacher_num_ = 0;
};

// KzSession.KzDispacher; nullptr while the session has none.
std::shared_ptr<KzDispacher> kz_dispacher();

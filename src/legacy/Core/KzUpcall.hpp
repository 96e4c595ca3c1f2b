#pragma once
// The one way a lower layer calls a higher one (docs/architecture.md). Calls go down the
// folder picture by including the callee's header; where a part of the UI toolkit (Misc/,
// Layout/, Layer/) must reach a feature folder, the toolkit part declares an interface beside
// its own code, the feature's module implements it and installs one instance at start-up, and
// the toolkit asks KzUpcall<Interface>::get(). Each interface names the owner that fills it.
//
// An installed instance is a small object of the owner's module that lives for the whole
// run: it looks the owner's session member up at each call, so "no member now" (before the
// login, after the logout) is answered there, once. An owner that serves only while its
// member says so installs that object when its member is made and installs nullptr when it
// stops. get() is nullptr while nothing is installed; the caller then does without.
template <class Interface>
class KzUpcall {
public:
    static Interface* get() { return slot(); }
    // Installs the implementation and answers the one it replaces (tests put that back).
    static Interface* install(Interface* implementation) {
        Interface* before = slot();
        slot() = implementation;
        return before;
    }

    // Installs an implementation while the object lives, then puts the one before it back
    // (a test's stand-in for the owner).
    class Scoped {
    public:
        explicit Scoped(Interface* implementation) : before_(install(implementation)) {}
        ~Scoped() { install(before_); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Interface* before_;
    };

private:
    static Interface*& slot() {
        static Interface* implementation = nullptr;
        return implementation;
    }
};

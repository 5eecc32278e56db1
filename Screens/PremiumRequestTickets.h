#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The outstanding service requests of one premium screen class. The service
// is handed a key, not the screen: an answer for a screen that is gone, or
// for a visit the user has since left, finds no ticket or a stale visit
// instead of a freed screen. Names are kept with the request, so the outcome
// names the package that was asked for. UI thread only.
class PremiumRequestTickets {
public:
    struct Ticket {
        void* owner = nullptr; // the screen; not owned
        int visit = 0;
        std::string packageName;
        std::string displayName;
    };

    void* issue(Ticket ticket);
    // Removes and returns the ticket of `key`; nothing for an unknown key.
    std::optional<Ticket> take(void* key);
    // Every ticket of a screen being destroyed.
    void dropOwner(const void* owner);
    bool pendingFor(const void* owner) const;

private:
    std::uintptr_t next = 1;
    std::map<std::uintptr_t, Ticket> tickets;
};

#pragma once

#include "Framework/events/CallbackData.h"

#include <cstdint>
#include <map>
#include <memory>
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

    // A service answer to one of these requests: the callback's record
    // (owned from the callback's entry, so every path frees it), the ticket
    // its request was issued under and that ticket's screen.
    template <class Owner>
    struct Answer {
        std::unique_ptr<CallbackData> record;
        Ticket ticket;
        Owner* owner = nullptr;
    };

    void* issue(Ticket ticket);
    // Removes and returns the ticket of `key`; nothing for an unknown key.
    std::optional<Ticket> take(void* key);
    // Adopts a service callback's record and takes the ticket its data names;
    // nothing (the record freed) for a null record or an unknown key.
    template <class Owner>
    std::optional<Answer<Owner>> takeAnswer(void* record)
    {
        std::unique_ptr<CallbackData> adopted = CallbackData::adopt(record);
        if (!adopted)
            return std::nullopt;
        std::optional<Ticket> ticket = take(adopted->data);
        if (!ticket)
            return std::nullopt;
        auto* owner = static_cast<Owner*>(ticket->owner);
        return Answer<Owner>{std::move(adopted), std::move(*ticket), owner};
    }
    // Every ticket of a screen being destroyed.
    void dropOwner(const void* owner);
    bool pendingFor(const void* owner) const;

private:
    std::uintptr_t next = 1;
    std::map<std::uintptr_t, Ticket> tickets;
};

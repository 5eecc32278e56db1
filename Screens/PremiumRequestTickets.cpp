/*
 * Maps rising number keys to pending requests. Taking a ticket also removes it, so a key answers
 * once; dropOwner removes a screen's tickets all together.
 */
#include "Screens/PremiumRequestTickets.h"

void* PremiumRequestTickets::issue(Ticket ticket)
{
    // Starts at 1, so the first keys are not null pointers. The pointer is only a number and must
    // not be dereferenced.
    const std::uintptr_t key = next++;
    tickets.emplace(key, std::move(ticket));
    return reinterpret_cast<void*>(key);
}

std::optional<PremiumRequestTickets::Ticket> PremiumRequestTickets::take(void* key)
{
    auto it = tickets.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == tickets.end())
        return std::nullopt;
    Ticket out = std::move(it->second);
    tickets.erase(it);
    return out;
}

void PremiumRequestTickets::dropOwner(const void* owner)
{
    std::erase_if(tickets, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool PremiumRequestTickets::pendingFor(const void* owner) const
{
    for (const auto& [key, ticket] : tickets)
        if (ticket.owner == owner)
            return true;
    return false;
}

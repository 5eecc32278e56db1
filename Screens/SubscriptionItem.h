#pragma once

#include <string>
#include <utility>

// One subscribed package. Whoever holds an item owns it.
struct SubscriptionItem {
    SubscriptionItem(std::string packageName, std::string displayName, std::string description)
        : displayName(std::move(displayName)), packageName(std::move(packageName)), description(std::move(description))
    {
    }

    std::string displayName; // the guide's display name, or the package name without one
    std::string packageName; // as the service reports it
    std::string description;
};

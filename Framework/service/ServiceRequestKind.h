#pragma once

#include <array>
#include <string>
#include <string_view>

// The kind of a queued service request. The numbers travel in usage-log
// records by name (serviceRequestKindName) and must not change; 13 and 20
// have no name. The test service numbers the requests it reads with this
// same table, so it needs nothing here but the header.
enum class ServiceRequestKind : int {
    Icon = 0,
    Lineup = 1,
    LineupDetail = 2,
    ListSubscriptions = 3,
    NewAccount = 4,
    UpdateSubscriptions = 5,
    StartSession = 6,
    SmsServiceConfig = 7,
    SmsRegistration = 8,
    LocationServiceConfig = 9,
    UpgradeService = 10,
    FindResource = 11,
    LocationCheckAgreement = 12,
    LicenceAcceptance = 14,
    BreakTimer = 15,
    EndSession = 16,
    NetworkBitrate = 17,
    Authorization = 18,
    ProxyConfig = 19,
    InteractionSchedule = 21,
    WebPurchaseModel = 22,
    EnumSubscriptions = 23,
    Subscribe = 24,
    Unsubscribe = 25,
    Upgrade = 26,
    Media = 27,
    Graphics = 28,
    Interaction = 29,
};

constexpr int toNumber(ServiceRequestKind kind) { return static_cast<int>(kind); }

// Indexed by kind. The service reads these names, spelling included.
inline constexpr std::array<std::string_view, 30> kServiceRequestKindNames = {
    "icon",                     // 0
    "lineup",                   // 1
    "lineup detail",            // 2
    "list subs",                // 3
    "new account",              // 4
    "update subs",              // 5
    "start session",            // 6
    "SMS service config",       // 7
    "SMS registration",         // 8
    "location service config",  // 9
    "upgrade service",          // 10
    "find resource",            // 11
    "location check agreement", // 12
    "",                         // 13
    "licence acceptance",       // 14
    "break timer",              // 15
    "end session",              // 16
    "network bitrate",          // 17
    "authorization",            // 18
    "proxy config",             // 19
    "",                         // 20
    "interaction schedule",     // 21
    "WEB purchase model",       // 22
    "emum subscription",        // 23
    "subscribe",                // 24
    "unsubscribe",              // 25
    "upgrade",                  // 26
    "media",                    // 27
    "graphics",                 // 28
    "interaction",              // 29
};

// The kind's name text; "" for a number without one.
constexpr std::string_view serviceRequestKindText(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kServiceRequestKindNames.size()))
        return {};
    return kServiceRequestKindNames[static_cast<std::size_t>(kind)];
}

// The same, as the usage log takes it.
std::string serviceRequestKindName(int kind);

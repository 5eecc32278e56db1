#pragma once

#include <string>

// The kind of a queued service request. The numbers travel in usage-log
// records by name (serviceRequestKindName) and must not change; 13 and 20
// have no name.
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

// The kind's name text; "" for a number without one.
std::string serviceRequestKindName(int kind);

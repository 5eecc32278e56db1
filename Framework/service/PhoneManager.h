#pragma once

#include "platform/store/RegValue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class TelephonySession;
}

struct CarrierConnectionName {
    std::string_view connection; // a data connection's description, compared exactly
    std::string_view carrier;
};

// The phone's facts, read once at start through telephony, and the phone
// status: each change of the status value becomes events 1049 and the phone
// flags of Utils. The status arrives on the registry store's notification
// thread; the flags it keeps are atomics and the events are posted, so the UI
// thread handles them later, in order.
class PhoneManager {
public:
    // Bits of the phone status value.
    static constexpr std::uint32_t kCallTalking = 0x20000000;
    static constexpr std::uint32_t kCallCalling = 0x00020000;
    static constexpr std::uint32_t kCallIncoming = 0x00010000;
    static constexpr std::uint32_t kRadioOff = 0x00000010;
    static constexpr std::uint32_t k1xRTTCoverage = 0x10000000;
    static constexpr std::uint32_t kRoaming = 0x00000200;

    // Codes carried by event 1049.
    enum StatusCode : int {
        CallActive = 0,
        CallIdle = 1,
        CoverageOn = 2,
        CoverageOff = 3,
        RoamingOn = 6,
        RoamingOff = 7,
        RadioOn = 8,
        RadioOff = 9,
    };

    static constexpr std::uint32_t kApiVersion = 0x20000;
    static constexpr std::uint32_t kExtensionVersion = 0x10000;
    static constexpr std::string_view kCellularLine = "Cellular Line";
    static constexpr std::size_t kMaxPhoneNumber = 24; // characters kept of the line's address
    static const std::array<CarrierConnectionName, 4> carrierConnectionNames;

    // False when the phone manager exists already or a needed fact cannot be
    // read; a failed init keeps the phone manager with what was read.
    static bool init();
    // Ends the status watch (no callback runs after this) and deletes the phone manager.
    static void cleanup();

    static std::string getDeviceModelName();
    static std::string getDeviceSerialNumber();
    static std::string getCarrierName();
    // "" when it could not be read, and without a phone manager.
    static std::string getPhoneNumber();
    static std::string getNetworkType();
    static int getMaxBandWidth();
    static void setMaxBandWidth(int bandwidth);
    static void setNetworkType(std::string type);

    // The status flags kept from the last notification.
    static bool isCallTalking() { return callTalking.load(); }
    static bool isCallCalling() { return callCalling.load(); }
    static bool isCallIncoming() { return callIncoming.load(); }
    static bool isRadioOff() { return radioOff.load(); }
    static bool is1xRTTCoverage() { return coverage1xRTT.load(); }
    static bool isRoaming() { return roaming.load(); }
    // Tests: all six flags back to false, as when the library loads.
    static void resetFlags();

    // One status change: updates the flags, posts 1049 for each change
    // (radio, coverage, roaming) and last the call code. Runs on the store's
    // notification thread, one change at a time; not for concurrent callers.
    static void handlePhoneActivities(std::uint32_t status);

    // The one phone manager is made by init; a default one holds no facts.
    PhoneManager() = default;

private:
    int initTapi(plat::TelephonySession& session);
    static std::uint32_t getTSPLineDeviceID(plat::TelephonySession& session, std::uint32_t deviceCount,
                                            std::uint32_t lowVersion, std::uint32_t highVersion,
                                            std::string_view lineName);
    bool retrieveDeviceModel();
    bool retrieveSerialNumber(plat::TelephonySession& session);
    bool retrieveCarrierInfo(plat::TelephonySession& session);
    bool retrieveCarrierInfoFromConnections(plat::TelephonySession& session);
    bool retrieveNetworkType(plat::TelephonySession& session);
    bool retrieveMaxBandWidth(plat::TelephonySession& session);
    bool retrievePhoneNumber(plat::TelephonySession& session);
    void registerPhoneNotifications();
    static void phoneStatusCallback(const std::optional<plat::RegValue>& value);

    // Written by init on the UI thread; guarded by lock for the getters.
    std::string modelName = "unknown";
    std::string serialNumber = "unknown";
    std::string carrierName = "unknown";
    std::string operatorNumber = "unknown";
    std::string phoneNumber; // empty until read
    std::string networkType = "unknown";
    int maxBandwidth = 0;
    std::uint32_t deviceCount = 0;
    std::uint32_t apiVersion = kApiVersion;
    std::uint32_t extensionVersion = 0;
    std::uint32_t lineDeviceId = static_cast<std::uint32_t>(-1);
    std::uint64_t phoneNotification = 0; // the store's watch id; 0: none

    static std::mutex lock; // guards instance and its fields
    static std::unique_ptr<PhoneManager> instance;

    // Touched by the notification thread.
    static std::atomic<bool> callTalking, callCalling, callIncoming, radioOff, coverage1xRTT, roaming;
};

/*
 * Reads the phone's identity, carrier and bandwidth once through telephony, then follows the
 * phone's status through a watched registry value. init fills the single instance under the lock,
 * with a telephony session that lives only for that call; the getters copy fields out under the
 * same lock and answer fixed defaults when there is no instance. Status changes take another path:
 * the callback splits a status word into static atomic flags and posts events, without touching
 * the instance or its lock. cleanup detaches the instance first and ends the watch afterwards.
 */
#include "Framework/service/PhoneManager.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "platform/device/Telephony.h"
#include "platform/device/TelephonySession.h"
#include "platform/store/RegistryStore.h"

#include <vector>

std::mutex PhoneManager::lock;
std::unique_ptr<PhoneManager> PhoneManager::instance;
std::atomic<bool> PhoneManager::callTalking{false};
std::atomic<bool> PhoneManager::callCalling{false};
std::atomic<bool> PhoneManager::callIncoming{false};
std::atomic<bool> PhoneManager::radioOff{false};
std::atomic<bool> PhoneManager::coverage1xRTT{false};
std::atomic<bool> PhoneManager::roaming{false};

// Consulted only when the current operator cannot be read. The left name must equal a connection's
// description exactly; two descriptions lead to the same carrier.
const std::array<CarrierConnectionName, 4> PhoneManager::carrierConnectionNames{{
    {"Tessivo", "Olvanta"},
    {"Dravik Network", "Dravik"},
    {"Dravik Pelcor Quorvel", "Dravik"},
    {"Brevane", "Brevane"},
}};

namespace {

// All bits set, which the search loop can never return as an index, since its index stays below a
// 32-bit count.
constexpr std::uint32_t kNoDevice = static_cast<std::uint32_t>(-1);
constexpr std::uint32_t kGprsOnly = 16;

// The first `count` characters of UTF-8 text (a character never split).
std::string firstCharacters(const std::string& text, std::size_t count)
{
    // Here i counts bytes and seen counts characters. Each round takes a lead byte and then its
    // continuation bytes, those of the form 10xxxxxx: for a one-byte character followed by a
    // two-byte one and a count of 2, i goes to 1 and then to 3.
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

} // namespace

// False means that an instance already existed or that a required step failed. After a failed step
// the instance stays, holding what was read so far, so the getters answer from it and another init
// answers false until cleanup has run.
bool PhoneManager::init()
{
    // The settings take the phone number as VUID from here.
    PropertyManager::setPhoneNumberSource(&PhoneManager::getPhoneNumber);
    // Held through all the telephony calls, so the getters wait until init is done. getPhoneNumber
    // takes this same non-recursive mutex, so nothing called below may go through it.
    std::lock_guard guard(lock);
    if (instance)
        return false;
    instance = std::make_unique<PhoneManager>();
    PhoneManager& pm = *instance;

    // Closes the line and shuts telephony down when it goes, on every path.
    plat::TelephonySession session(plat::Telephony::instance());
    if (pm.initTapi(session) < 0)
        return false;
    // The results of the model, the bandwidth and the phone number are ignored: init goes on
    // without them. Line, serial number and carrier are required.
    pm.retrieveDeviceModel();
    pm.retrieveMaxBandWidth(session);
    if (!pm.retrieveSerialNumber(session))
        return false;
    if (!pm.retrieveCarrierInfo(session) && !pm.retrieveCarrierInfoFromConnections(session))
        return false;
    pm.retrievePhoneNumber(session);
    // Comes last, so a failed init leaves no watch behind.
    pm.registerPhoneNotifications();
    return true;
}

// Once the instance is moved out, the getters answer their defaults. The status flags keep their
// last values; resetFlags is what clears them.
void PhoneManager::cleanup()
{
    std::unique_ptr<PhoneManager> gone;
    {
        std::lock_guard guard(lock);
        gone = std::move(instance);
    }
    // Outside the lock: unwatch waits for a running callback.
    if (gone && gone->phoneNotification != 0) {
        if (auto store = plat::RegistryStore::shared())
            store->unwatch(gone->phoneNotification);
    }
}

// Each step needs the one before: the device count bounds the search, the search gives the line to
// open, and the extension version is negotiated on the open line. The negative result tells which
// step failed.
int PhoneManager::initTapi(plat::TelephonySession& session)
{
    if (!session.started())
        return -1;
    deviceCount = session.deviceCount();
    lineDeviceId = getTSPLineDeviceID(session, deviceCount, kApiVersion, kApiVersion, kCellularLine);
    if (lineDeviceId == kNoDevice)
        return -2;
    if (!session.openLine(lineDeviceId, apiVersion))
        return -3;
    if (!session.telephony().negotiateExtensionVersion(session.line(), kExtensionVersion, kExtensionVersion,
                                                       extensionVersion))
        return -4;
    return 0;
}

// The first line that accepts a version within the bounds and has exactly this name wins. The
// negotiated version serves only as a test and is not passed on.
std::uint32_t PhoneManager::getTSPLineDeviceID(plat::TelephonySession& session, std::uint32_t count,
                                               std::uint32_t lowVersion, std::uint32_t highVersion,
                                               std::string_view lineName)
{
    plat::Telephony& phone = session.telephony();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t version = 0;
        std::string name;
        if (phone.negotiateVersion(i, lowVersion, highVersion, version) && phone.lineName(i, name) &&
            name == lineName)
            return i;
    }
    return kNoDevice;
}

bool PhoneManager::retrieveDeviceModel()
{
    std::string model = Utils::getDeviceName();
    if (model.empty())
        return false;
    modelName = std::move(model);
    return true;
}

bool PhoneManager::retrieveSerialNumber(plat::TelephonySession& session)
{
    // Read into a local first, as the other readers here do, so that a failure leaves the field as
    // it was.
    std::string serial;
    if (!session.telephony().serialNumber(session.line(), serial))
        return false;
    serialNumber = std::move(serial);
    return true;
}

bool PhoneManager::retrieveCarrierInfo(plat::TelephonySession& session)
{
    std::string longName, numeric;
    if (!session.telephony().currentOperator(session.line(), longName, numeric))
        return false;
    carrierName = std::move(longName);
    operatorNumber = std::move(numeric);
    return true;
}

// Fills only the carrier name; operatorNumber stays as it was. The first description with a
// matching row decides, in the order telephony lists the connections.
bool PhoneManager::retrieveCarrierInfoFromConnections(plat::TelephonySession& session)
{
    std::vector<std::string> connections;
    if (!session.telephony().connectionDescriptions(connections))
        return false;
    for (const std::string& description : connections) {
        for (const CarrierConnectionName& row : carrierConnectionNames) {
            if (description == row.connection) {
                carrierName = row.carrier;
                return true;
            }
        }
    }
    return false;
}

bool PhoneManager::retrieveNetworkType(plat::TelephonySession& session)
{
    std::uint32_t bits = 0xFFFFFFFF;
    if (!session.telephony().systemType(session.line(), bits))
        return false;
    // Compares the whole value, not one bit: 16 gives GPRS, while 16 together with another bit,
    // such as 48, gives HSPDA.
    networkType = bits == kGprsOnly ? "GPRS" : "HSPDA";
    return true;
}

// Derived from the network type, which is therefore read first. If that fails, both fields keep
// their values.
bool PhoneManager::retrieveMaxBandWidth(plat::TelephonySession& session)
{
    if (!retrieveNetworkType(session))
        return false;
    maxBandwidth = networkType == "GPRS" ? 85 : 128;
    return true;
}

bool PhoneManager::retrievePhoneNumber(plat::TelephonySession& session)
{
    std::string address;
    if (!session.telephony().lineAddress(session.line(), 0, address))
        return false;
    // An empty address still counts as success but does not overwrite the number.
    if (!address.empty())
        phoneNumber = firstCharacters(address, kMaxPhoneNumber);
    return true;
}

void PhoneManager::registerPhoneNotifications()
{
    // Without a store there is no watch, and init still succeeds.
    auto store = plat::RegistryStore::shared();
    if (!store)
        return;
    phoneNotification = store->watchValue(plat::RegRoot::LocalMachine, plat::Telephony::kStatusKey,
                                          plat::Telephony::kStatusValue, &PhoneManager::phoneStatusCallback);
}

void PhoneManager::phoneStatusCallback(const std::optional<plat::RegValue>& value)
{
    // The status is the value's first four bytes; a deleted or shorter value is no status.
    if (!value || value->data().size() < 4)
        return;
    const auto& d = value->data();
    // Lowest byte first: 01 02 00 00 gives 0x0201, which is 513. Each byte is widened before its
    // shift, as a plain byte would be promoted to a signed int and a shift by 24 could reach the
    // sign bit.
    const std::uint32_t status = static_cast<std::uint32_t>(d[0]) | static_cast<std::uint32_t>(d[1]) << 8 |
                                 static_cast<std::uint32_t>(d[2]) << 16 | static_cast<std::uint32_t>(d[3]) << 24;
    handlePhoneActivities(status);
}

// Radio, coverage and roaming are reported only when their bit differs from the stored flag. The
// call state is posted for every status, changed or not, so its receivers must accept repeats.
void PhoneManager::handlePhoneActivities(std::uint32_t status)
{
    callTalking.store((status & kCallTalking) != 0);
    callCalling.store((status & kCallCalling) != 0);
    callIncoming.store((status & kCallIncoming) != 0);

    const bool radioBit = (status & kRadioOff) != 0;
    if (radioBit != radioOff.load()) {
        radioOff.store(radioBit);
        Events::postEvent(KivoEvent::PhoneStatus, radioBit ? RadioOff : RadioOn);
        // Inverted, because the status bit means that the radio is off.
        Utils::setRadioOn(!radioBit);
    }
    const bool coverageBit = (status & k1xRTTCoverage) != 0;
    if (coverageBit != coverage1xRTT.load()) {
        coverage1xRTT.store(coverageBit);
        Events::postEvent(KivoEvent::PhoneStatus, coverageBit ? CoverageOn : CoverageOff);
        Utils::set1xRTTCoverageOn(coverageBit);
    }
    const bool roamingBit = (status & kRoaming) != 0;
    if (roamingBit != roaming.load()) {
        roaming.store(roamingBit);
        Events::postEvent(KivoEvent::PhoneStatus, roamingBit ? RoamingOn : RoamingOff);
        Utils::setRoamingOn(roamingBit);
    }
    // Any one of the three is enough, and several at once still give a single CallActive.
    const bool call = callTalking.load() || callCalling.load() || callIncoming.load();
    Events::postEvent(KivoEvent::PhoneStatus, call ? CallActive : CallIdle);
}

// Posts no events. A condition that still holds is reported again with the next status, since its
// bit then differs from the cleared flag.
void PhoneManager::resetFlags()
{
    for (auto* flag : {&callTalking, &callCalling, &callIncoming, &radioOff, &coverage1xRTT, &roaming})
        flag->store(false);
}

// Returns a copy made under the lock, as the other text getters do, so the caller's text outlives
// a later cleanup.
std::string PhoneManager::getDeviceModelName()
{
    std::lock_guard guard(lock);
    return instance ? instance->modelName : std::string("unknown");
}

std::string PhoneManager::getDeviceSerialNumber()
{
    std::lock_guard guard(lock);
    return instance ? instance->serialNumber : std::string("unknown");
}

std::string PhoneManager::getCarrierName()
{
    std::lock_guard guard(lock);
    return instance ? instance->carrierName : std::string("unknown");
}

// Also the source that init registers with the settings. Without an instance it answers an empty
// text, not "unknown" like its neighbours.
std::string PhoneManager::getPhoneNumber()
{
    std::lock_guard guard(lock);
    return instance ? instance->phoneNumber : std::string();
}

std::string PhoneManager::getNetworkType()
{
    std::lock_guard guard(lock);
    return instance ? instance->networkType : std::string("unknown");
}

int PhoneManager::getMaxBandWidth()
{
    std::lock_guard guard(lock);
    return instance ? instance->maxBandwidth : 0;
}

// Without an instance the value is dropped, so it has to be set after init.
void PhoneManager::setMaxBandWidth(int bandwidth)
{
    std::lock_guard guard(lock);
    if (instance)
        instance->maxBandwidth = bandwidth;
}

// Does not recompute the bandwidth; a caller who needs both to agree sets both.
void PhoneManager::setNetworkType(std::string type)
{
    std::lock_guard guard(lock);
    if (instance)
        instance->networkType = std::move(type);
}

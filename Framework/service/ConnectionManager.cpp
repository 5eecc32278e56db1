/*
 * Holds one data connection to the Internet and moves it between a proxy and a proxyless route.
 * init() finds the GUIDs of the two destinations and connects; the two switching functions release
 * the connection, rewrite provider entries in the registry and connect again. The planner is asked
 * for the same Internet destination either way, so the request's proxy flag and the registry
 * entries make the difference. cleanup() releases the connection and puts the entries back before
 * the instance goes.
 */
#include "Framework/service/ConnectionManager.h"

#include "platform/device/ConnectionGuid.h"
#include "platform/store/RegKey.h"
#include "platform/store/RegistryStore.h"

using plat::RegKey;
using plat::RegRoot;
using plat::RegStatus;
using plat::RegValue;

const std::array<std::string_view, 2> ConnectionManager::destinationNames = {"Linkora", "My ISP"};

std::unique_ptr<ConnectionManager> ConnectionManager::instance;

namespace {

// Creating, deleting and opening an entry all take the name from here, so they reach the same key
// for the same GUID.
std::string entryName(const std::string& guid)
{
    return std::string(ConnectionManager::kEntryPrefix) + guid;
}

// False when there is no store or the key cannot be opened; `out` is to be used only after true.
bool openProviders(RegKey& out)
{
    auto store = plat::RegistryStore::shared();
    return store && store->openKey(RegRoot::LocalMachine, ConnectionManager::kProvidersKey, out) == RegStatus::Ok;
}

} // namespace

bool ConnectionManager::init()
{
    if (instance)
        return false;
    instance = std::make_unique<ConnectionManager>();
    ConnectionManager& cm = *instance;
    // Has to run before any switch or clean-up, since the registry steps do nothing while the
    // GUIDs are empty.
    cm.getNetworkGUIDs();

    cm.startType = ConnectionType::Proxyless;
    if (cm.establishConnection(false)) {
        cm.currentType = ConnectionType::Proxyless;
        return true;
    }
    // A failed attempt may still have left a handle in `connection`, which must be given back
    // before the second attempt overwrites it.
    cm.releaseConnection();
    if (!cm.establishConnection(false)) {
        // The instance stays, with currentType at None, so later switching calls return false at
        // once.
        cm.releaseConnection();
        return false;
    }
    cm.currentType = ConnectionType::Proxyless;
    return true;
}

void ConnectionManager::cleanup()
{
    if (!instance)
        return;
    ConnectionManager& cm = *instance;
    // Released first, so that no connection is held while the entries it may depend on are
    // changed.
    cm.releaseConnection();
    if (cm.startType == ConnectionType::Proxy && cm.currentType == ConnectionType::Proxyless) {
        cm.cleanupProxylessConnection();
        cm.toggleLinkoraConnection(true);
    } else if (cm.startType == ConnectionType::Proxyless && cm.currentType == ConnectionType::Proxy) {
        cm.toggleLinkoraConnection(false);
        cm.setupProxylessConnection();
    }
    instance.reset();
}

bool ConnectionManager::establishProxyConnection()
{
    if (!instance)
        return false;
    ConnectionManager& cm = *instance;
    if (cm.currentType == ConnectionType::Proxy)
        return true;
    if (cm.currentType == ConnectionType::None)
        return false;
    cm.releaseConnection();
    // The entries are touched only if both destinations are known, because one is removed as the
    // other is enabled. With just one known, the registry stays as it is and only the request
    // changes.
    if (!cm.carrierDestination.empty() && !cm.ispDestination.empty()) {
        cm.cleanupProxylessConnection();
        cm.toggleLinkoraConnection(true);
    }
    const bool connected = cm.establishConnection(true);
    if (connected)
        cm.currentType = ConnectionType::Proxy;
    return connected;
}

bool ConnectionManager::establishProxylessConnection()
{
    if (!instance)
        return false;
    ConnectionManager& cm = *instance;
    if (cm.currentType == ConnectionType::Proxyless)
        return true;
    if (cm.currentType == ConnectionType::None)
        return false;
    cm.releaseConnection();
    if (!cm.carrierDestination.empty() && !cm.ispDestination.empty()) {
        // The mirror image of the switch to the proxy: first the carrier entry is disabled, then
        // the ISP entry is created.
        cm.toggleLinkoraConnection(false);
        cm.setupProxylessConnection();
    }
    const bool connected = cm.establishConnection(false);
    if (connected)
        cm.currentType = ConnectionType::Proxyless;
    return connected;
}

ConnectionType ConnectionManager::getCurrentConnectionType()
{
    // The static getters work before init() and after cleanup() too, answering None, an empty text
    // or false.
    return instance ? instance->currentType : ConnectionType::None;
}

ConnectionType ConnectionManager::getStartConnectionType()
{
    return instance ? instance->startType : ConnectionType::None;
}

std::string ConnectionManager::getCarrierDestination()
{
    return instance ? instance->carrierDestination : std::string();
}

std::string ConnectionManager::getIspDestination()
{
    return instance ? instance->ispDestination : std::string();
}

bool ConnectionManager::isConnected()
{
    return instance && instance->connection != 0;
}

// Walks the planner's list until an index has no destination. If a description occurs twice, the
// later GUID wins. Finding only the carrier returns 1, only the ISP 2, both 3.
unsigned long ConnectionManager::getNetworkGUIDs()
{
    auto& planner = plat::ConnectionPlanner::instance();
    plat::ConnectionDestination d;
    for (std::size_t index = 0; planner.destination(index, d); ++index) {
        if (d.description == destinationNames[0])
            carrierDestination = d.guid;
        else if (d.description == destinationNames[1])
            ispDestination = d.guid;
    }
    return (carrierDestination.empty() ? 0ul : 1ul) | (ispDestination.empty() ? 0ul : 2ul);
}

bool ConnectionManager::establishConnection(bool proxy)
{
    plat::ConnectionRequest request;
    request.destination = std::string(plat::ConnectionPlanner::kInternetDestination);
    request.viaProxy = proxy;
    request.priority = plat::ConnectionRequest::kPriorityUserInteractive;
    plat::ConnectionStatus status = plat::ConnectionStatus::Unknown;
    plat::ConnectionPlanner::Handle handle = 0;
    const bool called = plat::ConnectionPlanner::instance().establish(request, kEstablishTimeoutMs, handle, status);
    // Kept whatever the outcome, so that releaseConnection() can return the handle of an attempt
    // that did not connect. Callers release the old handle first, as it is overwritten here.
    connection = handle;
    // A call that went through is not enough; the status must also say Connected.
    return called && status == plat::ConnectionStatus::Connected;
}

void ConnectionManager::releaseConnection()
{
    // Zero means that nothing is held, which makes repeated releases harmless.
    if (connection == 0)
        return;
    plat::ConnectionPlanner::instance().release(connection, false);
    connection = 0;
}

bool ConnectionManager::setupProxylessConnection()
{
    RegKey providers;
    if (ispDestination.empty() || !openProviders(providers))
        return false;
    RegKey entry;
    // The entry leads from the ISP destination (SrcId) to the Internet destination (DestId), is
    // enabled and gets a fresh ConnectionGUID each time.
    if (providers.createSubKey(entryName(ispDestination), entry, plat::RegKeyOption::Volatile) == RegStatus::Ok) {
        entry.setValue("SrcId", RegValue::fromString(ispDestination));
        entry.setValue("ConnectionGUID", RegValue::fromString(plat::ConnectionGuid::make()));
        entry.setValue("ExtraInfo", RegValue::fromString(""));
        entry.setValue("Override", RegValue::fromString(""));
        entry.setValue("Username", RegValue::fromString(""));
        entry.setValue("Proxy", RegValue::fromString(""));
        entry.setValue("Enable", RegValue::fromNumber(1));
        entry.setValue("Type", RegValue::fromNumber(0));
        entry.setValue("DestId", RegValue::fromString(plat::ConnectionPlanner::kInternetDestination));
    }
    return true;
}

bool ConnectionManager::cleanupProxylessConnection()
{
    RegKey providers;
    if (ispDestination.empty() || !openProviders(providers))
        return false;
    return providers.deleteSubKey(entryName(ispDestination)) == RegStatus::Ok;
}

bool ConnectionManager::toggleLinkoraConnection(bool enable)
{
    RegKey providers, entry;
    // The carrier's entry is opened and not created, so it must already exist. Only its Enable
    // value changes, which lets the proxy way be restored later.
    if (carrierDestination.empty() || !openProviders(providers) ||
        providers.openSubKey(entryName(carrierDestination), entry) != RegStatus::Ok)
        return false;
    entry.setValue("Enable", RegValue::fromNumber(enable ? 1 : 0));
    return true;
}

/*
 * Builds the settings table from several sources and serves it to the program under one mutex.
 * init fills a private table in a fixed order (defaults, phone number, settings key, override key)
 * and publishes it only when complete, so a reader finds either no table or a full one. The order
 * decides which source wins, because later steps check what earlier ones put in. setProperty
 * changes the table first and then the registry store, without holding the mutex during the store
 * access.
 */
#include "Framework/base/PropertyManager.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "platform/store/RegKey.h"
#include "platform/store/RegistryStore.h"

#include <array>
#include <utility>

std::mutex PropertyManager::lock;
// Null stands for "not initialised"; cleanup returns to that state, after which init can run
// again.
std::unique_ptr<PropertyManager::Table> PropertyManager::table;
std::atomic<PropertyManager::PhoneNumberSource> PropertyManager::phoneNumberSource{nullptr};

namespace {

// The data() pointer of kDefaultHost can serve as a C string because the view covers a whole
// literal, terminator included.
constexpr std::array<std::pair<const char*, const char*>, 9> kDefaults{{
    {"HOST", PropertyManager::kDefaultHost.data()},
    {"VID", "DRAVIK-DRAVIKTV15WM_PROD"},
    {"DEVICE", "WM6Device"},
    {"IPK", ""},
    {"RELEASEID", "winmo-dt1.5-01005"},
    {"VERSION", "1.5.2"},
    {"DEBUG", ""},
    {"CustomerCarePhone", "1-800-555-0199"},
    {"CustomerCareWebSite", "https://support.draviktv.example"},
}};

constexpr const char* kNoPhoneNumber =
    "Authentication failed because your phone number could not be determined.  Select OK to exit.";

// Calls `each(name, text)` for every string value of the key, in store order.
// A value stored with a terminator is cut there. False when the key is
// missing or has no values.
template <typename Each>
bool forEachString(std::string_view path, Each each)
{
    auto store = plat::RegistryStore::shared();
    plat::RegKey key;
    if (!store || store->openKey(plat::RegRoot::LocalMachine, path, key) != plat::RegStatus::Ok)
        return false;
    std::size_t count = 0;
    if (key.valueCount(count) != plat::RegStatus::Ok || count == 0)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        plat::RegValue value;
        // A failed read ends the loop, but values already handed to `each` stay in effect and the
        // result is still true.
        if (key.enumValue(i, name, value) != plat::RegStatus::Ok)
            break;
        std::optional<std::string> text = value.asString();
        // Values that have no string form are skipped and do not end the enumeration.
        if (!text)
            continue;
        if (auto nul = text->find('\0'); nul != std::string::npos)
            text->resize(nul);
        each(name, std::move(*text));
    }
    return true;
}

} // namespace

bool PropertyManager::init()
{
    {
        // This early check spares a second call from asking for the phone number and reading the
        // store again.
        std::lock_guard guard(lock);
        if (table)
            return false;
    }
    auto filled = std::make_unique<Table>();
    retrieveDefaultValues(*filled);
    // Loaded once, so the null test and the call use the same pointer. The call runs without the
    // mutex, which is not recursive: a source that reads a setting would otherwise deadlock.
    const PhoneNumberSource source = phoneNumberSource.load();
    const std::string number = source ? source() : std::string();
    // Without a number no VUID entry is made here, which leaves the name free for a VUID value
    // under the settings key.
    if (!number.empty())
        (*filled)["VUID"] = PropertyEntry{number, PropertyEntry::kPhoneNumber};
    retrieveDynamicValues(*filled);
    retrieveOverrideValues(*filled);
    {
        // The mutex was free while the table was filled, so another thread may have published
        // first. The later one drops its own table and returns false without showing the alert.
        std::lock_guard guard(lock);
        if (table)
            return false;
        table = std::move(filled);
    }
    // Shown once the table is complete: the box runs a nested loop, and
    // anything handled meanwhile may read settings.
    if (number.empty()) {
        Utils::KivoAlert(kNoPhoneNumber, "", "ERROR");
        Events::postEvent(KivoEvent::Exit);
    }
    return true;
}

void PropertyManager::setPhoneNumberSource(PhoneNumberSource source) { phoneNumberSource.store(source); }

void PropertyManager::cleanup()
{
    std::lock_guard guard(lock);
    table.reset();
}

bool PropertyManager::isInitialised()
{
    std::lock_guard guard(lock);
    return table != nullptr;
}

std::string PropertyManager::getProperty(const std::string& name)
{
    std::lock_guard guard(lock);
    if (!table)
        return {};
    auto it = table->find(name);
    return it == table->end() ? std::string() : it->second.value;
}

std::optional<PropertyEntry> PropertyManager::getEntry(const std::string& name)
{
    std::lock_guard guard(lock);
    if (!table)
        return std::nullopt;
    auto it = table->find(name);
    if (it == table->end())
        return std::nullopt;
    return it->second;
}

bool PropertyManager::setProperty(const std::string& name, const std::string& value)
{
    {
        std::lock_guard guard(lock);
        if (!table)
            return false;
        // try_emplace leaves an existing entry alone, so only its text is replaced below and its
        // flags survive.
        auto [it, added] = table->try_emplace(name, PropertyEntry{value, PropertyEntry::kDynamic});
        if (!added)
            it->second.value = value;
    }
    auto store = plat::RegistryStore::shared();
    if (!store)
        return false;
    plat::RegKey key;
    if (store->createKey(plat::RegRoot::LocalMachine, kSettingsKey, key) != plat::RegStatus::Ok)
        return false;
    return key.setValue(name, plat::RegValue::fromString(value)) == plat::RegStatus::Ok;
}

void PropertyManager::retrieveDefaultValues(Table& t)
{
    for (const auto& [name, value] : kDefaults)
        t[name] = PropertyEntry{value, PropertyEntry::kDefault};
}

bool PropertyManager::retrieveDynamicValues(Table& t)
{
    // Names already present keep their entry: a value here replaces neither a built-in default nor
    // a phone number found by init. The result is false when there is nothing to read, which init
    // ignores because the key is optional.
    return forEachString(kSettingsKey, [&](const std::string& name, std::string text) {
        t.try_emplace(name, PropertyEntry{std::move(text), PropertyEntry::kDynamic});
    });
}

bool PropertyManager::retrieveOverrideValues(Table& t)
{
    return forEachString(kOverrideKey, [&](const std::string& name, std::string text) {
        auto it = t.find(name);
        // Only the kDefault bit opens an entry to replacement. A phone number (flags 0) and a
        // dynamic value (flags 1) both fail the test, and a name that is not in the table is not
        // added.
        if (it != t.end() && (it->second.flags & PropertyEntry::kDefault))
            it->second = PropertyEntry{std::move(text), PropertyEntry::kOverride};
    });
}

#pragma once

#include "Framework/base/PropertyEntry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// All settings: named UTF-8 texts. Built-in defaults, the phone number as
// VUID, every string value under the settings key, and overrides that may
// replace built-in defaults only. setProperty also stores the value under the
// settings key of the local-machine registry store, so it lasts to the next
// run. Names are case-sensitive here, although the store's are not.
// Thread-safe: one mutex guards the table; values are returned as copies.
class PropertyManager {
public:
    static constexpr std::string_view kSettingsKey = "Software\\DravikTV";
    static constexpr std::string_view kOverrideKey = "Software\\DravikTV\\override";
    // The signing key (128 hex digits). It has no built-in value: the
    // installation or the test configuration puts it under the settings key.
    static constexpr std::string_view kHmacKeyName = "HMACKEY";
    static constexpr std::string_view kDefaultHost = "service.draviktv.example:33443";

    // False when the table already exists. True otherwise, also when the phone
    // number is missing: then the alert is shown and the exit event posted.
    static bool init();
    // Drops the table; the registry store is not touched.
    static void cleanup();
    static bool isInitialised();
    // Where init() takes the phone number from; the phone manager hands its
    // own when it starts (PhoneManager::init). Without one there is no number.
    using PhoneNumberSource = std::string (*)();
    static void setPhoneNumberSource(PhoneNumberSource source);

    // "" for an unknown name and when there is no table; never creates a setting.
    static std::string getProperty(const std::string& name);
    // The entry with its flags; none for an unknown name or without a table.
    static std::optional<PropertyEntry> getEntry(const std::string& name);
    // Changes the table (flags kept; a new name gets kDynamic) and writes the
    // value as a string under the settings key. False when there is no table
    // (nothing changes) or the store could not write (the table keeps the new
    // value for this run).
    static bool setProperty(const std::string& name, const std::string& value);

private:
    using Table = std::unordered_map<std::string, PropertyEntry>;

    static void retrieveDefaultValues(Table& table);
    static bool retrieveDynamicValues(Table& table);
    static bool retrieveOverrideValues(Table& table);

    static std::mutex lock; // guards table
    static std::unique_ptr<Table> table;
    static std::atomic<PhoneNumberSource> phoneNumberSource; // set by PhoneManager::init; any thread
};

#pragma once

#include "platform/store/RegStatus.h"
#include "platform/store/RegValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class RegistryStore;

// An open key of the registry store: a root and a path, checked again at
// every call. When the key is deleted, calls answer NotFound; a key created
// again under the same path is found again. Copies refer to the same key.
// Names are compared without case (RegName); paths use backslashes.
// Thread-safe: every call locks the store.
class RegKey {
public:
    RegKey() = default; // not open

    bool isOpen() const { return m_store != nullptr; }
    void close();
    RegRoot root() const { return m_root; }
    // The key's path with the names as they were created; "" for a root.
    const std::string& path() const { return m_path; }

    RegStatus openSubKey(std::string_view subPath, RegKey& out) const;
    // Opens the key, making it and any missing keys on the way. `created`
    // tells whether the last key was made now; an existing key keeps its kind.
    RegStatus createSubKey(std::string_view subPath, RegKey& out, RegKeyOption option = RegKeyOption::Persistent,
                           bool* created = nullptr) const;
    // Deletes the key with everything beneath it.
    RegStatus deleteSubKey(std::string_view subPath) const;
    RegStatus subKeyCount(std::size_t& count) const;
    // Subkeys are listed in the order of their folded names.
    RegStatus enumSubKey(std::size_t index, std::string& name) const;

    RegStatus valueCount(std::size_t& count) const;
    // Values are listed in the order they were first set; NotFound past the end.
    RegStatus enumValue(std::size_t index, std::string& name, RegValue& value) const;
    RegStatus getValue(std::string_view name, RegValue& value) const;
    // Ok, or IoError when the value is set in memory but could not be saved.
    RegStatus setValue(std::string_view name, const RegValue& value) const;
    RegStatus deleteValue(std::string_view name) const;

    // Shorthands; no value when the value is missing or of another type.
    std::optional<std::string> getString(std::string_view name) const;
    std::optional<std::uint32_t> getNumber(std::string_view name) const;

private:
    friend class RegistryStore;

    std::shared_ptr<RegistryStore> m_store;
    RegRoot m_root = RegRoot::LocalMachine;
    std::vector<std::string> m_folded; // folded names from the root
    std::string m_path;
};

} // namespace plat

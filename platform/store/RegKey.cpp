/*
 * Turns calls on a key handle into calls on the registry store, passing the root and the folded
 * path that say which key is meant. The handle holds no values, so results come from the store at
 * the time of the call. A handle that is not open has no store and answers InvalidArgument, or no
 * value from getString() and getNumber(), which go through getValue().
 */
#include "platform/store/RegKey.h"

#include "platform/store/RegistryStore.h"

namespace plat {

// Assigning a default key drops this handle's share of the store and resets the root and both
// paths, so closing twice does no harm.
void RegKey::close()
{
    *this = RegKey();
}

RegStatus RegKey::openSubKey(std::string_view subPath, RegKey& out) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    // m_path goes along so that the store has this key's names as created, not just the folded
    // ones.
    return m_store->open(m_root, m_folded, m_path, subPath, out);
}

RegStatus RegKey::createSubKey(std::string_view subPath, RegKey& out, RegKeyOption option, bool* created) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->create(m_root, m_folded, m_path, subPath, out, option, created);
}

RegStatus RegKey::deleteSubKey(std::string_view subPath) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->remove(m_root, m_folded, subPath);
}

RegStatus RegKey::subKeyCount(std::size_t& count) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->subKeyCount(m_root, m_folded, count);
}

RegStatus RegKey::enumSubKey(std::size_t index, std::string& name) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->enumSubKey(m_root, m_folded, index, name);
}

RegStatus RegKey::valueCount(std::size_t& count) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->valueCount(m_root, m_folded, count);
}

RegStatus RegKey::enumValue(std::size_t index, std::string& name, RegValue& value) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->enumValue(m_root, m_folded, index, name, value);
}

RegStatus RegKey::getValue(std::string_view name, RegValue& value) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->getValue(m_root, m_folded, name, value);
}

RegStatus RegKey::setValue(std::string_view name, const RegValue& value) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->setValue(m_root, m_folded, name, value);
}

RegStatus RegKey::deleteValue(std::string_view name) const
{
    if (!m_store)
        return RegStatus::InvalidArgument;
    return m_store->deleteValue(m_root, m_folded, name);
}

std::optional<std::string> RegKey::getString(std::string_view name) const
{
    RegValue value;
    // Any status but Ok gives no value; a caller that must tell a missing value from a closed or
    // deleted key needs getValue().
    if (getValue(name, value) != RegStatus::Ok)
        return std::nullopt;
    return value.asString();
}

std::optional<std::uint32_t> RegKey::getNumber(std::string_view name) const
{
    RegValue value;
    if (getValue(name, value) != RegStatus::Ok)
        return std::nullopt;
    return value.asNumber();
}

} // namespace plat

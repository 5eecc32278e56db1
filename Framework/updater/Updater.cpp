/*
 * Keeps component versions as three numbers per component in the registry and compares them with
 * the file names an FTP listing offers. An update runs from the login settings through the listing
 * and the name parser to getVersion, and what is newer or not installed goes into the static
 * `items`. Progress reports start only once that list is complete, because each one carries the
 * count and total size. The lister and `items` are shared by all callers and stay until replaced
 * or cleared.
 */
#include "Framework/updater/Updater.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/updater/ComponentFile.h"
#include "Framework/updater/FtpClient.h"
#include "platform/store/RegistryStore.h"

std::vector<UpdateItem> Updater::items;
std::unique_ptr<FtpLister> Updater::lister;

namespace {

// setVersion and getVersion pair these by index with their own arrays, so the order must be the
// same in all three places.
constexpr const char* kValueNames[3] = {"major", "minor", "build"};

// The name becomes the last part of a registry path, so it is checked before it is joined on. With
// nullopt both callers return false before they reach the registry.
std::optional<std::string> keyPath(const wchar_t* component)
{
    if (!component)
        return std::nullopt;
    const std::string name = Utils::WChar2String(component);
    if (!ComponentFile::isValidComponentName(name))
        return std::nullopt;
    return std::string(Updater::kVersionsKey) + "\\" + name;
}

} // namespace

bool Updater::setVersion(const wchar_t* component, unsigned long major, unsigned long minor, unsigned long build)
{
    const auto path = keyPath(component);
    if (!path)
        return false;
    plat::RegKey key;
    if (plat::RegistryStore::shared()->createKey(plat::RegRoot::LocalMachine, *path, key) != plat::RegStatus::Ok)
        return false;
    // Written one by one: when a write fails, the numbers before it are already stored.
    const unsigned long values[3] = {major, minor, build};
    for (int i = 0; i < 3; ++i)
        if (key.setValue(kValueNames[i], plat::RegValue::fromNumber(static_cast<std::uint32_t>(values[i]))) !=
            plat::RegStatus::Ok)
            return false;
    return true;
}

bool Updater::getVersion(const wchar_t* component, unsigned long& major, unsigned long& minor, unsigned long& build)
{
    major = minor = build = 0;
    const auto path = keyPath(component);
    if (!path)
        return false;
    plat::RegKey key;
    if (plat::RegistryStore::shared()->openKey(plat::RegRoot::LocalMachine, *path, key) != plat::RegStatus::Ok)
        return false;
    unsigned long* outputs[3] = {&major, &minor, &build};
    for (int i = 0; i < 3; ++i) {
        const auto value = key.getNumber(kValueNames[i]);
        if (!value)
            return false;
        *outputs[i] = *value;
    }
    return true;
}

void Updater::setLister(std::unique_ptr<FtpLister> replacement) { lister = std::move(replacement); }

bool Updater::update(bool checkOnly, Progress progress)
{
    items.clear();
    FtpLister::Login login;
    login.host = PropertyManager::getProperty("UpdaterHost");
    login.user = PropertyManager::getProperty("UpdaterUser");
    if (login.user.empty())
        login.user = kDefaultUser;
    login.password = PropertyManager::getProperty("UpdaterPassword");
    // `items` is already empty here. The caller gets the same false for a missing host, a failed
    // listing and a server with nothing newer.
    if (login.host.empty())
        return false;

    FtpClient client;
    FtpLister& source = lister ? *lister : static_cast<FtpLister&>(client);
    std::vector<FtpFileEntry> files;
    if (!source.list(login, kDirectory, kPattern, files))
        return false;

    bool anyOutOfDate = false;
    for (const FtpFileEntry& file : files) {
        const auto parsed = ComponentFile::parse(file.name);
        if (!parsed)
            continue;
        const std::wstring component = Utils::Char2WChar(parsed->component);
        unsigned long major = 0, minor = 0, build = 0;
        const bool installed = getVersion(component.c_str(), major, minor, build);
        // getVersion also fails when just one of the three numbers is missing, so a partly
        // recorded component counts as not installed and is offered again.
        const bool outOfDate =
            !installed || ComponentFile::isNewer(parsed->major, parsed->minor, parsed->build,
                                                 static_cast<std::uint32_t>(major), static_cast<std::uint32_t>(minor),
                                                 static_cast<std::uint32_t>(build));
        if (!outOfDate)
            continue;
        anyOutOfDate = true;
        // Leaves before the push, so a check leaves `items` empty and never calls `progress`.
        if (checkOnly)
            break;
        // The values follow the field order of UpdateItem, where minor stands before major.
        items.push_back({Utils::Char2WChar(file.name), component, static_cast<std::uint32_t>(file.size),
                         parsed->minor, parsed->major, parsed->build});
    }

    // Summed in 64 bits and capped only in the report: two files of 3,000,000,000 bytes are
    // reported as 4,294,967,295, not as a small wrapped number.
    std::uint64_t total = 0;
    for (const UpdateItem& item : items)
        total += item.fileSize;
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count && progress; ++i) {
        // Lives for one round of the loop, so `progress` must copy what it wants to keep after it
        // returns.
        UpdateInfo info;
        info.itemIndex = i;
        info.itemCount = count;
        info.itemSize = items[static_cast<std::size_t>(i)].fileSize;
        info.totalSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
        progress(&info);
    }
    return anyOutOfDate;
}

/*
 * Keeps one key tree per root in memory, loads it from its file on first use and writes the whole
 * file again after a persistent change. Keys are handed out as a root plus a folded path, not as
 * node pointers, so each call looks its node up again and reports NotFound once the key is gone.
 * m_lock guards the trees, the watches and the batch count; functions ending in Locked expect it
 * held. Changes are posted to watches under that lock and delivered later on m_notifier's thread.
 * An open Batch holds writes back until the last one ends.
 */
#include "platform/store/RegistryStore.h"

#include "platform/store/AppFolder.h"
#include "platform/store/RegName.h"
#include "platform/store/RegStoreFile.h"

#include <algorithm>
#include <cstdio>

namespace plat {

namespace fs = std::filesystem;

namespace {

std::mutex g_sharedLock;
std::shared_ptr<RegistryStore> g_shared; // guarded by g_sharedLock

std::size_t index(RegRoot root)
{
    return root == RegRoot::LocalMachine ? 0 : 1;
}

const char* fileName(RegRoot root)
{
    return root == RegRoot::LocalMachine ? "registry-machine.dat" : "registry-user.dat";
}

std::vector<std::string> foldAll(const std::vector<std::string>& parts)
{
    std::vector<std::string> folded;
    folded.reserve(parts.size());
    for (const std::string& p : parts)
        folded.push_back(RegName::fold(p));
    return folded;
}

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix)
{
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// Walks down by folded names starting at folded[from]; null as soon as a part is missing. With
// from equal to the size, node itself comes back.
RegNode* descend(RegNode* node, const std::vector<std::string>& folded, std::size_t from = 0)
{
    for (std::size_t i = from; node && i < folded.size(); ++i) {
        auto it = node->children.find(folded[i]);
        node = it == node->children.end() ? nullptr : it->second.get();
    }
    return node;
}

std::string joinPath(const std::string& base, const std::string& name)
{
    return base.empty() ? name : base + "\\" + name;
}

} // namespace

std::shared_ptr<RegistryStore> RegistryStore::create(fs::path folder)
{
    return std::shared_ptr<RegistryStore>(new RegistryStore(std::move(folder)));
}

std::shared_ptr<RegistryStore> RegistryStore::shared()
{
    std::lock_guard lock(g_sharedLock);
    if (!g_shared)
        g_shared = create(AppFolder::path());
    return g_shared;
}

// Keys already opened hold their own reference and stay with the old store. After a null store,
// shared makes a new one.
void RegistryStore::setShared(std::shared_ptr<RegistryStore> store)
{
    std::lock_guard lock(g_sharedLock);
    g_shared = std::move(store);
}

RegistryStore::RegistryStore(fs::path folder) : m_folder(std::move(folder)) {}

RegistryStore::~RegistryStore() = default;

// Empty without a folder: the root then counts as Missing and lives in memory only, and
// persistLocked reports IoError.
fs::path RegistryStore::filePath(RegRoot root) const
{
    return m_folder.empty() ? fs::path() : m_folder / fileName(root);
}

RegLoadState RegistryStore::loadState(RegRoot root)
{
    std::lock_guard lock(m_lock);
    return rootLocked(root).state;
}

// Loads the root on its first use. Afterwards state is no longer NotLoaded and node is not null,
// which callers rely on without testing.
RegistryStore::Root& RegistryStore::rootLocked(RegRoot which)
{
    Root& root = m_roots[index(which)];
    if (root.state != RegLoadState::NotLoaded)
        return root;

    const fs::path path = filePath(which);
    std::string why;
    std::vector<std::uint8_t> bytes;
    RegStoreFile::ReadResult read = path.empty() ? RegStoreFile::ReadResult::Missing
                                                 : RegStoreFile::read(path, bytes, why);
    if (read == RegStoreFile::ReadResult::Ok)
        root.node = RegStoreFile::decode(bytes, why);
    // A file that was read but not decoded leaves node null and ends as Corrupt; keepDamaged then
    // makes the next write move it aside first.
    if (read == RegStoreFile::ReadResult::Ok && root.node) {
        root.state = RegLoadState::Loaded;
    } else if (read == RegStoreFile::ReadResult::Missing) {
        root.state = RegLoadState::Missing;
    } else {
        root.state = RegLoadState::Corrupt;
        root.keepDamaged = true;
        std::fprintf(stderr, "registry store: %s is damaged (%s); starting empty, the file is kept until the next write\n",
                     path.c_str(), why.c_str());
    }
    if (!root.node)
        root.node = std::make_unique<RegNode>();

    // Seeds the default value unless a file was loaded, so a default that was deleted or changed
    // in a saved store stays so. The root is not marked dirty: the seed reaches disk with the next
    // persistent change.
    if (which == RegRoot::LocalMachine && root.state != RegLoadState::Loaded) {
        std::vector<std::string> parts;
        RegName::splitPath(kPlayerSkinsKey, parts);
        RegNode* node = root.node.get();
        for (const std::string& part : parts) {
            auto& child = node->children[RegName::fold(part)];
            if (!child) {
                child = std::make_unique<RegNode>();
                child->name = part;
            }
            node = child.get();
        }
        std::string name(kPlayerSkinValue);
        node->addValue({name, RegName::fold(name), RegValue::fromString(kPlayerSkinDefault)});
    }
    return root;
}

RegNode* RegistryStore::findLocked(RegRoot root, const std::vector<std::string>& folded)
{
    return descend(rootLocked(root).node.get(), folded);
}

// Finds the base and fills key with its path, its root and a share of the store; open and create
// then extend both paths part by part. Null, with key unchanged, when the base no longer exists.
RegNode* RegistryStore::startKeyLocked(RegRoot root, const std::vector<std::string>& base,
                                       const std::string& basePath, RegKey& key)
{
    RegNode* node = findLocked(root, base);
    if (!node)
        return nullptr;
    key.m_folded = base;
    key.m_path = basePath;
    key.m_store = shared_from_this();
    key.m_root = root;
    return node;
}

// Writes the root in full, or only marks it dirty while a batch is open; Ok then means accepted,
// not saved. A failure keeps the change in memory and dirty set, so the next flush or persistent
// change tries again.
RegStatus RegistryStore::persistLocked(RegRoot which)
{
    Root& root = rootLocked(which);
    if (m_batches > 0) {
        root.dirty = true;
        return RegStatus::Ok;
    }
    const fs::path path = filePath(which);
    std::string why;
    bool ok = false;
    if (path.empty()) {
        why = "no application folder";
    } else {
        std::error_code ec;
        if (!fs::is_directory(m_folder, ec)) {
            fs::create_directories(m_folder, ec);
            if (!ec)
                fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
        fs::path keep;
        if (root.keepDamaged) {
            keep = path;
            keep += ".corrupt";
        }
        const std::vector<std::uint8_t> bytes = RegStoreFile::encode(*root.node);
        if (ec)
            why = "cannot create " + m_folder.string() + ": " + ec.message();
        else if (bytes.size() > RegStoreFile::kMaxFileBytes)
            why = "the store would exceed " + std::to_string(RegStoreFile::kMaxFileBytes) + " bytes";
        else
            ok = RegStoreFile::writeAtomically(path, bytes, keep, why);
    }
    if (ok) {
        // writeReported is cleared too, so one line is printed for each run of failures, and a new
        // run after a success is reported again.
        root.dirty = false;
        root.keepDamaged = false;
        root.writeReported = false;
        return RegStatus::Ok;
    }
    root.dirty = true;
    if (!root.writeReported) {
        root.writeReported = true;
        std::fprintf(stderr, "registry store: cannot save %s (%s); changes are kept in memory\n",
                     path.empty() ? fileName(which) : path.c_str(), why.c_str());
    }
    return RegStatus::IoError;
}

RegistryStore::Batch::Batch(std::shared_ptr<RegistryStore> store) : m_store(std::move(store))
{
    if (!m_store)
        return;
    std::lock_guard lock(m_store->m_lock);
    ++m_store->m_batches;
}

RegistryStore::Batch::~Batch()
{
    if (!m_store)
        return;
    {
        std::lock_guard lock(m_store->m_lock);
        // Batches share the count: of two, the first to end takes it from 2 to 1 and returns, the
        // second takes it to 0 and flushes. flush locks m_lock itself, so it is called after this
        // block. Should a new batch start in between, the root stays dirty for that one to write.
        if (--m_store->m_batches > 0)
            return;
    }
    m_store->flush();
}

// Reads m_roots directly, so a root never used is not loaded just to be flushed. The second root
// is tried even when the first fails. During a batch this writes nothing and returns Ok.
RegStatus RegistryStore::flush()
{
    std::lock_guard lock(m_lock);
    RegStatus result = RegStatus::Ok;
    for (RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
        if (m_roots[index(root)].dirty && persistLocked(root) != RegStatus::Ok)
            result = RegStatus::IoError;
    }
    return result;
}

// Matches the exact key and value only, both already folded. Posting under m_lock keeps the
// notifications in the order of the changes.
void RegistryStore::notifyLocked(RegRoot root, const std::vector<std::string>& folded, const std::string& value,
                                 const std::optional<RegValue>& now)
{
    for (const auto& [id, watch] : m_watches) {
        if (watch.root == root && watch.value == value && watch.folded == folded)
            m_notifier.post(id, now);
    }
}

// Tells each watch at or below the deleted key whose value exists there. Must run before the
// subtree is erased, as it looks inside it. When a\b is deleted and a\b\c is watched,
// folded.size() is 2, so descend starts at part 2, which is c; for a watch on a\b it returns
// deleted itself.
void RegistryStore::notifyDeletedLocked(RegRoot root, const std::vector<std::string>& folded, RegNode& deleted)
{
    for (const auto& [id, watch] : m_watches) {
        if (watch.root != root || !startsWith(watch.folded, folded))
            continue;
        RegNode* node = descend(&deleted, watch.folded, folded.size());
        if (node && node->findValue(watch.value))
            m_notifier.post(id, std::nullopt);
    }
}

RegStatus RegistryStore::openKey(RegRoot root, std::string_view path, RegKey& out)
{
    return open(root, {}, "", path, out);
}

RegStatus RegistryStore::createKey(RegRoot root, std::string_view path, RegKey& out, RegKeyOption option,
                                   bool* created)
{
    return create(root, {}, "", path, out, option, created);
}

RegStatus RegistryStore::deleteKey(RegRoot root, std::string_view path)
{
    return remove(root, {}, path);
}

// An empty sub opens the base itself. The result is built in a local key, so out is untouched on
// failure; the path added to it takes each name as first created, not as the caller spelled it.
RegStatus RegistryStore::open(RegRoot root, const std::vector<std::string>& base, const std::string& basePath,
                              std::string_view sub, RegKey& out)
{
    std::vector<std::string> parts;
    if (!RegName::splitPath(sub, parts))
        return RegStatus::InvalidArgument;
    std::lock_guard lock(m_lock);
    RegKey key;
    RegNode* node = startKeyLocked(root, base, basePath, key);
    if (!node)
        return RegStatus::NotFound;
    for (const std::string& part : parts) {
        auto it = node->children.find(RegName::fold(part));
        if (it == node->children.end())
            return RegStatus::NotFound;
        node = it->second.get();
        key.m_folded.push_back(it->first);
        key.m_path = joinPath(key.m_path, node->name);
    }
    out = std::move(key);
    return RegStatus::Ok;
}

// Opens what exists and makes the rest. On IoError the keys exist in memory and out is filled all
// the same. The depth limit counts base and sub together, so it also holds when a tree is built
// step by step from opened keys.
RegStatus RegistryStore::create(RegRoot root, const std::vector<std::string>& base, const std::string& basePath,
                                std::string_view sub, RegKey& out, RegKeyOption option, bool* created)
{
    std::vector<std::string> parts;
    if (!RegName::splitPath(sub, parts) || base.size() + parts.size() > kMaxDepth)
        return RegStatus::InvalidArgument;
    std::lock_guard lock(m_lock);
    RegKey key;
    RegNode* node = startKeyLocked(root, base, basePath, key);
    if (!node)
        return RegStatus::NotFound;
    bool madeAny = false;
    bool madePersistent = false;
    bool madeLast = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string folded = RegName::fold(part);
        auto& child = node->children[folded];
        madeLast = !child;
        if (!child) {
            child = std::make_unique<RegNode>();
            child->name = part;
            // Keys made on the way stay persistent; only the key asked for
            // takes the option.
            const bool last = i + 1 == parts.size();
            // Everything made beneath a volatile key is volatile too, since encodeNode does not go
            // below one. With a missing, a volatile a\b makes a persistent and b volatile, and the
            // root is written for a. A key that exists keeps its kind.
            child->isVolatile = node->isVolatile || (last && option == RegKeyOption::Volatile);
            madeAny = true;
            madePersistent = madePersistent || !child->isVolatile;
        }
        node = child.get();
        key.m_folded.push_back(std::move(folded));
        key.m_path = joinPath(key.m_path, node->name);
    }
    RegStatus status = madeAny && madePersistent ? persistLocked(root) : RegStatus::Ok;
    if (created)
        *created = madeLast;
    out = std::move(key);
    return status;
}

// Removes the key with everything beneath it. An empty sub is refused, so neither a root nor the
// base key can be deleted this way, and folded.back() below has an element to work on.
RegStatus RegistryStore::remove(RegRoot root, const std::vector<std::string>& base, std::string_view sub)
{
    std::vector<std::string> parts;
    if (!RegName::splitPath(sub, parts) || parts.empty())
        return RegStatus::InvalidArgument;
    std::vector<std::string> folded = base;
    for (const std::string& part : foldAll(parts))
        folded.push_back(part);
    std::lock_guard lock(m_lock);
    std::vector<std::string> parentPath(folded.begin(), folded.end() - 1);
    RegNode* parent = findLocked(root, parentPath);
    if (!parent)
        return RegStatus::NotFound;
    auto it = parent->children.find(folded.back());
    if (it == parent->children.end())
        return RegStatus::NotFound;
    notifyDeletedLocked(root, folded, *it->second);
    // Read before erase destroys the node. A volatile key is not in the file, so its removal needs
    // no write.
    bool persistent = !it->second->isVolatile;
    parent->children.erase(it);
    return persistent ? persistLocked(root) : RegStatus::Ok;
}

RegStatus RegistryStore::subKeyCount(RegRoot root, const std::vector<std::string>& key, std::size_t& count)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node)
        return RegStatus::NotFound;
    count = node->children.size();
    return RegStatus::Ok;
}

// Keys come in the order of their folded names, so B and a are listed as a, B. Adding or removing
// a key shifts the indexes after it.
RegStatus RegistryStore::enumSubKey(RegRoot root, const std::vector<std::string>& key, std::size_t i,
                                    std::string& name)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node || i >= node->children.size())
        return RegStatus::NotFound;
    name = std::next(node->children.begin(), static_cast<std::ptrdiff_t>(i))->second->name;
    return RegStatus::Ok;
}

RegStatus RegistryStore::valueCount(RegRoot root, const std::vector<std::string>& key, std::size_t& count)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node)
        return RegStatus::NotFound;
    count = node->values().size();
    return RegStatus::Ok;
}

RegStatus RegistryStore::enumValue(RegRoot root, const std::vector<std::string>& key, std::size_t i,
                                   std::string& name, RegValue& value)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node || i >= node->values().size())
        return RegStatus::NotFound;
    name = node->values()[i].name;
    value = node->values()[i].value;
    return RegStatus::Ok;
}

RegStatus RegistryStore::getValue(RegRoot root, const std::vector<std::string>& key, std::string_view name,
                                  RegValue& value)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node)
        return RegStatus::NotFound;
    RegNode::NamedValue* found = node->findValue(RegName::fold(name));
    if (!found)
        return RegStatus::NotFound;
    value = found->value;
    return RegStatus::Ok;
}

RegStatus RegistryStore::setValue(RegRoot root, const std::vector<std::string>& key, std::string_view name,
                                  const RegValue& value)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node)
        return RegStatus::NotFound;
    std::string folded = RegName::fold(name);
    RegNode::NamedValue* found = node->findValue(folded);
    // Same type and same bytes: no notification and no write.
    if (found && found->value == value)
        return RegStatus::Ok;
    if (found)
        found->value = value;
    else
        node->addValue({std::string(name), folded, value});
    // Posted even if the write below fails, since the change then stands in memory.
    notifyLocked(root, key, folded, value);
    return node->isVolatile ? RegStatus::Ok : persistLocked(root);
}

RegStatus RegistryStore::deleteValue(RegRoot root, const std::vector<std::string>& key, std::string_view name)
{
    std::lock_guard lock(m_lock);
    RegNode* node = findLocked(root, key);
    if (!node)
        return RegStatus::NotFound;
    std::string folded = RegName::fold(name);
    if (!node->eraseValue(folded))
        return RegStatus::NotFound;
    notifyLocked(root, key, folded, std::nullopt);
    return node->isVolatile ? RegStatus::Ok : persistLocked(root);
}

// The key and value need not exist yet, as only their folded names are kept. 0 means a malformed
// path or an empty callback. Registering under m_lock leaves no moment when a change matches the
// watch but post finds no callback and drops it.
RegistryStore::WatchId RegistryStore::watchValue(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                                 RegNotifier::Callback callback)
{
    std::vector<std::string> parts;
    if (!RegName::splitPath(keyPath, parts) || !callback)
        return 0;
    std::lock_guard lock(m_lock);
    WatchId id = m_nextWatch++;
    m_watches[id] = Watch{root, foldAll(parts), RegName::fold(valueName)};
    m_notifier.subscribe(id, std::move(callback));
    return id;
}

// The watch goes first, so that nothing more is posted; unsubscribe then waits for a call in
// progress, and the notifier's thread discards what is still queued for the id.
void RegistryStore::unwatch(WatchId id)
{
    {
        std::lock_guard lock(m_lock);
        m_watches.erase(id);
    }
    // Outside the store lock: a running callback may be using the store.
    m_notifier.unsubscribe(id);
}

} // namespace plat

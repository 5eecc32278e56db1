#pragma once

#include "platform/store/RegKey.h"
#include "platform/store/RegNode.h"
#include "platform/store/RegNotifier.h"
#include "platform/store/RegStatus.h"
#include "platform/store/RegValue.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The registry: per root, a tree of keys with typed values, kept in one file
// per root in the store's folder ("registry-machine.dat",
// "registry-user.dat"). A root is read at its first use; every change to a
// persistent key rewrites its root's file through a temporary file and a
// rename, so a write that is cut short never damages the store; a store that
// would exceed RegStoreFile::kMaxFileBytes is not written (IoError, the change
// stays in memory). A file that is truncated, not ours, over that size or not
// a regular file (a FIFO, a link to a device) is reported once on stderr (and
// by loadState), the root starts empty, and the file stays as it is until a
// write succeeds; it is then kept beside the new one as "<file>.corrupt".
// A local-machine root that had no readable file is seeded with what the
// platform holds: the media player's skin value.
// Thread-safe: one mutex guards the trees; notifications are delivered on a
// thread of the store with no lock held, so callbacks may use the store.
class RegistryStore : public std::enable_shared_from_this<RegistryStore> {
public:
    static constexpr std::string_view kPlayerSkinsKey = "Software\\Microsoft\\MediaPlayer\\Skins";
    static constexpr std::string_view kPlayerSkinValue = "OCXSkin";
    static constexpr std::string_view kPlayerSkinDefault = "default.skn";

    // A store over `folder`; nothing is read until a root is used. An empty
    // folder keeps everything in memory, and writes answer IoError.
    static std::shared_ptr<RegistryStore> create(std::filesystem::path folder);
    // The process's store over the application folder (AppFolder), made at
    // first use.
    static std::shared_ptr<RegistryStore> shared();
    // Replaces the process's store (tests); null makes shared() start a new
    // one from the application folder at its next call.
    static void setShared(std::shared_ptr<RegistryStore> store);

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;
    ~RegistryStore();

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path filePath(RegRoot root) const;
    // Reads the root when it was not read yet.
    RegLoadState loadState(RegRoot root);

    // An empty path opens the root itself.
    RegStatus openKey(RegRoot root, std::string_view path, RegKey& out);
    RegStatus createKey(RegRoot root, std::string_view path, RegKey& out,
                        RegKeyOption option = RegKeyOption::Persistent, bool* created = nullptr);
    RegStatus deleteKey(RegRoot root, std::string_view path);
    // Writes every root whose last write failed.
    RegStatus flush();

    // While one lives, changes on every thread are made in memory only, and
    // each changed root is written once when the last one ends: several
    // changes, one write (and one flush to the disk). Their calls answer Ok;
    // a write that then fails is reported and retried like any other.
    class Batch {
    public:
        explicit Batch(std::shared_ptr<RegistryStore> store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::shared_ptr<RegistryStore> m_store;
    };

    using WatchId = std::uint64_t;
    // Calls `callback` on the store's notifier thread after each change of the
    // value (set to different data or type, deleted, or its key deleted), with
    // the new value or none. The key need not exist yet. 0 for a malformed path.
    WatchId watchValue(RegRoot root, std::string_view keyPath, std::string_view valueName,
                       RegNotifier::Callback callback);
    // After this returns the callback is not running and is not called again
    // (when called from the callback itself, only later calls are stopped).
    void unwatch(WatchId id);

    // Deepest key path accepted, in keys.
    static constexpr std::size_t kMaxDepth = 512;

private:
    friend class RegKey;

    struct Root {
        std::unique_ptr<RegNode> node;
        RegLoadState state = RegLoadState::NotLoaded;
        bool dirty = false;        // the last write failed, or one is held back by a batch
        bool keepDamaged = false;  // the file on disk is damaged: keep it aside at the next write
        bool writeReported = false; // a failed write was reported and none succeeded since
    };
    struct Watch {
        RegRoot root;
        std::vector<std::string> folded; // key path
        std::string value;               // folded value name
    };

    explicit RegistryStore(std::filesystem::path folder);

    // All of the following need m_lock held.
    Root& rootLocked(RegRoot root);
    RegNode* findLocked(RegRoot root, const std::vector<std::string>& folded);
    // The node at `base`, with `key` made open on it (folded path `base`,
    // display path `basePath`); null, and `key` untouched, when it is gone.
    RegNode* startKeyLocked(RegRoot root, const std::vector<std::string>& base, const std::string& basePath,
                            RegKey& key);
    RegStatus persistLocked(RegRoot root);
    void notifyLocked(RegRoot root, const std::vector<std::string>& folded, const std::string& value,
                      const std::optional<RegValue>& now);
    void notifyDeletedLocked(RegRoot root, const std::vector<std::string>& folded, RegNode& deleted);

    // The operations of RegKey: `base` is the key's folded path.
    RegStatus open(RegRoot root, const std::vector<std::string>& base, const std::string& basePath,
                   std::string_view sub, RegKey& out);
    RegStatus create(RegRoot root, const std::vector<std::string>& base, const std::string& basePath,
                     std::string_view sub, RegKey& out, RegKeyOption option, bool* created);
    RegStatus remove(RegRoot root, const std::vector<std::string>& base, std::string_view sub);
    RegStatus subKeyCount(RegRoot root, const std::vector<std::string>& key, std::size_t& count);
    RegStatus enumSubKey(RegRoot root, const std::vector<std::string>& key, std::size_t index, std::string& name);
    RegStatus valueCount(RegRoot root, const std::vector<std::string>& key, std::size_t& count);
    RegStatus enumValue(RegRoot root, const std::vector<std::string>& key, std::size_t index, std::string& name,
                        RegValue& value);
    RegStatus getValue(RegRoot root, const std::vector<std::string>& key, std::string_view name, RegValue& value);
    RegStatus setValue(RegRoot root, const std::vector<std::string>& key, std::string_view name,
                       const RegValue& value);
    RegStatus deleteValue(RegRoot root, const std::vector<std::string>& key, std::string_view name);

    const std::filesystem::path m_folder;
    std::mutex m_lock; // guards m_roots, m_watches, m_nextWatch, m_batches
    std::array<Root, 2> m_roots;
    int m_batches = 0; // Batch objects alive
    std::map<WatchId, Watch> m_watches;
    WatchId m_nextWatch = 1;
    // Last member: destroyed first, so its thread ends before the trees go.
    RegNotifier m_notifier;
};

} // namespace plat

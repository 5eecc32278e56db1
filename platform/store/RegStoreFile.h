#pragma once

#include "platform/store/RegNode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The on-disk form of one root: a header (magic, version, payload length,
// CRC-32 of the payload) and the tree of persistent keys. Volatile keys are
// left out.
class RegStoreFile {
public:
    // Largest store file read or written. Real stores hold a few kilobytes
    // of settings; the cap is far above that and only stops a file that is
    // not ours (or a link to an endless device) from exhausting memory.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    static std::vector<std::uint8_t> encode(const RegNode& root);
    // Null when the bytes are not a complete, consistent store; `why` says why.
    static std::unique_ptr<RegNode> decode(const std::vector<std::uint8_t>& bytes, std::string& why);

    // Failed for a file that cannot be read, is not a regular file (a FIFO,
    // a device) or is larger than kMaxFileBytes; `why` says which.
    enum class ReadResult { Ok, Missing, Failed };
    static ReadResult read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& why);

    // Writes `bytes` to "<path>.tmp" (mode 0600), flushes it to disk and
    // renames it over `path`, so that `path` holds either the old or the new
    // store whatever happens. When `keepOldAs` is not empty, the file at
    // `path` is first renamed to it. False, with the old file untouched, when
    // any step fails.
    static bool writeAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                const std::filesystem::path& keepOldAs, std::string& why);
};

} // namespace plat

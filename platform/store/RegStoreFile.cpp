/*
 * Turns a key tree into one flat little-endian byte block and back, and puts that block on disk.
 * encode walks the tree depth first and then prefixes a header, since the payload's length and
 * checksum are known only afterwards. decode checks the header before it parses, and gives out a
 * tree only when the whole payload was consumed; both steps read through Reader, which refuses to
 * pass its end. Writing goes through a temporary file that is flushed before it gets the real
 * name.
 */
#include "platform/store/RegStoreFile.h"

#include "platform/store/BoundedFile.h"
#include "platform/store/RegName.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'D', 'R', 'V', 'K', 'R', 'E', 'G', '\n'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8 + 4 + 8 + 4;
// Deeper trees are refused when read, so a crafted file cannot exhaust the stack.
constexpr int kMaxDepth = 512;

// Table-driven: each byte costs one lookup, and the table is built once, on the first call. Empty
// input gives 0, as the start value and the final inversion cancel out.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& out, const std::string& s)
{
    put32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Writes name, values, then children, each list preceded by its count; decodeNode reads in exactly
// this order, so both must change together. A node without name, values and children takes 12
// bytes: three zero 32-bit fields.
void encodeNode(std::vector<std::uint8_t>& out, const RegNode& node)
{
    putText(out, node.name);
    put32(out, static_cast<std::uint32_t>(node.values().size()));
    for (const RegNode::NamedValue& v : node.values()) {
        putText(out, v.name);
        put32(out, static_cast<std::uint32_t>(v.value.type()));
        put64(out, v.value.data().size());
        out.insert(out.end(), v.value.data().begin(), v.value.data().end());
    }
    // Volatile children are skipped below, so the count must leave them out too, or decodeNode
    // would look for keys that were not written.
    std::uint32_t persistent = 0;
    for (const auto& [folded, child] : node.children)
        persistent += child->isVolatile ? 0 : 1;
    put32(out, persistent);
    for (const auto& [folded, child] : node.children) {
        if (!child->isVolatile)
            encodeNode(out, *child);
    }
}

// Cursor over a buffer it does not own. m_at never passes m_size, so m_size - m_at cannot wrap; a
// failed get32, get64 or getBytes leaves the position where it was.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool get32(std::uint32_t& v)
    {
        if (m_size - m_at < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(m_data[m_at + i]) << (8 * i);
        m_at += 4;
        return true;
    }
    bool get64(std::uint64_t& v)
    {
        if (m_size - m_at < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(m_data[m_at + i]) << (8 * i);
        m_at += 8;
        return true;
    }
    bool getBytes(std::uint64_t n, const std::uint8_t*& p)
    {
        // Compared with what is left rather than by adding n to m_at, which a huge length from the
        // file could overflow.
        if (n > m_size - m_at)
            return false;
        p = m_data + m_at;
        m_at += static_cast<std::size_t>(n);
        return true;
    }
    bool getText(std::string& s)
    {
        std::uint32_t n;
        const std::uint8_t* p;
        if (!get32(n) || !getBytes(n, p))
            return false;
        s.assign(reinterpret_cast<const char*>(p), n);
        return true;
    }
    bool atEnd() const { return m_at == m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Fills node from the cursor, recursing for each child. On failure `why` is set where the failure
// was found and node is left half filled, for decode to throw away. The root has depth 0, so depth
// 512 is still accepted and 513 is not.
bool decodeNode(Reader& in, RegNode& node, int depth, std::string& why)
{
    if (depth > kMaxDepth) {
        why = "keys nested too deep";
        return false;
    }
    if (!in.getText(node.name)) {
        why = "truncated key name";
        return false;
    }
    std::uint32_t valueCount;
    if (!in.get32(valueCount)) {
        why = "truncated value count";
        return false;
    }
    for (std::uint32_t i = 0; i < valueCount; ++i) {
        RegNode::NamedValue v;
        std::uint32_t type;
        std::uint64_t length;
        const std::uint8_t* data;
        if (!in.getText(v.name) || !in.get32(type) || !in.get64(length) || !in.getBytes(length, data)) {
            why = "truncated value";
            return false;
        }
        std::optional<RegValue> value = RegValue::fromRaw(type, std::vector<std::uint8_t>(data, data + length));
        if (!value) {
            why = "bad value type";
            return false;
        }
        v.folded = RegName::fold(v.name);
        v.value = std::move(*value);
        if (!node.addValue(std::move(v))) {
            why = "duplicate value name";
            return false;
        }
    }
    std::uint32_t childCount;
    if (!in.get32(childCount)) {
        why = "truncated key count";
        return false;
    }
    for (std::uint32_t i = 0; i < childCount; ++i) {
        auto child = std::make_unique<RegNode>();
        if (!decodeNode(in, *child, depth + 1, why))
            return false;
        // Paths are split at backslashes and cannot have empty parts, so a key with such a name
        // could never be reached by a path.
        if (child->name.empty() || child->name.find('\\') != std::string::npos) {
            why = "bad key name";
            return false;
        }
        // Folded before the move below, which takes child away. Two names that differ only in case
        // are duplicates here.
        std::string folded = RegName::fold(child->name);
        if (!node.children.emplace(std::move(folded), std::move(child)).second) {
            why = "duplicate key name";
            return false;
        }
    }
    return true;
}

std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// write may take only part of the data or be interrupted by a signal; the loop goes on from the
// byte reached. On false, errno is still that of the failed write, which the caller puts into
// `why`.
bool writeAll(int fd, const std::uint8_t* data, std::size_t length)
{
    while (length > 0) {
        ssize_t done = ::write(fd, data, length);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        length -= static_cast<std::size_t>(done);
    }
    return true;
}

// Makes the rename itself durable. A failure is ignored: the new store is already in place by
// then.
void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::vector<std::uint8_t> RegStoreFile::encode(const RegNode& root)
{
    std::vector<std::uint8_t> payload;
    encodeNode(payload, root);
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    put32(out, kVersion);
    put64(out, payload.size());
    put32(out, crc32(payload.data(), payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::unique_ptr<RegNode> RegStoreFile::decode(const std::vector<std::uint8_t>& bytes, std::string& why)
{
    if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        why = "not a store file";
        return nullptr;
    }
    // The size check above covers these 16 bytes, so the three results need no test.
    Reader header(bytes.data() + kMagic.size(), kHeaderSize - kMagic.size());
    std::uint32_t version = 0;
    std::uint64_t length = 0;
    std::uint32_t crc = 0;
    header.get32(version);
    header.get64(length);
    header.get32(crc);
    if (version != kVersion) {
        why = "unknown version " + std::to_string(version);
        return nullptr;
    }
    // The size must match exactly: a 100-byte file has to declare 76.
    if (length != bytes.size() - kHeaderSize) {
        why = length > bytes.size() - kHeaderSize ? "truncated" : "trailing bytes";
        return nullptr;
    }
    const std::uint8_t* payload = bytes.data() + kHeaderSize;
    if (crc32(payload, static_cast<std::size_t>(length)) != crc) {
        why = "checksum mismatch";
        return nullptr;
    }
    Reader in(payload, static_cast<std::size_t>(length));
    auto root = std::make_unique<RegNode>();
    if (!decodeNode(in, *root, 0, why))
        return nullptr;
    // Only the root has no name, and bytes left after the tree mean that it does not fill the
    // declared length.
    if (!root->name.empty() || !in.atEnd()) {
        why = "malformed tree";
        return nullptr;
    }
    return root;
}

RegStoreFile::ReadResult RegStoreFile::read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                                            std::string& why)
{
    switch (BoundedFile::read(path, kMaxFileBytes, bytes, why)) {
    case BoundedFile::Result::Ok:
        return ReadResult::Ok;
    case BoundedFile::Result::Missing:
        return ReadResult::Missing;
    default:
        return ReadResult::Failed;
    }
}

bool RegStoreFile::writeAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                   const std::filesystem::path& keepOldAs, std::string& why)
{
    // Beside the target, because rename replaces a file in one step only within one file system.
    std::filesystem::path temp = path;
    temp += ".tmp";
    // A temporary file left by a write that was killed is never read; it is
    // replaced here. Removing it first also drops a link planted at its name.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        why = errnoText("cannot remove old temporary file");
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = errnoText("cannot create temporary file");
        return false;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    if (!ok)
        why = errnoText("cannot write");
    if (ok && ::fsync(fd) != 0) {
        why = errnoText("cannot flush");
        ok = false;
    }
    // close comes first in the test so that the descriptor is released after a failure too; `why`
    // then keeps the first error.
    if (::close(fd) != 0 && ok) {
        why = errnoText("cannot close");
        ok = false;
    }
    bool kept = false;
    if (ok && !keepOldAs.empty()) {
        if (::rename(path.c_str(), keepOldAs.c_str()) == 0) {
            kept = true;
        } else if (errno != ENOENT) {
            why = errnoText("cannot keep the damaged file");
            ok = false;
        }
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = errnoText("cannot rename");
        ok = false;
        // Puts the old file back under its own name; `why` was filled before, as this call may
        // change errno.
        if (kept)
            ::rename(keepOldAs.c_str(), path.c_str());
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

} // namespace plat

// A settings store file. When the bytes begin like a store, their length
// and checksum fields are made right before the second read, so that
// mutations reach the key tree; a tree that reads is written again and must
// read back as the same bytes.
#include "platform/store/RegStoreFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// Magic (8 bytes), version (4), payload length (8), payload CRC-32 (4), little-endian.
constexpr std::size_t kHeaderSize = 24;
constexpr char kMagic[] = "DRVKREG\n";

bool fixHeader(std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kHeaderSize || !std::equal(kMagic, kMagic + 8, bytes.begin()))
        return false;
    const std::uint64_t length = bytes.size() - kHeaderSize;
    const auto crc = static_cast<std::uint32_t>(::crc32(0, bytes.data() + kHeaderSize, static_cast<uInt>(length)));
    for (int i = 0; i < 8; ++i)
        bytes[12 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    for (int i = 0; i < 4; ++i)
        bytes[20 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    std::string why;
    (void)plat::RegStoreFile::decode(bytes, why);
    if (!fixHeader(bytes))
        return 0;
    const std::unique_ptr<plat::RegNode> tree = plat::RegStoreFile::decode(bytes, why);
    if (!tree)
        return 0;
    const std::vector<std::uint8_t> written = plat::RegStoreFile::encode(*tree);
    const std::unique_ptr<plat::RegNode> again = plat::RegStoreFile::decode(written, why);
    fuzz::check(again != nullptr, "a written store does not read");
    fuzz::check(plat::RegStoreFile::encode(*again) == written, "a written store reads as another tree");
    return 0;
}

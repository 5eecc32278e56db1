// Icon bytes from the service, decoded under the outside limits. Chunk
// checksums are made right first, so that mutations reach the decoder
// instead of stopping at the checksum.
#include "platform/gfx/PngDecoder.h"
#include "tests/fuzz/FuzzCheck.h"

#include <vector>

#include <zlib.h>

namespace {

// Walks the chunk list of a PNG, rewrites the checksums in place, then decodes the repaired copy
// once per alpha mode and checks the size and opacity of whatever picture comes out. be32 reads
// the big-endian lengths by which the walk steps. Both decodes read the same bytes, and input that
// gives no picture passes.
std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void fixChunkChecksums(std::vector<std::uint8_t>& png)
{
    std::size_t at = 8;
    while (at <= png.size() && png.size() - at >= 12) {
        const std::uint32_t length = be32(&png[at]);
        // Written as a subtraction because the loop has shown that 12 bytes remain; at + 12 +
        // length could wrap where size_t has 32 bits.
        if (length > png.size() - at - 12)
            return;
        // The checksum covers the four type bytes and the data but not the length field, hence the
        // start at at + 4.
        const std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, &png[at + 4], length + 4));
        std::uint8_t* out = &png[at + 8 + length];
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    fixChunkChecksums(bytes);
    for (plat::PngAlpha alpha : {plat::PngAlpha::Keep, plat::PngAlpha::OverBlack}) {
        const std::optional<plat::Picture> picture = plat::decodePng(bytes, alpha, plat::PngLimits::outside());
        if (picture) {
            const plat::PngLimits limits = plat::PngLimits::outside();
            fuzz::check(picture->width() > 0 && picture->width() <= limits.maxWidth && picture->height() > 0 &&
                            picture->height() <= limits.maxHeight,
                        "a decoded picture is outside the limits");
            fuzz::check(alpha == plat::PngAlpha::Keep || picture->opacity() == plat::Picture::Opacity::Opaque,
                        "a picture composited over black is not opaque");
        }
    }
    return 0;
}

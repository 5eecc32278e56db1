/*
 * Computes SHA-1 digests in a streaming context, using the processor's SHA instructions where they
 * exist and portable code elsewhere. The order of calls is sha1Init, any number of updates, then
 * one final call, which wipes the context so that it needs sha1Init before it is used again.
 * Updates keep an incomplete block in the context's buffer and pass whole blocks straight from the
 * input to a block function. The variants ending in "With" take that function as an argument,
 * while the others use the one chosen once per process. Both block functions must turn the same
 * state and blocks into the same new state.
 */
#include "Framework/base/Sha1.h"

#include "Framework/base/SecureWipe.h"
#include "Framework/base/Sha1Blocks.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Defined for x86 only; elsewhere the name is undefined, counts as 0 in #if, and the hardware code
// drops out.
#define DRAVIK_SHA1_HARDWARE 1
#endif

namespace {

// n must be from 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Reading byte by byte works at any alignment and on either byte order: 12 34 56 78 gives
// 0x12345678.
inline std::uint32_t loadBigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// The chaining values are renamed from round to round rather than moved: a
// round adds its sum into `e` and turns `b`; the next round calls the same
// five variables by their new names.
#define SHA1_ROUND(f, k, a, b, c, d, e, word)                                                                         \
    do {                                                                                                               \
        e += rotl(a, 5) + (f) + (k) + (word);                                                                         \
        b = rotl(b, 30);                                                                                               \
    } while (0)

// Takes the bit of c where b is 1 and the bit of d where b is 0. With b=1100, c=1010, d=0110: c^d
// is 1100, masked by b still 1100, and XOR d gives 1010.
#define SHA1_CHOOSE(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_PARITY(b, c, d) ((b) ^ (c) ^ (d))
// A bit is set when at least two inputs have it: 1100, 1010 and 0110 give 1110.
#define SHA1_MAJORITY(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))

// Schedule word i: the block's own words for the first 16, then each one
// computed in place in a ring of 16. `i` is always a constant, so the
// condition folds away.
#define SHA1_WORD(i)                                                                                                   \
    ((i) < 16 ? w[(i) & 15]                                                                                            \
              : (w[(i) & 15] = rotl(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1)))

// Five rounds bring the variables back to their first names, so these calls can be chained. They
// must run in ascending i, since from word 16 on each word overwrites the ring: word 16 is made
// from slots 13, 8, 2 and 0 and replaces slot 0. For the same reason a round may expand its word
// only once.
#define SHA1_FIVE(f, k, i)                                                                                             \
    SHA1_ROUND(f(b, c, d), k, a, b, c, d, e, SHA1_WORD(i));                                                            \
    SHA1_ROUND(f(a, b, c), k, e, a, b, c, d, SHA1_WORD(i + 1));                                                        \
    SHA1_ROUND(f(e, a, b), k, d, e, a, b, c, SHA1_WORD(i + 2));                                                        \
    SHA1_ROUND(f(d, e, a), k, c, d, e, a, b, SHA1_WORD(i + 3));                                                        \
    SHA1_ROUND(f(c, d, e), k, b, c, d, e, a, SHA1_WORD(i + 4))

// Each constant serves 20 rounds of the portable code. The hardware rounds don't read them,
// because the instruction selects constant and function from its immediate operand.
constexpr std::uint32_t kK0 = 0x5A827999u;
constexpr std::uint32_t kK1 = 0x6ED9EBA1u;
constexpr std::uint32_t kK2 = 0x8F1BBCDCu;
constexpr std::uint32_t kK3 = 0xCA62C1D6u;

#if DRAVIK_SHA1_HARDWARE

// Lets these functions use the SHA and SSE4.1 intrinsics without enabling them for the whole
// build, so they may run only after cpuHasShaExtensions has returned true.
#define DRAVIK_SHA1_TARGET __attribute__((target("sha,sse4.1")))

// Four rounds, group G of 20. The message words live four to a register in
// m[G % 4], W0 in the high lane; while group G runs, the words for groups
// G + 1 to G + 3 are carried forward from it. e[] alternates between the
// E term for this group and the saved ABCD that yields the next one.
template <int G>
DRAVIK_SHA1_TARGET __attribute__((always_inline)) inline void hardwareGroup(__m128i& abcd, __m128i (&e)[2],
                                                                            __m128i (&m)[4], const std::uint8_t* block,
                                                                            __m128i byteSwap)
{
    // Only the first four groups read the block; later ones use words derived from it. The load is
    // unaligned because blocks may come straight from the caller's input.
    if constexpr (G < 4)
        m[G] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * G)), byteSwap);
    // The first group adds the plain E to its words. Later groups start from a saved ABCD, whose A
    // must first be rotated by 30 to become E, and sha1nexte does that together with the addition.
    if constexpr (G == 0)
        e[0] = _mm_add_epi32(e[0], m[0]);
    else
        e[G % 2] = _mm_sha1nexte_epu32(e[G % 2], m[G % 4]);
    // Has to be saved before the rounds below change abcd.
    e[(G + 1) % 2] = abcd;
    // A register of new words takes three steps, spread over three groups. For W16 to W19 in m[0],
    // group 1 runs msg1, group 2 the XOR and group 3 this msg2, just before group 4 uses them. The
    // bounds on G stop each step once it would prepare words beyond group 19.
    if constexpr (G >= 3 && G <= 18)
        m[(G + 1) % 4] = _mm_sha1msg2_epu32(m[(G + 1) % 4], m[G % 4]);
    // G / 5 selects the round function and constant: group 7, rounds 28 to 31, gives 1.
    abcd = _mm_sha1rnds4_epu32(abcd, e[G % 2], G / 5);
    if constexpr (G >= 1 && G <= 16)
        m[(G + 3) % 4] = _mm_sha1msg1_epu32(m[(G + 3) % 4], m[G % 4]);
    if constexpr (G >= 2 && G <= 17)
        m[(G + 2) % 4] = _mm_xor_si128(m[(G + 2) % 4], m[G % 4]);
}

DRAVIK_SHA1_TARGET void sha1BlocksShaExtensions(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count)
{
    // Reverses all 16 bytes, which turns big-endian words into native ones and also puts the first
    // word in the high lane.
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    // A in the high lane.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    // E sits in the high lane beside W0; the zero lanes leave the other three words unchanged in
    // the first addition.
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        // e[1] needs no meaningful start value, since group 0 overwrites it before group 1 reads
        // it.
        __m128i e[2] = {e0, e0};
        __m128i m[4] = {};
        hardwareGroup<0>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<1>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<2>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<3>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<4>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<5>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<6>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<7>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<8>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<9>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<10>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<11>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<12>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<13>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<14>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<15>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<16>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<17>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<18>(abcd, e, m, blocks, byteSwap);
        hardwareGroup<19>(abcd, e, m, blocks, byteSwap);
        // e[0] holds ABCD from before the last group: its A gives the final E.
        e0 = _mm_sha1nexte_epu32(e[0], eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    // 0x1B reverses the four lanes, so the same shuffle that loaded the state restores its memory
    // order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

// The byte shuffle needs SSSE3 and the final extract SSE4.1, so the SHA bit alone is not enough. A
// processor without one of the queried CPUID leaves counts as not capable.
bool cpuHasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // Both bits must be taken from c before the second query overwrites it.
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

#endif

} // namespace

void sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count)
{
    for (; count > 0; --count, blocks += 64) {
        // Sixteen words are enough for all 80 rounds because SHA1_WORD replaces the oldest one in
        // place.
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = loadBigEndian(blocks + 4 * i);
        std::uint32_t a = state[0];
        std::uint32_t b = state[1];
        std::uint32_t c = state[2];
        std::uint32_t d = state[3];
        std::uint32_t e = state[4];
        SHA1_FIVE(SHA1_CHOOSE, kK0, 0);
        SHA1_FIVE(SHA1_CHOOSE, kK0, 5);
        SHA1_FIVE(SHA1_CHOOSE, kK0, 10);
        // Crosses the boundary: round 15 still takes a word of the block, while rounds 16 to 19
        // take computed ones.
        SHA1_FIVE(SHA1_CHOOSE, kK0, 15);
        SHA1_FIVE(SHA1_PARITY, kK1, 20);
        SHA1_FIVE(SHA1_PARITY, kK1, 25);
        SHA1_FIVE(SHA1_PARITY, kK1, 30);
        SHA1_FIVE(SHA1_PARITY, kK1, 35);
        SHA1_FIVE(SHA1_MAJORITY, kK2, 40);
        SHA1_FIVE(SHA1_MAJORITY, kK2, 45);
        SHA1_FIVE(SHA1_MAJORITY, kK2, 50);
        SHA1_FIVE(SHA1_MAJORITY, kK2, 55);
        SHA1_FIVE(SHA1_PARITY, kK3, 60);
        SHA1_FIVE(SHA1_PARITY, kK3, 65);
        SHA1_FIVE(SHA1_PARITY, kK3, 70);
        SHA1_FIVE(SHA1_PARITY, kK3, 75);
        // Adding to the old state, not replacing it, chains this block to those before it.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

Sha1Blocks sha1BlocksHardware()
{
#if DRAVIK_SHA1_HARDWARE
    // The processor is queried once; initialisation of a local static is thread-safe.
    static const bool available = cpuHasShaExtensions();
    return available ? sha1BlocksShaExtensions : nullptr;
#else
    return nullptr;
#endif
}

Sha1Blocks sha1BlocksChosen()
{
    static const Sha1Blocks chosen = sha1BlocksHardware() ? sha1BlocksHardware() : sha1BlocksPortable;
    return chosen;
}

void sha1Init(Sha1Context& context)
{
    context.countLow = 0;
    context.countHigh = 0;
    context.state[0] = 0x67452301u;
    context.state[1] = 0xEFCDAB89u;
    context.state[2] = 0x98BADCFEu;
    context.state[3] = 0x10325476u;
    context.state[4] = 0xC3D2E1F0u;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

// Changes the chaining state only; the byte count and the buffer stay as they are, so the block
// does not count towards the length written by sha1Final.
void sha1Transform(Sha1Context& context, const std::uint8_t block[64])
{
    sha1BlocksChosen()(context.state, block, 1);
}

void sha1UpdateWith(Sha1Blocks blocks, Sha1Context& context, const void* bytes, std::ptrdiff_t length)
{
    // Such input leaves the context unchanged, count included.
    if (length <= 0 || bytes == nullptr)
        return;
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    auto remaining = static_cast<std::uint64_t>(length);
    // The low count is enough, as 2^32 is a multiple of 64. It must be read before the count is
    // advanced, because it tells how many bytes the buffer holds now.
    std::size_t used = context.countLow % 64;

    // Joining the halves carries the overflow: a low count of 0xFFFFFFF0 plus 32 bytes leaves 0x10
    // and raises the high count by one.
    std::uint64_t total = ((std::uint64_t(context.countHigh) << 32) | context.countLow) + remaining;
    context.countLow = static_cast<std::uint32_t>(total);
    context.countHigh = static_cast<std::uint32_t>(total >> 32);

    // The buffered bytes come first in the message, so they must be completed and hashed before
    // new blocks. With 60 buffered and 100 arriving, 4 fill the buffer, 64 are hashed directly and
    // 32 are kept.
    if (used > 0) {
        std::size_t take = 64 - used;
        if (remaining < take) {
            std::memcpy(context.buffer + used, in, static_cast<std::size_t>(remaining));
            return;
        }
        std::memcpy(context.buffer + used, in, take);
        blocks(context.state, context.buffer, 1);
        in += take;
        remaining -= take;
    }
    if (const auto whole = static_cast<std::size_t>(remaining / 64); whole > 0) {
        blocks(context.state, in, whole);
        in += whole * 64;
        remaining -= whole * 64;
    }
    // Fewer than 64 bytes are left here. Older bytes may remain behind them in the buffer, which
    // is why the final step clears the rest itself.
    std::memcpy(context.buffer, in, static_cast<std::size_t>(remaining));
}

void sha1Update(Sha1Context& context, const void* bytes, std::ptrdiff_t length)
{
    sha1UpdateWith(sha1BlocksChosen(), context, bytes, length);
}

void sha1FinalWith(Sha1Blocks blocks, Sha1Context& context, std::uint8_t out[20])
{
    // The padding ends with the message length in bits, whereas the context counts bytes.
    const std::uint64_t bits = ((std::uint64_t(context.countHigh) << 32) | context.countLow) * 8;
    std::size_t used = context.countLow % 64;
    context.buffer[used++] = 0x80;
    // The length needs the last 8 bytes of a block. After 55 message bytes the marker brings
    // `used` to 56 and one block suffices; after 56 it is 57, so this block is filled with zeros
    // and the length goes into another.
    if (used > 56) {
        std::memset(context.buffer + used, 0, 64 - used);
        blocks(context.state, context.buffer, 1);
        used = 0;
    }
    std::memset(context.buffer + used, 0, 56 - used);
    // Stored big-endian: i = 0 writes the top byte with a shift of 56, i = 7 the lowest with 0.
    for (int i = 0; i < 8; ++i)
        context.buffer[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    blocks(context.state, context.buffer, 1);

    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<std::uint8_t>(context.state[i] >> 24);
        out[4 * i + 1] = static_cast<std::uint8_t>(context.state[i] >> 16);
        out[4 * i + 2] = static_cast<std::uint8_t>(context.state[i] >> 8);
        out[4 * i + 3] = static_cast<std::uint8_t>(context.state[i]);
    }
    // The context may have hashed key material.
    secureWipe(&context, sizeof context);
}

void sha1Final(Sha1Context& context, std::uint8_t out[20])
{
    sha1FinalWith(sha1BlocksChosen(), context, out);
}

// With length 0 the loop does not run, and the result is the digest of the empty message, made
// from the padding alone.
Sha1Digest sha1DigestWith(Sha1Blocks blocks, const void* bytes, std::size_t length)
{
    Sha1Context context;
    sha1Init(context);
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // The update takes a signed length; feed very large inputs in pieces.
    constexpr std::size_t kPiece = std::size_t(1) << 30;
    while (length > 0) {
        std::size_t piece = length < kPiece ? length : kPiece;
        sha1UpdateWith(blocks, context, in, static_cast<std::ptrdiff_t>(piece));
        in += piece;
        length -= piece;
    }
    Sha1Digest digest;
    sha1FinalWith(blocks, context, digest.data());
    return digest;
}

Sha1Digest sha1Digest(const void* bytes, std::size_t length)
{
    return sha1DigestWith(sha1BlocksChosen(), bytes, length);
}

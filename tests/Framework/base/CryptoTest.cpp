/*
 * Checks SHA-1, HMAC-SHA1 and Base64 against fixed expected strings. Raw digests pass through
 * hex() so that they can be compared with the uppercase text in the tables. The SHA-1 tests loop
 * over paths(), which pairs a name with a compression function, so each of them runs once per
 * compression the machine offers. The HMAC and Base64 tests call the library's ordinary entry
 * points, and one follows the whole chain from hex key to MAC to Base64 text.
 */
#include "Framework/base/Base64.h"
#include "Framework/base/HmacSha1.h"
#include "Framework/base/Sha1.h"
#include "Framework/base/Sha1Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Two digits per byte, high half first, so 0xA9 becomes "A9". The digits are uppercase because the
// expected strings are, and the comparison is case-sensitive.
std::string hex(const Sha1Digest& d)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : d) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Reads two digits at a time, so "0b0c" gives the bytes 0x0B and 0x0C. A last odd digit is dropped
// by the loop condition, and std::stoi throws if a pair does not start with a hex digit.
std::string fromHex(const std::string& h)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// Must stay above kFips, which copies it during static initialisation; objects in one source file
// are initialised from top to bottom. A million bytes is exactly 15625 blocks of 64, so the
// padding needs a block of its own.
const std::string kMillionA(1000000, 'a');

struct ShaCase {
    // A std::string, so the length travels with the text and the empty message needs no special
    // case.
    std::string message;
    const char* digest;
};

const ShaCase kFips[] = {
    {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
    {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    {kMillionA, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
};

struct Path {
    // Printed when an expectation fails, to tell which compression gave the wrong digest.
    const char* name;
    Sha1Blocks blocks;
};

// Every compression this machine can run: the portable one always, the one
// on the CPU's SHA instructions where it has them.
std::vector<Path> paths()
{
    std::vector<Path> all = {{"portable", sha1BlocksPortable}};
    // A null result means this CPU has no usable instructions, and then the list holds the
    // portable entry alone. Tests must therefore not count on two entries.
    if (Sha1Blocks hardware = sha1BlocksHardware())
        all.push_back({"hardware", hardware});
    return all;
}

TEST(Sha1, FipsVectors)
{
    for (const Path& path : paths()) {
        for (const ShaCase& c : kFips) {
            EXPECT_EQ(hex(sha1DigestWith(path.blocks, c.message.data(), c.message.size())), c.digest)
                << path.name << " " << c.message.size();
        }
    }
    // The same vectors through the call that takes no compression, so whichever one it picks is
    // checked too.
    for (const ShaCase& c : kFips)
        EXPECT_EQ(hex(sha1Digest(c.message.data(), c.message.size())), c.digest) << c.message.size();

    // One compression of the padded "abc" block from the initial values is the whole digest.
    Sha1Context context;
    sha1Init(context);
    // The message is followed by the single padding bit, written as 0x80, and zeros up to the
    // length field.
    std::uint8_t block[64] = {'a', 'b', 'c', 0x80};
    // SHA-1 keeps the message length as a big-endian 64-bit number in the last eight bytes. Three
    // bytes are 24 bits, which fits in the lowest byte, number 63.
    block[63] = 24; // bits
    sha1Transform(context, block);
    // The state words are the digest in order: word 0 is its first four bytes and word 4 its last
    // four, as in the "abc" row of kFips.
    EXPECT_EQ(context.state[0], 0xA9993E36u);
    EXPECT_EQ(context.state[4], 0x9CD0D89Du);
}

// Feeding in pieces of every awkward size crosses the block buffer at every
// offset; the digest must not depend on how the input was split.
TEST(Sha1, PiecewiseUpdateMatchesOneShot)
{
    for (const Path& path : paths()) {
        for (const ShaCase& c : kFips) {
            // The sizes sit on both sides of the 56-byte padding limit and the 64-byte block, with
            // tiny pieces and one that spans many blocks.
            for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 1000u}) {
                Sha1Context context;
                sha1Init(context);
                for (std::size_t at = 0; at < c.message.size(); at += piece) {
                    // The last piece may be shorter. The 56-byte message in pieces of 55 is fed as
                    // 55 bytes and then 1.
                    std::size_t n = std::min(piece, c.message.size() - at);
                    sha1UpdateWith(path.blocks, context, c.message.data() + at, static_cast<std::ptrdiff_t>(n));
                    // Zero and negative lengths must leave the context as it was. They come after
                    // each real piece, so they meet a partly filled buffer as well as an empty
                    // one.
                    sha1UpdateWith(path.blocks, context, c.message.data(), 0);
                    sha1UpdateWith(path.blocks, context, c.message.data(), -5);
                }
                Sha1Digest d;
                sha1FinalWith(path.blocks, context, d.data());
                EXPECT_EQ(hex(d), c.digest) << path.name << " piece " << piece << " size " << c.message.size();
            }
        }
    }
}

// Padding adds one byte of 0x80 and eight bytes of length. With 55 bytes of message that makes 64,
// a single block; with 56 it makes 65, so a second block is needed.
TEST(Sha1, PaddingBoundaries)
{
    // Lengths around the 56-byte padding limit and the block need one or two final blocks.
    struct Case {
        std::size_t length;
        const char* digest;
    };
    // Digests of runs of 'a'.
    const Case cases[] = {
        {0, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},  {55, "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
        {56, "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"}, {63, "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},
        {64, "0098BA824B5C16427BD7A1122A5A442A25EC644D"}, {65, "11655326C708D70319BE2610E8A57D9A5B959D3B"},
    };
    for (const Path& path : paths()) {
        for (const Case& c : cases) {
            std::string m(c.length, 'a');
            EXPECT_EQ(hex(sha1DigestWith(path.blocks, m.data(), m.size())), c.digest) << path.name << " " << c.length;
        }
    }
}

// A megabyte of noise with a known digest, and every short length of it at an
// odd address, where the two compressions must agree.
TEST(Sha1, CompressionsAgreeOnNoise)
{
    // One byte to skip at the front, then 2^20 + 13 bytes to hash: 16384 full blocks and a tail of
    // 13.
    std::vector<std::uint8_t> noise((1u << 20) + 13 + 1);
    std::uint64_t x = 0x2545F4914F6CDD1Dull;
    for (std::size_t i = 1; i < noise.size(); ++i) {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 2^64. The top
        // byte is taken because the low bits of such a generator repeat quickly. The fixed digest
        // below holds only while seed, constants and shift stay the same.
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        noise[i] = static_cast<std::uint8_t>(x >> 56);
    }
    const std::uint8_t* odd = noise.data() + 1; // loads need not be aligned
    const std::size_t size = noise.size() - 1;
    const std::vector<Path> all = paths();
    for (const Path& path : all)
        EXPECT_EQ(hex(sha1DigestWith(path.blocks, odd, size)), "E8A6D29E72479343049298A0EE56625402DFCC88") << path.name;
    // 300 is four blocks and 44 bytes, so each possible tail length from 0 to 63 occurs, after
    // several different numbers of whole blocks.
    for (std::size_t length = 0; length <= 300; ++length) {
        const Sha1Digest portable = sha1DigestWith(sha1BlocksPortable, odd, length);
        for (const Path& path : all)
            EXPECT_EQ(sha1DigestWith(path.blocks, odd, length), portable) << path.name << " " << length;
    }
}

struct HmacCase {
    // Both key and data are std::string because they may hold any byte value, and their sizes are
    // passed on explicitly.
    std::string key;
    std::string data;
    const char* digest;
};

TEST(HmacSha1, Rfc2202Vectors)
{
    // Keys of 4, 20 and 25 bytes are shorter than the 64-byte block and get padded with zeros. The
    // 80-byte keys are longer, so HMAC first replaces them by their SHA-1 digest.
    const HmacCase cases[] = {
        {std::string(20, '\x0b'), "Hi There", "B617318655057264E28BC0B6FB378C8EF146BE00"},
        {"Jefe", "what do ya want for nothing?", "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125D7342B9AC11CD91A39AF48AA17B4F63F175D3"},
        {fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "4C9007F4026250C6BC8414F9BF50C86C2D7235DA"},
        {std::string(20, '\x0c'), "Test With Truncation", "4C1A03424B55E07FE7F27BE1D58BB9324A9A5A04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "AA4AE5E15272D00E95705637CE8A3B55ED402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "E8E99D0F45237D786D6BBAA7965C7808BBFF1A91"},
    };
    for (const HmacCase& c : cases) {
        EXPECT_EQ(hex(hmacSha1(c.key.data(), c.key.size(), c.data.data(), c.data.size())), c.digest)
            << c.data;
    }
}

TEST(HmacSha1, ZeroBytesInTheKeyAreKeyBytes)
{
    const std::string data = "zero bytes are key bytes";
    // The explicit 16 is needed, since building the string from the bare literal would stop at its
    // leading zero and leave it empty.
    const std::string key("\0key\0with\0zeros\0", 16);
    EXPECT_EQ(hex(hmacSha1(key.data(), key.size(), data.data(), data.size())), "608760F0641F2DBBC8F93D7892BAE8E111B78327");
    // The first four bytes are a zero and "key". A key measured as a C string would be empty in
    // both calls and give the same MAC twice.
    EXPECT_EQ(hex(hmacSha1(key.data(), 4, data.data(), data.size())), "CD2FC9B43C9CBB09F8BC744D2B1E7AC218985747");
}

TEST(HmacSha1, ConfiguredHexKeySignsLikeTheService)
{
    // 128 digits for 64 bytes, counting up from 0x01 to 0x40. The first half is lowercase and the
    // second uppercase, so both must be accepted.
    const std::string keyHex = "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20"
                               "2122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F40";
    std::optional<HmacKey> key = parseHmacKeyHex(keyHex);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ((*key)[0], 0x01);
    EXPECT_EQ((*key)[63], 0x40);

    const std::string data = "5551234567";
    Sha1Digest mac = hmacSha1(key->data(), key->size(), data.data(), data.size());
    EXPECT_EQ(hex(mac), "4F787C40237F1D5A2EF5032FFA625BCD72A9984B");
    // Base64 is taken over the 20 raw bytes, not over their hex text. That is six groups of three
    // and two bytes left, hence 28 characters with one "=" at the end.
    EXPECT_EQ(base64Encode(mac.data(), mac.size()), "T3h8QCN/HVou9QMv+mJbzXKpmEs=");
}

TEST(HmacSha1, BadHexKeysAreRejected)
{
    const std::string good(128, 'a');
    // The first three have the wrong length: 0, 127 and 129. The rest keep 128 characters, so only
    // the bad character in them can be the reason for refusal.
    const std::string bad[] = {
        "",
        good.substr(1),
        good + "a",
        good.substr(0, 127) + "g",
        " " + good.substr(1),
        good.substr(0, 64) + std::string("\0", 1) + good.substr(65),
        "0x" + good.substr(2),
    };
    for (const std::string& s : bad)
        EXPECT_FALSE(parseHmacKeyHex(s).has_value()) << s;
    // Shows that the string the bad ones were made from is itself accepted.
    EXPECT_TRUE(parseHmacKeyHex(good).has_value());
}

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(base64Encode(in.data(), in.size()), out) << in;
        // One byte more than the encoded length, for the terminating zero that the buffer form
        // writes.
        std::vector<char> buffer(base64EncodedLength(in.size()) + 1, '#');
        // Compares addresses: the buffer form returns the pointer it was given.
        EXPECT_EQ(base64Encode(buffer.data(), in.data(), static_cast<int>(in.size())), buffer.data());
        EXPECT_EQ(std::string(buffer.data()), out);
    }
}

// Three bytes become four characters, so 57 bytes fill a line of 76. A padded last group counts in
// full: 55 bytes are 19 groups, again 76 characters, and the break follows with an empty tail.
TEST(Base64, LineBreakAfterEvery76Characters)
{
    std::string bytes;
    for (int i = 0; i < 171; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    struct Case {
        std::size_t inputBytes;
        std::vector<std::size_t> lineLengths; // lengths between CR LF breaks; last entry is the tail
    };
    const Case cases[] = {
        {54, {72}},
        {55, {76, 0}},
        {56, {76, 0}}, // last group padded, and still a full line: break at the very end
        {57, {76, 0}},
        {58, {76, 4}},
        {112, {76, 76, 0}},
        {113, {76, 76, 0}},
        {114, {76, 76, 0}},
        {115, {76, 76, 4}},
        {171, {76, 76, 76, 0}},
    };
    for (const Case& c : cases) {
        std::string text = base64Encode(bytes.data(), c.inputBytes);
        EXPECT_EQ(text.size(), base64EncodedLength(c.inputBytes)) << c.inputBytes;
        std::vector<std::size_t> lines;
        std::size_t start = 0;
        // Each CR LF closes one line, and the search goes on two characters later. What remains is
        // added after the loop even when empty, which gives the final 0 in the table.
        for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(at - start);
        lines.push_back(text.size() - start);
        EXPECT_EQ(lines, c.lineLengths) << c.inputBytes;
        // A stray CR or LF ahead of the first pair would be found earlier than the pair. With no
        // break at all both searches return npos and still agree.
        EXPECT_EQ(text.find_first_of("\r\n"), text.find("\r\n")) << "no lone CR or LF";
    }
    // The break sits inside the output, not between encoded groups of the input.
    std::string text = base64Encode(bytes.data(), 58);
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    // Byte 57 is the one left over after the full line, and it encodes just as it would alone.
    EXPECT_EQ(text.substr(78), base64Encode(bytes.data() + 57, 1));
}

TEST(Base64, EveryByteValue)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    const std::string text = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\r\n"
                             "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx\r\n"
                             "cnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmq\r\n"
                             "q6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj\r\n"
                             "5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
    EXPECT_EQ(base64Encode(bytes.data(), bytes.size()), text);
    // Spare room filled with a marker, so that a write beyond the terminator can be seen.
    std::vector<char> buffer(text.size() + 8, '#');
    base64Encode(buffer.data(), bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(std::string(buffer.data()), text);
    EXPECT_EQ(buffer[text.size() + 1], '#'); // nothing past the terminating zero
}

TEST(Base64, NegativeLengthEncodesNothing)
{
    // Filled beforehand, so the empty result proves that a terminator was written at the front.
    char buffer[8] = "xxxxxxx";
    EXPECT_STREQ(base64Encode(buffer, "abc", -1), "");
}

} // namespace

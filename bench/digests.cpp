// SHA-1, HMAC-SHA1 and Base64 throughput beside OpenSSL's on the same inputs.
// Each of ours first checks its output against OpenSSL's and stops with an
// error if they differ.
#include "bench/BenchRows.h"

#include "Framework/base/Base64.h"
#include "Framework/base/HmacSha1.h"
#include "Framework/base/Sha1.h"
#include "Framework/base/Sha1Blocks.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Repeatable test data: byte i is i * 131 + 7 modulo 256, so it starts 7, 138, 13. Both sides of a
// comparison hash or encode the same bytes at a given size.
std::vector<unsigned char> input(std::size_t n)
{
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 131 + 7);
    return v;
}

// 64 bytes is exactly SHA-1's block size, so HMAC uses the key as it is, neither hashing it down
// first nor padding it with zeros.
const unsigned char kKey[64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                                43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64};

// Compares all 20 digest bytes. Callers run it once before their timed loop, so its cost never
// enters the measurement.
bool sameAsOpenSsl(const Sha1Digest& ours, const std::vector<unsigned char>& data)
{
    unsigned char theirs[20];
    SHA1(data.data(), data.size(), theirs);
    return std::memcmp(ours.data(), theirs, sizeof theirs) == 0;
}

// Body shared by the two single-compression benchmarks. The null test has to come first, since the
// comparison after it already hashes through `blocks`. Each early return leaves before the timed
// loop starts, and the collector drops a run that was skipped with an error.
void sha1With(benchmark::State& state, Sha1Blocks blocks)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    if (blocks == nullptr) {
        state.SkipWithError("this CPU has no SHA instructions");
        return;
    }
    if (!sameAsOpenSsl(sha1DigestWith(blocks, data.data(), data.size()), data)) {
        state.SkipWithError("digest differs from OpenSSL's");
        return;
    }
    // Without DoNotOptimize the compiler could discard a digest nobody reads, and with it the work
    // being timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(sha1DigestWith(blocks, data.data(), data.size()));
    // The total input hashed. The library turns it into the bytes_per_second counter, from which
    // the rows take their ratio in preference to time.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sha1(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    if (!sameAsOpenSsl(sha1Digest(data.data(), data.size()), data)) {
        state.SkipWithError("digest differs from OpenSSL's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sha1Digest(data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Each compression on its own; BM_Sha1 runs whichever the CPU allows.
void BM_Sha1Portable(benchmark::State& state) { sha1With(state, sha1BlocksPortable); }
// The function pointer is fetched at run time and may be null, in which case the benchmark reports
// an error instead of a speed.
void BM_Sha1Hardware(benchmark::State& state) { sha1With(state, sha1BlocksHardware()); }

// The floor for the SHA-1 rows. It needs no check of its own, as its output is what the others are
// compared with.
void BM_Sha1OpenSsl(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    unsigned char out[20];
    for (auto _ : state) {
        SHA1(data.data(), data.size(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Checks one result against OpenSSL, then times the whole keyed operation. Key setup is repeated
// in every iteration on both sides, so it weighs most at 64 bytes and hardly shows at 1 MiB.
void BM_HmacSha1(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    unsigned char theirs[20];
    unsigned int len = 0;
    HMAC(EVP_sha1(), kKey, sizeof kKey, data.data(), data.size(), theirs, &len);
    if (std::memcmp(hmacSha1(kKey, sizeof kKey, data.data(), data.size()).data(), theirs, sizeof theirs) != 0) {
        state.SkipWithError("HMAC differs from OpenSSL's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hmacSha1(kKey, sizeof kKey, data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The floor for the HMAC rows: OpenSSL's one-shot call with the same key and data, writing into a
// fixed stack buffer.
void BM_HmacSha1OpenSsl(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    unsigned char out[20];
    unsigned int len = 0;
    for (auto _ : state) {
        HMAC(EVP_sha1(), kKey, sizeof kKey, data.data(), data.size(), out, &len);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// OpenSSL's text without line breaks, for comparing with ours.
std::string withoutBreaks(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

// Compares the encoded characters only, so a difference in line breaks alone does not count as a
// mismatch.
bool base64SameAsOpenSsl(const std::string& ours, const std::vector<unsigned char>& data)
{
    // Four characters for each started group of three bytes, plus the terminating NUL that
    // EVP_EncodeBlock writes. For 64 bytes that is 4 * 22 + 1 = 89. A length divisible by three
    // gets four spare bytes.
    std::vector<unsigned char> theirs(4 * (data.size() / 3 + 1) + 1);
    const int n = EVP_EncodeBlock(theirs.data(), data.data(), static_cast<int>(data.size()));
    // The returned count leaves out the NUL, so the string is built from exactly the encoded
    // characters.
    return withoutBreaks(ours) == std::string(reinterpret_cast<const char*>(theirs.data()), static_cast<std::size_t>(n));
}

// Times the overload that is given no output buffer. Throughput counts input bytes, not the longer
// text, which keeps it comparable with the floor although the two outputs differ in length.
void BM_Base64(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    if (!base64SameAsOpenSsl(base64Encode(data.data(), data.size()), data)) {
        state.SkipWithError("text differs from OpenSSL's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(base64Encode(data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Into the caller's buffer, as OpenSSL's below: no allocation.
void BM_Base64Buffer(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    // Allocated once, ahead of the timed loop; each pass overwrites the same text.
    std::vector<char> out(base64EncodedLength(data.size()) + 1);
    if (!base64SameAsOpenSsl(base64Encode(out.data(), data.data(), static_cast<int>(data.size())), data)) {
        state.SkipWithError("text differs from OpenSSL's");
        return;
    }
    for (auto _ : state) {
        base64Encode(out.data(), data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The floor for both kinds of Base64 row, also writing into one buffer made before the loop.
void BM_Base64OpenSsl(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    // EVP_EncodeBlock writes no line breaks; ours adds CRLF every 76 characters.
    std::vector<unsigned char> out(4 * (data.size() / 3 + 1) + 1);
    for (auto _ : state) {
        EVP_EncodeBlock(out.data(), data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The arguments become part of the benchmark's name, and 1 << 20 appears there as 1048576. The
// rows below must spell the names that way.
#define SIZES ->Arg(64)->Arg(1024)->Arg(1 << 20)
BENCHMARK(BM_Sha1) SIZES;
BENCHMARK(BM_Sha1Portable) SIZES;
BENCHMARK(BM_Sha1Hardware) SIZES;
BENCHMARK(BM_Sha1OpenSsl) SIZES;
BENCHMARK(BM_HmacSha1) SIZES;
BENCHMARK(BM_HmacSha1OpenSsl) SIZES;
BENCHMARK(BM_Base64) SIZES;
BENCHMARK(BM_Base64Buffer) SIZES;
BENCHMARK(BM_Base64OpenSsl) SIZES;

// Each element adds its row during static initialisation, before main runs. A misspelt first name
// drops the row without a message; a misspelt floor prints "-" instead. As an example of the
// ratio, 1.4 GB/s against a floor of 2.0 GB/s gives 0.70 and just meets the goal. BM_Sha1Hardware
// has no row, so it shows only in the usual table.
const benchrows::Add kRows[] = {
    benchrows::Add({"sha1-64B", "BM_Sha1/64", "BM_Sha1OpenSsl/64", ">=0.7"}),
    benchrows::Add({"sha1-1KiB", "BM_Sha1/1024", "BM_Sha1OpenSsl/1024", ">=0.7"}),
    benchrows::Add({"sha1-1MiB", "BM_Sha1/1048576", "BM_Sha1OpenSsl/1048576", ">=0.7"}),
    benchrows::Add({"sha1-portable-1MiB", "BM_Sha1Portable/1048576", "BM_Sha1OpenSsl/1048576", ""}),
    benchrows::Add({"hmac-sha1-64B", "BM_HmacSha1/64", "BM_HmacSha1OpenSsl/64", ">=0.7"}),
    benchrows::Add({"hmac-sha1-1KiB", "BM_HmacSha1/1024", "BM_HmacSha1OpenSsl/1024", ">=0.7"}),
    benchrows::Add({"hmac-sha1-1MiB", "BM_HmacSha1/1048576", "BM_HmacSha1OpenSsl/1048576", ">=0.7"}),
    benchrows::Add({"base64-64B", "BM_Base64/64", "BM_Base64OpenSsl/64", ">=0.7"}),
    benchrows::Add({"base64-1KiB", "BM_Base64/1024", "BM_Base64OpenSsl/1024", ">=0.7"}),
    benchrows::Add({"base64-1MiB", "BM_Base64/1048576", "BM_Base64OpenSsl/1048576", ">=0.7"}),
    benchrows::Add({"base64-buffer-64B", "BM_Base64Buffer/64", "BM_Base64OpenSsl/64", ""}),
};

} // namespace

DRAVIK_BENCH_MAIN();

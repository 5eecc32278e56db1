// SHA-1, HMAC-SHA1 and Base64 throughput beside OpenSSL's on the same inputs.
#include "Framework/base/Base64.h"
#include "Framework/base/HmacSha1.h"
#include "Framework/base/Sha1.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <vector>

namespace {

std::vector<unsigned char> input(std::size_t n)
{
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 131 + 7);
    return v;
}

const unsigned char kKey[64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                                43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64};

void BM_Sha1(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(sha1Digest(data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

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

void BM_HmacSha1(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hmacSha1(kKey, sizeof kKey, data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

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

void BM_Base64(benchmark::State& state)
{
    const auto data = input(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(base64Encode(data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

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

#define SIZES ->Arg(64)->Arg(1024)->Arg(1 << 20)
BENCHMARK(BM_Sha1) SIZES;
BENCHMARK(BM_Sha1OpenSsl) SIZES;
BENCHMARK(BM_HmacSha1) SIZES;
BENCHMARK(BM_HmacSha1OpenSsl) SIZES;
BENCHMARK(BM_Base64) SIZES;
BENCHMARK(BM_Base64OpenSsl) SIZES;

} // namespace

BENCHMARK_MAIN();

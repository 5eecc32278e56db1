// Marshal and unmarshal a batch answer of 2,000 channel details (5 programs
// each), beside a bare pugixml parse of the same text (the floor).
#include "bench/BenchRows.h"

#include "bindings/KivoTalk/KivoTalk.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

using namespace KivoTalk;

// Builds one large, fixed answer and times turning it into text and back. marshal() serves both as
// the timed work of the first benchmark and as the source of the input for the two parsing ones,
// which therefore read identical text. Both parsing benchmarks prepare that text before their
// loops, so only the parsing is timed. Throughput is reported over the length of the text in all
// three.
KivotalkResponseType makeAnswer()
{
    KivotalkResponseType answer;
    answer.echoValue = "echo-1";
    auto& responses = answer.responses.emplace();
    SimpleResponseType& r = responses.emplace_back().emplace();
    auto& channels = r.lineupDetail.emplace().channels.emplace();
    // ch refers into a vector that may reallocate on the next emplace_back, so it is used only
    // within its own pass.
    for (int c = 0; c < 2000; ++c) {
        ChannelDetailType& ch = channels.emplace_back().emplace();
        ch.channelId = 1000 + c;
        // The ampersand here, and the angle brackets and quotes below, give the writer characters
        // to escape and the parsers entities to decode.
        ch.title = "Channel " + std::to_string(c) + " & friends";
        ch.description = "A test channel with <markup> and \"quotes\"";
        ContentType& content = ch.contents.emplace().emplace_back().emplace();
        content.url = "rtsp://127.0.0.1:8554/ch" + std::to_string(c);
        content.lifetime = 3600;
        auto& programs = ch.programs.emplace();
        for (int p = 0; p < 5; ++p) {
            ProgramType& prog = programs.emplace_back().emplace();
            prog.title = "Programme " + std::to_string(p);
            prog.description = "Description of programme " + std::to_string(p);
            // Programmes follow each other without gaps: the fifth starts 4 * 1800 = 7,200 seconds
            // after the first. Every channel carries the same five, 10,000 in all.
            prog.start = 1'800'000'000 + p * 1800;
            prog.duration = 1800;
        }
    }
    return answer;
}

// Starts from an empty array on each call, so its growth and the final conversion to a string are
// part of the measured time.
std::string marshal(const KivotalkResponseType& answer)
{
    ByteArray bytes;
    ByteArrayWriter writer(bytes);
    Marshaller(writer).marshallKivotalkResponse(answer);
    return bytes.toString();
}

void BM_Marshal(benchmark::State& state)
{
    const KivotalkResponseType answer = makeAnswer();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = marshal(answer);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The answer never changes, so the last size holds for every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Marshal)->Unit(benchmark::kMillisecond);

void BM_Unmarshal(benchmark::State& state)
{
    const std::string text = marshal(makeAnswer());
    for (auto _ : state) {
        // The length is passed as an int, so the text must stay below 2 GB.
        auto parsed = Unmarshaller(text.data(), static_cast<int>(text.size())).unmarshallKivotalkResponse();
        if (!parsed)
            state.SkipWithError("unmarshal failed");
        benchmark::DoNotOptimize(parsed.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Unmarshal)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlParse(benchmark::State& state)
{
    const std::string text = marshal(makeAnswer());
    for (auto _ : state) {
        // Made inside the loop, so freeing the tree is timed as well. load_buffer parses a copy
        // and leaves the text intact for the next pass.
        pugi::xml_document doc;
        auto result = doc.load_buffer(text.data(), text.size());
        if (!result)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMillisecond);

// Only unmarshalling has a floor; that floor stops at the generic XML tree and builds no typed
// objects.
const benchrows::Add kRows[] = {
    benchrows::Add({"protocol-marshal", "BM_Marshal", "", ""}),
    benchrows::Add({"protocol-unmarshal", "BM_Unmarshal", "BM_BarePugixmlParse", ">=0.67"}),
};

} // namespace

DRAVIK_BENCH_MAIN();

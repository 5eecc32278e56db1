#pragma once

// Summary rows for scripts/bench. A benchmark file declares its rows and ends
// with DRAVIK_BENCH_MAIN() instead of BENCHMARK_MAIN(); after the usual table
// it prints one line per row:
//
//   ROW <measure> ours=<value> floor=<value> ratio=<r> goal=<goal>
//
// The ratio is the floor's time over ours (or our rate over the floor's), so
// 1.00 is on par and higher is better. Values are bytes per second where the
// benchmark counts bytes, else the real time per iteration. With
// repetitions, each side is the median of its runs. A row without a floor
// prints floor=- ratio=-. Any program may print such a line itself; the
// script collects every line that starts with "ROW ".

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchrows {

struct Row {
    std::string measure; // no blanks
    std::string ours;    // benchmark name with its arguments, e.g. "BM_Sha1/1024"
    std::string floor;   // empty: no floor
    std::string goal;    // as the table shows it, e.g. ">=0.7"; empty: none
};

inline std::vector<Row>& rows()
{
    static std::vector<Row> all;
    return all;
}

// Declares a row at static initialisation: static benchrows::Add r{{...}};
struct Add {
    explicit Add(Row row) { rows().push_back(std::move(row)); }
};

struct Sample {
    double seconds = 0;        // real time per iteration
    double bytesPerSecond = 0; // 0 where the benchmark counts no bytes
};

// Passes every run on to the console and keeps what the rows need.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = key(run);
            Sample s;
            s.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end())
                s.bytesPerSecond = it->second.value;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians_[name] = s;
            } else {
                samples_[name].push_back(s);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool find(const std::string& name, Sample& out) const
    {
        if (auto it = medians_.find(name); it != medians_.end()) {
            out = it->second;
            return true;
        }
        auto it = samples_.find(name);
        if (it == samples_.end() || it->second.empty())
            return false;
        std::vector<Sample> v = it->second;
        std::sort(v.begin(), v.end(), [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
        out = v[v.size() / 2];
        return true;
    }

private:
    static std::string key(const Run& run)
    {
        const auto& n = run.run_name;
        return n.args.empty() ? n.function_name : n.function_name + "/" + n.args;
    }

    std::map<std::string, Sample> medians_;
    std::map<std::string, std::vector<Sample>> samples_;
};

inline std::string show(const Sample& s)
{
    char text[48];
    if (s.bytesPerSecond > 0) {
        if (s.bytesPerSecond >= 1e9)
            std::snprintf(text, sizeof text, "%.2fGB/s", s.bytesPerSecond / 1e9);
        else
            std::snprintf(text, sizeof text, "%.0fMB/s", s.bytesPerSecond / 1e6);
    } else if (s.seconds >= 1e-3) {
        std::snprintf(text, sizeof text, "%.2fms", s.seconds * 1e3);
    } else if (s.seconds >= 1e-6) {
        std::snprintf(text, sizeof text, "%.2fus", s.seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.1fns", s.seconds * 1e9);
    }
    return text;
}

inline void printRows(const Collector& collector)
{
    for (const Row& row : rows()) {
        Sample ours;
        if (!collector.find(row.ours, ours))
            continue; // filtered out or failed
        Sample floor;
        const bool hasFloor = !row.floor.empty() && collector.find(row.floor, floor);
        std::string ratio = "-";
        if (hasFloor) {
            const double r = ours.bytesPerSecond > 0 && floor.bytesPerSecond > 0
                                 ? ours.bytesPerSecond / floor.bytesPerSecond
                                 : floor.seconds / ours.seconds;
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", r);
            ratio = text;
        }
        std::printf("ROW %s ours=%s floor=%s ratio=%s goal=%s\n", row.measure.c_str(), show(ours).c_str(),
                    hasFloor ? show(floor).c_str() : "-", ratio.c_str(), row.goal.empty() ? "-" : row.goal.c_str());
    }
    std::fflush(stdout);
}

inline int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    printRows(collector);
    return 0;
}

} // namespace benchrows

#define DRAVIK_BENCH_MAIN()                                                                                            \
    int main(int argc, char** argv) { return benchrows::main(argc, argv); }

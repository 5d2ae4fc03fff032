#pragma once

// Keeps each benchmark's wall and CPU time per iteration (ns), by name
// without its arguments, so a benchmark's main can print ratios after the
// console table. CPU time is steadier on a busy machine; wall time is what
// counts where the work waits on other threads (requests).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));
            nanos[name] = run.GetAdjustedRealTime() * 1000.0;
            cpuNanos[name] = run.GetAdjustedCPUTime() * 1000.0;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanos;
    std::map<std::string, double> cpuNanos;
};

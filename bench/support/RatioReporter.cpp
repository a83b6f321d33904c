/*
 * Records the adjusted real time of each run that succeeded, keyed by its full name. Once the
 * console table is finished, it prints every configured ratio whose two runs both recorded a time.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <utility>

RatioReporter::RatioReporter(std::vector<Ratio> ratios)
    : ratios(std::move(ratios))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (!run.error_occurred)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (const Ratio& ratio : ratios) {
        auto benchmark = times.find(ratio.benchmark);
        auto reference = times.find(ratio.reference);
        // For example, 1.5 s over 0.5 s prints 3.00.
        if (benchmark != times.end() && reference != times.end())
            std::printf("%s: %.2f\n", ratio.label.c_str(), benchmark->second / reference->second);
    }
}

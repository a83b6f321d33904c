#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual table, then the real time of each benchmark over that of
// the outside tool it is compared with: ratios stay meaningful on a shared,
// noisy machine where absolute times do not.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        // Full run names, such as "Reader/iterations:3/real_time".
        std::string benchmark;
        std::string reference;
        std::string label;
    };

    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Ratio> ratios;
    std::map<std::string, double> times;
};

// Runs the benchmarks of one program and prints, for every benchmark NAME that has a
// NAME_baseline beside it, the line "NAME: RATIOx" (NAME's time over the baseline's time).
// A benchmark run in repetitions is represented by its median. A benchmark with the counter
// peakRssMB also gets the line "NAMEPeakMemory: RATIOx" (its peak memory over the
// baseline's).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Without colour: the escape codes would stick to the start of the ratio lines and hide
    // them from scripts/bench.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            std::string name = run.run_name.function_name;
            m_times[name] = run.GetAdjustedRealTime();
            const auto peak = run.counters.find("peakRssMB");
            if (peak != run.counters.end()) m_peaks[name] = peak->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string suffix = "_baseline";
        for (const auto& [name, time] : m_times) {
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                continue;
            }
            auto base = m_times.find(name + suffix);
            if (base == m_times.end() || base->second <= 0) continue;
            std::printf("%s: %.2fx\n", name.c_str(), time / base->second);
            const auto peak = m_peaks.find(name);
            const auto basePeak = m_peaks.find(name + suffix);
            if (peak != m_peaks.end() && basePeak != m_peaks.end() && basePeak->second > 0) {
                std::printf("%sPeakMemory: %.2fx\n", name.c_str(), peak->second / basePeak->second);
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_peaks;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Random access into the editor's document: 10,000 edits through the editor, each at a random
// place, in a 1 MB and a 20 MB text. Finding the record of a position should cost about the same in
// both (goal: at most 1.3 times the cost per edit at 20 times the size). The repetitions of the two
// sizes run interleaved, so that both meet the same load of the machine; the fastest repetition of
// each gives the ratio, printed at the end with the load average before and after.
//   build/bench_line_index [--benchmark_repetitions=N] [--benchmark_filter=...]
#include "editor/document/memo_core.h"

#include "bench_documents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Operations = 10000;

// Each edit selects a random place (sometimes three characters there) and replaces the selection;
// line starts by number are asked for as a jump would. The undo log is emptied between rounds.
void RandomEdits(benchmark::State& State)
{
    TMemoCore memo;
    memo.SetText(BenchDocument(std::size_t(State.range(0)) * 1000 * 1000, 1));
    std::mt19937 random(2);
    for (auto _ : State) {
        for (int op = 0; op < Operations; ++op) {
            const int length = memo.TextLength();
            const int pos = int(random() % unsigned(length - 8));
            memo.SetSelection(pos, op % 2 == 0 ? pos : pos + 3);
            memo.ReplaceSelection(op % 2 == 0 ? (op % 8 == 0 ? std::string_view("x\r\n") : "abc") : "");
            benchmark::DoNotOptimize(memo.LineIndex(int(random() % unsigned(memo.LineCount()))));
        }
        State.PauseTiming();
        memo.SetModified(false);
        State.ResumeTiming();
    }
    State.SetItemsProcessed(std::int64_t(State.iterations()) * Operations);
}

void PrintLoad(const char* When)
{
    std::ifstream file("/proc/loadavg");
    std::string load;
    if (std::getline(file, load))
        std::printf("load average %s: %s\n", When, load.c_str());
}

// The console's report, keeping the fastest repetition of each size.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run& run : Reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            auto [at, added] = fastest_.emplace(run.run_name.args, run.GetAdjustedRealTime());
            if (!added)
                at->second = std::min(at->second, run.GetAdjustedRealTime());
        }
    }

    void PrintRatio() const
    {
        const auto small = fastest_.find("1");
        const auto large = fastest_.find("20");
        if (small == fastest_.end() || large == fastest_.end())
            return;
        std::printf("RandomEdits, fastest repetitions: 1 MB %.2f ms, 20 MB %.2f ms, ratio %.2f (goal <= 1.3)\n",
                    small->second, large->second, large->second / small->second);
    }

private:
    std::map<std::string, double> fastest_;
};

} // namespace

BENCHMARK(RandomEdits)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(8);

int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    PrintLoad("before");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    PrintLoad("after");
    benchmark::Shutdown();
    return 0;
}

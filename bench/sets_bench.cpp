// The shipped question sets: reading and checking them all, against a plain read of the same
// files' bytes (the goal: at most twice the plain read).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/services/storage.hpp"
#include "session/set_files.hpp"

namespace {

using namespace ht;

const std::filesystem::path kShipped = HT_SOURCE_DIR "/assets/sets";

void BM_ReadAndCheckShippedSets(benchmark::State& state) {
    for (auto _ : state) {
        const auto sets = read_question_sets(kShipped, kShipped / "none");
        benchmark::DoNotOptimize(sets->size());
    }
}
BENCHMARK(BM_ReadAndCheckShippedSets)->Unit(benchmark::kMicrosecond);

// The same files (records and headers) read whole, nothing parsed.
void BM_ReadShippedSetBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const char* id : {"classics", "video-years", "worldwide"}) {
            for (const char* ext : {".txt", ".ini"}) {
                bytes += read_whole_file(kShipped / (std::string(id) + ext), kMaxSetBytes)->size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadShippedSetBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

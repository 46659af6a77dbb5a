// stats.json of 1,000 games: loading and saving it against a plain read and write of the same
// bytes, through the same storage calls (the atomic writer, with its fsync, for both writes).
#include <benchmark/benchmark.h>

#include "bank/builtin_questions.hpp"
#include "bank/question_bank.hpp"
#include "platform/services/temp_folder.hpp"
#include "stats/stats_file.hpp"
#include "stats/stats_json.hpp"

namespace {

using namespace ht;

// A player's file after 1,000 games of every question in the set, and a year of daily rounds.
Stats full_stats() {
    BankTable bank;
    parse_bank(builtin_question_set(), bank);
    Stats s;
    std::size_t q = 0;
    for (int i = 0; i < 1000; ++i) {
        FinishedGame g;
        const bool daily = i % 5 == 0;
        const int right = daily ? i % 11 : (i * 37) % 101;
        g.record = {"2026-12-25T10:00:00Z",
                    daily ? GameMode::daily : GameMode::ordinary,
                    false,
                    right * 3,
                    right / 10 + 1,
                    right,
                    right == 100,
                    i % 4,
                    60 + i % 900};
        g.answered = right + 1;
        g.longest_run = right;
        for (int k = 0; k < 10; ++k, ++q) {
            const QuestionRecord& r = bank.questionbankarray[q % bank.questionbankarray.size()];
            g.asked.push_back({question_key(r), question_text(r), k % 3 != 0});
        }
        if (daily) {
            g.daily_date = date_from_days(days_since_epoch(Date{2026, 1, 1}) + i / 5);
        }
        record_game(s, g);
    }
    return s;
}

struct Fixture {
    TempFolder dir{"ht-stats-bench"};
    Storage storage{dir.path()};
    Stats stats = full_stats();
    std::string bytes = serialize_stats(stats);
    Fixture() { storage.write_text(kStatsFileName, bytes); }
};

void BM_StatsLoad(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        Stats s;
        StatsFileState file;
        stats_startup(s, file, f.storage);
        benchmark::DoNotOptimize(s.games.size());
    }
    state.counters["file_bytes"] = static_cast<double>(f.bytes.size());
}
BENCHMARK(BM_StatsLoad)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.storage.read_text(kStatsFileName)->size());
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

void BM_StatsSave(benchmark::State& state) {
    Fixture f;
    StatsFileState file;
    for (auto _ : state) {
        stats_save(f.stats, file, f.storage);
    }
}
BENCHMARK(BM_StatsSave)->Unit(benchmark::kMicrosecond);

void BM_PlainWrite(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.storage.write_text(kStatsFileName, f.bytes));
    }
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);

// The cost of the format alone, without the disk.
void BM_StatsParseOnly(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse_stats(f.bytes).stats.games.size());
    }
}
BENCHMARK(BM_StatsParseOnly)->Unit(benchmark::kMicrosecond);

void BM_StatsSerializeOnly(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(serialize_stats(f.stats).size());
    }
}
BENCHMARK(BM_StatsSerializeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

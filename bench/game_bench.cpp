// Frame cost on the quiz screen: one headless step, and rasterising its frame with the
// software renderer (what a window without a GPU pays per frame; text textures are cached).
#include <benchmark/benchmark.h>

#include "screens/screen_table.hpp"
#include "session/session.hpp"
#include "support/game_fixture.hpp"

namespace {

void BM_QuizStepHeadless(benchmark::State& state) {
    ht::test::GameFixture f;
    ht::install_screens(f.game);
    f.rt().enter_screen("GAME");
    f.steps(40);
    for (auto _ : state) {
        f.session.step();
        benchmark::DoNotOptimize(f.rt().draw_list().cmds.size());
    }
}
BENCHMARK(BM_QuizStepHeadless);

void BM_QuizFrameSoftwareRaster(benchmark::State& state) {
    const ht::TempFolder storage("ht-bench");
    ht::Session::Options o;
    o.storage = storage.path();
    o.assets = HT_SOURCE_DIR "/assets";
    o.seed = 1;
    o.output = ht::Session::Output::offscreen;
    o.sprites = &ht::test::real_sprites();
    ht::Session session(std::move(o));
    session.rt().enter_screen("GAME");
    for (int i = 0; i < 40; ++i) {
        session.step();
    }
    ht::Video& video = *session.video();
    video.render_pixels(session.rt().draw_list());  // loads pictures and fonts once
    for (auto _ : state) {
        session.step();
        benchmark::DoNotOptimize(video.render_pixels(session.rt().draw_list()).data());
    }
    state.counters["text_rasterisations"] = static_cast<double>(video.text_rasterisations());
}
BENCHMARK(BM_QuizFrameSoftwareRaster)->Unit(benchmark::kMillisecond);

}  // namespace

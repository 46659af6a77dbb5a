// The cost of one runtime step with a screen's worth of animated, drawing elements.
#include <benchmark/benchmark.h>

#include "platform/runtime/runtime.hpp"

namespace {

class NoContext final : public ht::RuntimeContext {};

struct Busy : ht::Element {
    void on_create() override {
        set_sprite("strip");
        speed = 0.3;
        set_timer(0, 3);
    }
    void on_timer(int) override { set_timer(0, 3); }
    void on_draw(ht::DrawContext& d) override {
        Element::on_draw(d);
        d.text("font_bobcat", "What year was this film released?", x, y, ht::Align::center, 1,
               ht::solid(ht::kRed));
    }
};

void BM_StepWithElements(benchmark::State& state) {
    const auto sprites = ht::SpriteCatalog::parse(
        R"({"strip": {"file": "s.png", "frames": 10, "width": 100, "height": 80}})");
    NoContext ctx;
    ht::Runtime rt(sprites, ctx);
    rt.register_kind<Busy>("busy", 0);
    rt.add_screen(ht::Screen{"s", {}});
    rt.enter_screen("s");
    for (int i = 0; i < state.range(0); ++i) {
        rt.create("busy", i * 10.0, i * 5.0);
    }
    for (auto _ : state) {
        rt.step();
        benchmark::DoNotOptimize(rt.draw_list().cmds.size());
    }
}
BENCHMARK(BM_StepWithElements)->Arg(10)->Arg(40)->Arg(200);

}  // namespace

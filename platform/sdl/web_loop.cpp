// The fixed-step loop in a browser: the page's animation frames drive the same 30 steps a
// second, and the page calls back in for taps that must act inside the player's gesture, when
// it is hidden or shown again, and when the files streamed after the first frame are in.
#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/runtime/runtime.hpp"
#include "platform/runtime/web_trace.hpp"
#include "platform/sdl/loop.hpp"

namespace ht {

namespace {

constexpr double kStepSeconds = 1.0 / kStepsPerSecond;
// A frame's callback hands the page back once it has run this long: the pieces of work done in
// its spare time are a few ms each on a slow phone, so no callback comes near 50 ms (a long
// task, and late sound), and on a fast machine none reaches the 12.5 ms that a 4x slower phone
// would take 50 ms over.
constexpr double kFrameBudgetMs = 10;
// Before the first frame the work comes in tasks between frames, one after another: shorter
// ones cost the start next to nothing and keep every task of it well short of a long one.
constexpr double kStartBudgetMs = 6;

// The page finds the loop here to call back in (see web/page.js).
EM_JS(void, publish_loop, (void* loop), { Module.htLoop = loop; });
// The first whole frame is drawn: the page measures it (at once inside an animation frame,
// else at the next one, which puts it on screen), and starts streaming the rest.
EM_JS(void, say_shown, (int in_frame), {
    if (Module.htShown) {
        Module.htShown(in_frame != 0);
    }
});
// A frame waits for a file still on its way (1), or has all it needs again (0): the page
// fetches what it waits for and shows how far that has come.
EM_JS(void, say_waiting, (int waiting), {
    if (Module.htWaiting) {
        Module.htWaiting(waiting != 0);
    }
});
// A step ran and its frame is not held: the screen reader hears what the steps before it said
// (web/a11y.js).
EM_JS(void, say_stepped, (), {
    if (Module.htA11y) {
        Module.htA11y.stepped();
    }
});
// Another task of spare-time work, soon (a message, not a timer: no 4 ms clamp); the page
// calls ht_web_spare for it.
EM_JS(void, ask_for_spare_task, (), {
    if (!Module.htSpareChannel) {
        Module.htSpareChannel = new MessageChannel();
        Module.htSpareChannel.port1.onmessage = function() {
            if (Module.htLoop) {
                Module._ht_web_spare(Module.htLoop);
            }
        };
    }
    Module.htSpareChannel.port2.postMessage(0);
});
EM_JS(void, say_farewell, (), {
    if (Module.htFarewell) {
        Module.htFarewell();
    }
});

// Lives as long as the page: the browser calls it back after run_realtime has unwound.
struct WebLoop {
    WebLoop(Video& v, LoopHooks h) : video(v), hooks(std::move(h)) {}
    Video& video;
    LoopHooks hooks;
    double last_ms = emscripten_get_now();
    double pending = kStepSeconds;  // seconds of game time owed; the first step runs at once
    bool over = false;
    bool shown = false;         // the first frame was presented
    bool began = false;         // the first step has run
    bool spare_asked = false;   // a task of spare-time work is on its way
    bool settling = false;      // the first frame was drawn between frames: the next one waits
    bool opening_rest = false;  // ... and then a task finishes the window's opening
    bool all_files = false;     // the streamed files are in
    bool taking_in = false;     // ... and are being taken in, a little each frame
    bool holding = false;       // the last step's frame needs a file still on its way
    bool paused = false;        // the page is hidden, or asks for the phone to be turned
    std::string reply;          // the last command's reply, read by the page
};

// The game exited or the page closed the window: no more frames, and the page says goodbye
// instead of showing a frozen screen.
void finish(WebLoop& loop) {
    loop.over = true;
    emscripten_cancel_main_loop();
    say_farewell();
}

void present(WebLoop& loop, bool in_frame = true) {
    const TraceSpan span("draw");
    if (loop.hooks.present() && !loop.shown) {
        loop.shown = true;
        say_shown(in_frame ? 1 : 0);
    }
}

// Pictures decoded and texts composed ahead, a piece at a time, while the frame has time.
// While the first frame waits for its own, more tasks of the same work follow between the
// frames, each as short, so the menu comes as soon as the phone can make it.
void use_spare_time(WebLoop& loop, double began_ms) {
    if (!loop.hooks.work_ahead) {
        return;
    }
    bool more = true;
    bool did = false;
    const double budget = loop.shown ? kFrameBudgetMs : kStartBudgetMs;
    while (emscripten_get_now() - began_ms < budget) {
        if (!loop.hooks.work_ahead()) {
            more = false;
            break;
        }
        did = true;
    }
    if (loop.shown || loop.spare_asked) {
        return;
    }
    // The first frame is drawn in one of these tasks, not inside an animation frame: the
    // browser's first copy of the whole canvas, in the next frame, is then that frame's only
    // long piece of work (on a phone without GPU compositing, a long one).
    if (more || (loop.began && did)) {
        loop.spare_asked = true;
        ask_for_spare_task();
    }
}

// A frame that shows a file still on its way is not drawn: the last one stays up, and the
// steps wait, so no screen ever shows without its pictures. The packages come one after
// another, and each file is put in place as soon as it is in: every frame held asks again.
bool must_hold(WebLoop& loop) {
    const bool hold = !loop.all_files && loop.hooks.files_present && !loop.hooks.files_present();
    if (hold != loop.holding) {
        loop.holding = hold;
        say_waiting(hold ? 1 : 0);
    }
    return hold;
}

// Steps wait, and on their return owe nothing for the time they waited.
bool waiting(WebLoop& loop) {
    if (loop.paused || (loop.holding && must_hold(loop))) {
        loop.last_ms = emscripten_get_now();
        loop.pending = std::min(loop.pending, kStepSeconds);
        return true;
    }
    return false;
}

// One step; false once the game has asked to exit (its last frame is shown first) or its
// frame must wait for a file.
bool step_once(WebLoop& loop) {
    {
        const TraceSpan span("step");
        loop.hooks.step();
    }
    loop.pending -= kStepSeconds;
    if (loop.hooks.should_exit()) {
        loop.hooks.present();
        finish(loop);
        return false;
    }
    if (must_hold(loop)) {
        return false;
    }
    say_stepped();
    return true;
}

void frame(void* arg) {
    auto& loop = *static_cast<WebLoop*>(arg);
    if (loop.over) {
        return;
    }
    const TraceSpan whole("frame");
    const double began_ms = emscripten_get_now();
    if (loop.settling) {
        // The frame that first puts the canvas on screen does nothing else; a task of its own
        // finishes what the window's opening left, and the steps go on from the next frame,
        // owing nothing for the wait.
        loop.settling = false;
        loop.last_ms = began_ms;
        if (!loop.spare_asked) {
            loop.spare_asked = true;
            loop.opening_rest = true;
            ask_for_spare_task();
        }
        return;
    }
    if (!loop.video.poll(loop.hooks.tap, loop.hooks.key)) {
        finish(loop);
        return;
    }
    if (waiting(loop)) {
        if (!loop.paused) {
            use_spare_time(loop, began_ms);
        }
        return;
    }
    if (loop.began && !loop.shown) {
        // The first frame is shown whole, and the steps wait for it: the menu opens from its
        // first step, whatever the time its pictures and texts took.
        loop.last_ms = began_ms;
        if (!loop.spare_asked) {
            present(loop);  // else the task on its way tries
        }
        use_spare_time(loop, began_ms);
        return;
    }
    if (loop.taking_in) {
        const TraceSpan span("sounds");
        loop.taking_in = loop.hooks.files_arrived();
    }
    const double now = emscripten_get_now();
    loop.pending =
        std::min(loop.pending + (now - loop.last_ms) / 1000.0, kMaxCatchUpSteps * kStepSeconds);
    loop.last_ms = now;
    bool stepped = false;
    while (loop.pending >= kStepSeconds) {
        loop.began = true;
        if (!step_once(loop)) {
            if (!loop.over) {
                use_spare_time(loop, began_ms);  // this frame waits for its files
            }
            return;
        }
        stepped = true;
    }
    if (stepped) {
        present(loop);
    }
    use_spare_time(loop, began_ms);
}

}  // namespace

void run_realtime(Video& video, const LoopHooks& hooks) {
    auto* loop = new WebLoop(video, hooks);  // owned by the page from here on
    publish_loop(loop);
    // 0: at the browser's frame rate; 1: unwind now, so nothing after this line runs.
    emscripten_set_main_loop_arg(frame, loop, 0, 1);
}

}  // namespace ht

extern "C" {

// The page calls this inside a touch or click handler, after SDL has queued the event. A tap
// found there is stepped at once, so a page it opens counts as the player's own gesture and
// popup blockers let it through. The step is taken from the next frame's share, so the game
// keeps its rate; at most one step runs ahead.
EMSCRIPTEN_KEEPALIVE void ht_web_gesture(void* arg) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    if (loop.over) {
        return;
    }
    bool tapped = false;
    const auto tap = [&loop, &tapped](double x, double y) {
        loop.hooks.tap(x, y);
        tapped = true;
    };
    if (!loop.video.poll(tap, loop.hooks.key)) {
        ht::finish(loop);
        return;
    }
    if (tapped && !ht::waiting(loop) && loop.pending > -ht::kStepSeconds / 2 &&
        ht::step_once(loop)) {
        ht::present(loop);
    }
}

// A task of spare-time work between frames, asked for while the first frame waits.
EMSCRIPTEN_KEEPALIVE void ht_web_spare(void* arg) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    loop.spare_asked = false;
    if (loop.over || loop.paused) {
        return;
    }
    if (std::exchange(loop.opening_rest, false)) {
        loop.video.finish_opening();
        return;
    }
    if (loop.began && !loop.shown) {
        // A try costs little while a picture is still missing.
        loop.last_ms = emscripten_get_now();
        ht::present(loop, false);
        if (loop.shown) {
            loop.settling = true;
            return;
        }
    }
    ht::use_spare_time(loop, emscripten_get_now());
}

// The page was hidden or asks for the phone to be turned (1), or is back (0): no steps, and
// the game's sound held, meanwhile.
EMSCRIPTEN_KEEPALIVE void ht_web_pause(void* arg, int paused) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    if (loop.over || loop.paused == (paused != 0)) {
        return;
    }
    loop.paused = paused != 0;
    if (loop.hooks.pause) {
        loop.hooks.pause(loop.paused);
    }
}

// The files streamed after the first frame are all in the file system.
EMSCRIPTEN_KEEPALIVE void ht_web_files_arrived(void* arg) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    if (loop.all_files) {
        return;
    }
    loop.all_files = true;
    loop.taking_in = static_cast<bool>(loop.hooks.files_arrived);
}

// A screen reader's button, pressed inside the click: the release is stepped at once, as a
// tap is, so what it opens counts as the player's own gesture.
EMSCRIPTEN_KEEPALIVE void ht_web_press(void* arg, const char* kind, int index) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    if (loop.over || !loop.hooks.press) {
        return;
    }
    loop.hooks.press(kind, index);
    if (!ht::waiting(loop) && loop.pending > -ht::kStepSeconds / 2 && ht::step_once(loop)) {
        ht::present(loop);
    }
}

EMSCRIPTEN_KEEPALIVE void ht_web_focus(void* arg, const char* kind, int index) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    if (!loop.over && loop.hooks.focus) {
        loop.hooks.focus(kind, index);
    }
}

// A script command from the page (its tests read the game's state this way); the reply lives
// until the next command. Only a scripted run (a #script= address) has commands.
EMSCRIPTEN_KEEPALIVE const char* ht_web_command(void* arg, const char* line) {
    auto& loop = *static_cast<ht::WebLoop*>(arg);
    loop.reply = loop.hooks.command ? loop.hooks.command(line)
                                    : std::string(R"({"error":"not a scripted run"})");
    return loop.reply.c_str();
}
}

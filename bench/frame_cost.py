#!/usr/bin/env python3
"""Frame, start-up, memory and CPU cost of the game against the floor program, side by side.

Instruction counts come from valgrind's callgrind (repeatable on a shared machine, unlike
times); memory and CPU from the kernel; start-up time under Xvfb. Run through
bench/frame_cost.sh, which builds both programs first. Its last output is kept in
bench/README.md.

    frame_cost.py GAME_EXE FLOOR_EXE PICTURE.png [--quick]
"""
import concurrent.futures
import datetime
import glob
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DUMMY = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
# Pictures decode in the frame that needs them, so the counts do not depend on thread timing.
COUNTED = dict(DUMMY, HT_DECODE_INLINE="1")
ANSWER_CONTROLS = {1: "btn_A", 2: "btn_B", 3: "btn_C", 4: "btn_D", 5: "btn_true", 6: "btn_false"}
WARM = 160  # steps on GAME before measuring
STEADY = 120  # frames measured: one whole cycle of the falling blood drop
MOVING_FROM, MOVING_TO = 145, 175  # steps on GAME with the second drop falling on screen
FADE_FROM, FADE_TO = 30, 90  # steps after a right answer: the text fades out and back in
SECOND_VISIT = "goto help\nstep 30\ngoto Main\nstep 30\ngoto help\n"
ENTRY_FROM, ENTRY_TO = 2, 14  # steps into that visit: the curtain lifting
FIREWORKS_FROM, FIREWORKS_TO = 60, 120  # steps on the winner screen, bursts every 20
# As shipped: no flags and SDL's own choice of sound driver; on a machine with no sound card
# (a CI runner, this VM) opening it fails, so a failed sound's cost shows.
NO_SOUND = {"SDL_AUDIODRIVER": None}


class Bench:
    def __init__(self, game, floor, picture, quick):
        self.game = os.path.abspath(game)
        self.floor = [os.path.abspath(floor), os.path.abspath(picture)]
        self.quick = quick
        self.tmp = tempfile.mkdtemp(prefix="ht-bench-")
        self.runs = 0

    def env(self, extra):
        e = dict(os.environ)
        for k, v in extra.items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        return e

    def storage(self):
        self.runs += 1
        d = os.path.join(self.tmp, f"storage{self.runs}")
        os.makedirs(d)
        return d

    def copy_of(self, folder):
        """A fresh storage folder holding what `folder` holds: one game per folder at a time."""
        self.runs += 1
        d = os.path.join(self.tmp, f"storage{self.runs}")
        shutil.copytree(folder, d)
        return d

    def game_cmd(self, *flags, storage=None):
        return [self.game, "--storage", storage or self.storage(), "--seed", "1", "--mute",
                *flags]

    def shipped_cmd(self, *flags):
        return [self.game, "--storage", self.storage(), *flags]

    # --- instruction counts -------------------------------------------------------------------

    def callgrind(self, cmd, stdin_text, env, dump_before=None):
        """Instructions of a whole run, or of its first part up to the first call of dump_before:
        (main thread, other threads)."""
        self.runs += 1
        out = os.path.join(self.tmp, f"cg{self.runs}.out")
        args = ["valgrind", "--tool=callgrind", "--separate-threads=yes",
                f"--callgrind-out-file={out}"]
        if dump_before:
            args.append(f"--dump-before={dump_before}")
        subprocess.run(args + cmd, input=stdin_text, text=True, env=self.env(env),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        prefix = out + ".1" if dump_before else out
        main = others = 0
        for f in glob.glob(prefix + "-*"):
            if f[len(prefix):].count(".") or not f[len(prefix) + 1:].isdigit():
                continue
            n = self.instructions(f)
            if f.endswith("-01"):
                main += n
            else:
                others += n
        return main, others

    @staticmethod
    def instructions(path):
        with open(path) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
        raise RuntimeError(f"no totals in {path}")

    def right_answer(self):
        script = f"goto GAME\nstep {WARM}\nstate\nquit\n"
        out = subprocess.run(self.game_cmd("--headless", "--script", "-"), input=script, text=True,
                             capture_output=True, check=True).stdout
        return ANSWER_CONTROLS[json.loads(out.splitlines()[0])["game"]["currentanswer"]]

    def played_storage(self, games=50):
        """A storage folder whose statistics hold `games` ordinary games, played through the
        script: up to eight right answers, then a wrong one."""
        d = self.storage()
        p = subprocess.Popen(self.game_cmd("--headless", "--script", "-", storage=d),
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)

        def ask(line):
            p.stdin.write(line + "\n")
            p.stdin.flush()
            return json.loads(p.stdout.readline())

        for g in range(games):
            # Straight to the quiz, as a new game would start (btn_start's reset).
            p.stdin.write("set current_score 0\ngoto GAME\nstep 40\n")
            answers = (g * 7) % 9 + 1  # the last one wrong; fewer than ten: no level screen
            for k in range(answers):
                right = ask("state")["game"]["currentanswer"]
                wrong = (right % 4) + 1 if right <= 4 else 11 - right
                chosen = right if k < answers - 1 else wrong
                p.stdin.write(f"release {ANSWER_CONTROLS[chosen]}\nstep 100\n")
        p.stdin.write("quit\n")
        p.stdin.close()
        p.wait()
        return d

    def stats_file_figures(self, stats_bench):
        """Loading and saving stats.json of 1,000 games against a plain read and write of the
        same bytes (Google Benchmark, wall time). The fastest of the repetitions: an fsync on a
        shared disk now and then waits for another program's writes, which is not our cost."""
        reps = 2 if self.quick else 7
        out = subprocess.run([stats_bench, "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}"],
                             capture_output=True, text=True, check=True).stdout
        runs = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") == "aggregate":
                continue
            name = b["run_name"]
            seconds = b["real_time"] * 1e-6
            best = runs.get(name, (float("inf"), 0))[0]
            runs[name] = (min(best, seconds), b.get("file_bytes", 0))
        return runs

    def instruction_figures(self):
        sw = ["--renderer", "software", "--script", "-"]
        answer = self.right_answer()
        game = lambda script: (self.game_cmd(*sw), script + "quit\n", COUNTED)
        floor = lambda frames: ([*self.floor, str(frames)], "", DUMMY)
        played = self.played_storage()
        # Each run its own copy: the game holds its storage folder for the run, and the runs of
        # one figure must start from the same files.
        stats = lambda script: (self.game_cmd(*sw, storage=self.copy_of(played)),
                                script + "quit\n", COUNTED)
        jobs = {
            "stats_a": stats(f"goto stats\nstep {WARM}\n"),
            "stats_b": stats(f"goto stats\nstep {WARM + STEADY}\n"),
            # Every frame of the fade-in redraws the whole screen, texts and plot included.
            "stats_in_a": stats("goto stats\nstep 3\n"),
            "stats_in_b": stats("goto stats\nstep 15\n"),
            "game_a": game(f"goto GAME\nstep {WARM}\n"),
            "game_b": game(f"goto GAME\nstep {WARM + STEADY}\n"),
            "moving_a": game(f"goto GAME\nstep {MOVING_FROM}\n"),
            "moving_b": game(f"goto GAME\nstep {MOVING_TO}\n"),
            # A second visit's opening: its pictures decoded, the curtain lifting over it.
            "entry_a": game(f"{SECOND_VISIT}step {ENTRY_FROM}\n"),
            "entry_b": game(f"{SECOND_VISIT}step {ENTRY_TO}\n"),
            "fade_a": game(f"goto GAME\nstep {WARM}\nrelease {answer}\nstep {FADE_FROM}\n"),
            "fade_b": game(f"goto GAME\nstep {WARM}\nrelease {answer}\nstep {FADE_TO}\n"),
            "fireworks_a": game(f"goto winner\nstep {FIREWORKS_FROM}\n"),
            "fireworks_b": game(f"goto winner\nstep {FIREWORKS_TO}\n"),
            "floor_a": floor(WARM),
            "floor_b": floor(WARM + STEADY),
        }
        # As shipped: the first frame is whole, its pictures decoded on the worker meanwhile;
        # the sound opens on its own thread.
        # Counted with every picture decoded on the drawing thread, it is all the start's work.
        starts = {"game_start": (self.game_cmd(*sw), "step 1\nquit\n", COUNTED),
                  "shipped_start": (self.shipped_cmd("--script", "-"), "step 1\nquit\n",
                                    dict(DUMMY, **NO_SOUND)),
                  "floor_start": floor(1)}
        with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
            futs = {k: pool.submit(self.callgrind, *v) for k, v in jobs.items()}
            futs.update({k: pool.submit(self.callgrind, *v, dump_before="SDL_RenderPresent")
                         for k, v in starts.items()})
            both = {k: f.result() for k, f in futs.items()}
        r = {k: v[0] for k, v in both.items()}
        floor_frame = (r["floor_b"] - r["floor_a"]) / STEADY
        return {
            "frame": ((r["game_b"] - r["game_a"]) / STEADY, floor_frame),
            "stats": ((r["stats_b"] - r["stats_a"]) / STEADY, floor_frame),
            "stats_in": ((r["stats_in_b"] - r["stats_in_a"]) / 12, floor_frame),
            "fade": ((r["fade_b"] - r["fade_a"]) / (FADE_TO - FADE_FROM), floor_frame),
            "entry": ((r["entry_b"] - r["entry_a"]) / (ENTRY_TO - ENTRY_FROM), floor_frame),
            "moving": ((r["moving_b"] - r["moving_a"]) / (MOVING_TO - MOVING_FROM), floor_frame),
            "fireworks": ((r["fireworks_b"] - r["fireworks_a"]) / (FIREWORKS_TO - FIREWORKS_FROM),
                          floor_frame),
            "start": (r["game_start"], r["floor_start"]),
            "shipped_start": (r["shipped_start"], r["floor_start"]),
        }

    # --- memory -------------------------------------------------------------------------------

    @staticmethod
    def peak_rss(cmd, stdin_text, env):
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, text=True, env=env)
        p.stdin.write(stdin_text)
        p.stdin.close()
        _, _, usage = os.wait4(p.pid, 0)
        p.returncode = 0
        return usage.ru_maxrss * 1024

    @staticmethod
    def rss_now(pid):
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024
        return 0

    def long_session_rss(self, env, renderer, questions):
        """Resident memory after 300 frames on GAME, then after answering many questions."""
        cmd = self.game_cmd("--renderer", renderer, "--script", "-")
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, env=self.env(env))

        def ask(line):
            p.stdin.write(line + "\n")
            p.stdin.flush()
            return json.loads(p.stdout.readline())

        def send(line):
            p.stdin.write(line + "\n")
            p.stdin.flush()

        send("goto GAME")
        send("step 300")
        ask("state")
        first = self.rss_now(p.pid)
        for _ in range(questions):
            g = ask("state")["game"]
            # Stay on the quiz: a tenth right answer would leave for a level screen.
            send("set numbercorrect 0")
            send("release " + ANSWER_CONTROLS[g["currentanswer"]])
            send("step 100")
        ask("state")
        last = self.rss_now(p.pid)
        send("quit")
        p.wait()
        return first, last

    def memory_figures(self):
        sw = ["--renderer", "software", "--script", "-"]
        game = self.peak_rss(self.game_cmd(*sw), "goto GAME\nstep 300\nquit\n", self.env(DUMMY))
        floor = self.peak_rss([*self.floor, "300"], "", self.env(DUMMY))
        session = self.long_session_rss(DUMMY, "software", 20 if self.quick else 100)
        return {"rss": (game, floor), "session": session}

    # --- under Xvfb: start-up time, CPU, the renderer as shipped ------------------------------

    def start_xvfb(self, screen="1280x1024x24"):
        for n in range(90, 110):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", screen, "-nolisten",
                                         "tcp"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
                time.sleep(1.0)
                if xvfb.poll() is None:
                    return xvfb, {"DISPLAY": f":{n}", "SDL_AUDIODRIVER": "dummy"}
        raise RuntimeError("cannot start Xvfb")

    def wall_to_first_frame(self, cmd, stdin_text, env, repeats):
        """Exec to the first line on standard output: the floor's after its first present, the
        game's reply to a `state` after its first step (drawn and presented)."""
        times = []
        for _ in range(repeats):
            t0 = time.perf_counter()
            p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True, env=self.env(env))
            p.stdin.write(stdin_text)
            p.stdin.flush()
            if not p.stdout.readline():
                raise RuntimeError(f"no first frame from {cmd[0]}")
            times.append(time.perf_counter() - t0)
            p.stdin.close()
            p.stdout.read()
            if p.wait() != 0:
                raise RuntimeError(f"{cmd[0]} failed")
        return statistics.median(times)

    @staticmethod
    def cpu_seconds(pid):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def idle_cpu(self, cmd, stdin_text, env, seconds):
        """CPU share of a window left alone, measured after it has settled."""
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, text=True, env=self.env(env))
        p.stdin.write(stdin_text)
        p.stdin.flush()
        time.sleep(2.0)
        c0, t0 = self.cpu_seconds(p.pid), time.perf_counter()
        time.sleep(seconds)
        c1, t1 = self.cpu_seconds(p.pid), time.perf_counter()
        peak = 0
        with open(f"/proc/{p.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1]) * 1024
        p.terminate()
        try:
            p.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
        return (c1 - c0) / (t1 - t0), peak

    def xvfb_figures(self):
        xvfb, env = self.start_xvfb()
        try:
            repeats = 3 if self.quick else 7
            seconds = 3 if self.quick else 8
            floor_start = self.wall_to_first_frame([*self.floor, "1"], "", env, repeats)
            floor_cpu, floor_rss = self.idle_cpu([*self.floor, "100000", "--realtime"], "", env,
                                                 seconds)
            out = {"floor": (floor_start, floor_cpu, floor_rss)}
            out["shipped"] = self.wall_to_first_frame(self.shipped_cmd("--script", "-"),
                                                      "step 1\nstate\nquit\n",
                                                      dict(env, **NO_SOUND), repeats)
            for name, flags in (("auto", []), ("software", ["--renderer", "software"])):
                start = self.wall_to_first_frame(self.game_cmd(*flags, "--script", "-"),
                                                 "step 1\nstate\nquit\n", env, repeats)
                cpu, rss = self.idle_cpu(self.game_cmd(*flags, "--script", "-"),
                                         "goto GAME\nplay\n", env, seconds)
                out[name] = (start, cpu, rss)
        finally:
            xvfb.terminate()
            xvfb.wait()
        # On a smaller screen the window opens at the floor's 800 x 480: the same pixels.
        xvfb, env = self.start_xvfb("1024x768x24")
        try:
            out["small"] = self.idle_cpu(self.game_cmd("--script", "-"), "goto GAME\nplay\n", env,
                                         seconds)
            out["small_floor"] = self.idle_cpu([*self.floor, "100000", "--realtime"], "", env,
                                               seconds)
        finally:
            xvfb.terminate()
            xvfb.wait()
        return out

    def run(self):
        try:
            return (self.instruction_figures(), self.memory_figures(), self.xvfb_figures(),
                    self.stats_file_figures(self.stats_bench))
        finally:
            shutil.rmtree(self.tmp, ignore_errors=True)


def mb(n):
    return f"{n / 1e6:.0f} MB"


def mi(n):
    return f"{n / 1e6:.1f} M"


def report(ins, mem, xv, sf):
    def row(name, game, floor, fmt, goal):
        ratio = game / floor if floor else float("inf")
        print(f"| {name} | {fmt(game)} | {fmt(floor)} | {ratio:.2f}x | {goal} |")

    cpu = lambda v: f"{v * 100:.1f} %"
    sec = lambda v: f"{v * 1000:.0f} ms"
    print(f"{datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC, "
          f"{platform.node()}, {platform.machine()}, {os.cpu_count()} CPUs, "
          f"{cpu_model()}")
    print()
    print("| Figure | Game | Floor | Ratio | Goal |")
    print("|---|---|---|---|---|")
    row("instructions per frame on GAME, four answers, steady (mean of 120)", *ins["frame"], mi,
        "<= 2.0x")
    row("a frame that must be redrawn (the drop falling)", *ins["moving"], mi, "")
    row("instructions per frame on the statistics screen, 50 games, steady (mean of 120)",
        *ins["stats"], mi, "<= 1.5x")
    row("a statistics frame that must be redrawn (its fade-in)", *ins["stats_in"], mi, "")
    row("instructions per frame during the fade cycle", *ins["fade"], mi, "<= 2.0x")
    row("a screen's entry fade on a second visit (the curtain lifting over help)", *ins["entry"],
        mi, "<= 1.5x")
    row("instructions per frame on the winner screen, fireworks", *ins["fireworks"], mi,
        "<= 1.5x")
    row("instructions from exec to the first frame, every picture decoded on the drawing thread",
        *ins["start"], mi, "<= 1.5x")
    row("the same as shipped, no flags, no sound device: the drawing thread (its pictures decode "
        "on the worker meanwhile)", *ins["shipped_start"], mi, "<= 1.5x")
    row("peak resident memory, 300 frames on GAME", *mem["rss"], mb, "<= 3.0x")
    first, last = mem["session"]
    print(f"| resident memory after 300 frames / after a long session | {mb(first)} / {mb(last)} "
          f"| | {last / first:.2f}x | flat |")
    row("exec to first present under Xvfb, as shipped", xv["auto"][0], xv["floor"][0], sec,
        "<= 1.5x")
    row("the same with no flags and no sound device", xv["shipped"], xv["floor"][0], sec,
        "<= 1.5x")
    row("CPU of a window left alone on GAME, as shipped", xv["auto"][1], xv["floor"][1], cpu,
        "<= 2x")
    row("peak resident memory of that window, as shipped", xv["auto"][2], xv["floor"][2], mb, "")
    row("CPU of that window at 800x480 (a smaller screen), as shipped", xv["small"][0],
        xv["small_floor"][0], cpu, "")
    row("the same start with --renderer software", xv["software"][0], xv["floor"][0], sec, "")
    row("the same CPU with --renderer software", xv["software"][1], xv["floor"][1], cpu, "")
    row("the same memory with --renderer software", xv["software"][2], xv["floor"][2], mb, "")
    us = lambda v: f"{v * 1e6:.0f} us"
    size = sf["BM_StatsLoad"][1]
    load, read = sf["BM_StatsLoad"][0], sf["BM_PlainRead"][0]
    save, write = sf["BM_StatsSave"][0], sf["BM_PlainWrite"][0]
    row(f"loading stats.json of 1,000 games ({size / 1000:.0f} kB) / reading its bytes", load,
        read, us, "")
    row("saving it (atomic, fsync) / writing its bytes the same way", save, write, us, "")
    row("loading and saving it / reading and writing its bytes", load + save, read + write, us,
        "<= 2x")


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor()


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    bench = Bench(sys.argv[1], sys.argv[2], sys.argv[3], "--quick" in sys.argv[4:])
    bench.stats_bench = os.path.join(os.path.dirname(os.path.abspath(sys.argv[2])), "stats_bench")
    report(*bench.run())
    return 0


if __name__ == "__main__":
    sys.exit(main())

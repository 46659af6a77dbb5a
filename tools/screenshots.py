#!/usr/bin/env python3
"""Takes the store screenshots (menu, quiz, score screen) with the game's own scripted run.

usage: tools/screenshots.py GAME_BINARY [OUT_DIR]    (OUT_DIR defaults to dist/screenshots)

A seeded headless game: the menu, a question, then a game played to a loss past the first
level, so the score screen shows a score and a lit award. The same binary and seed give the
same pictures.
"""
import json
import os
import subprocess
import sys
import tempfile

SEED = 3
RIGHT_ANSWERS = 13  # past level 1 (ten), so one award lights
# Touches, not keys: a key would bring up the keyboard's focus frame in the pictures.
CONTROL_OF_CODE = {1: "btn_A", 2: "btn_B", 3: "btn_C", 4: "btn_D", 5: "btn_true", 6: "btn_false"}


class Game:
    def __init__(self, binary, storage):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--seed", str(SEED), "--storage", storage, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def ask(self, line):
        self.send(line)
        reply = json.loads(self.proc.stdout.readline())
        if "error" in reply:
            raise RuntimeError(f"{line}: {reply['error']}")
        return reply

    def screenshot(self, path):
        # A screenshot has no reply; a state after it shows whether it was refused.
        self.send("screenshot " + path)
        self.ask("state")

    def step_until(self, predicate, limit=2000, what="the game"):
        for _ in range(0, limit, 5):
            state = self.ask("state")
            if predicate(state):
                return state
            self.send("step 5")
        raise RuntimeError(f"{what} did not come within {limit} steps")

    def quit(self):
        self.send("quit")
        self.proc.stdin.close()
        return self.proc.wait(timeout=30)


def question_ready(state):
    g = state["game"]
    return (state["screen"] == "GAME" and g["doublescoreprevention"] == 0
            and g["stillplaying"] == 0 and g["currentanswer"] != 0
            and abs(g["alphafadevalue"] - 1) < 1e-5)


def opening_done(state):
    # The opening strip stops on its clear frame once the quiz shows.
    return question_ready(state) and all(
        e["speed"] == 0 for e in state["elements"] if e["kind"] == "bg_fade")


def continue_shown(state):
    return any(e["kind"] == "ad_continue_to_game" and e["visible"] for e in state["elements"])


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    binary = sys.argv[1]
    out = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else
                          os.path.join(os.path.dirname(__file__), "..", "dist", "screenshots"))
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as storage:
        game = Game(binary, storage)
        game.send("step 30")
        game.screenshot(os.path.join(out, "menu.png"))
        game.send("goto GAME")
        game.step_until(opening_done, what="the first question")
        game.screenshot(os.path.join(out, "quiz.png"))
        for right in range(RIGHT_ANSWERS + 1):
            state = game.step_until(
                lambda s: question_ready(s) or continue_shown(s), what="the next question")
            if continue_shown(state):
                game.send("release ad_continue_to_game")
                state = game.step_until(question_ready, what="the quiz after the level")
            code = state["game"]["currentanswer"]
            if right == RIGHT_ANSWERS:  # the wrong answer beside the right one
                code = code % 4 + 1 if code <= 4 else 11 - code
            game.send("release " + CONTROL_OF_CODE[code])
            game.send("step")
        game.step_until(lambda s: s["screen"] == "Highscores", what="the score screen")
        game.send("step 60")
        game.screenshot(os.path.join(out, "scores.png"))
        final = game.ask("state")
        if game.quit() != 0:
            raise RuntimeError("the game reported an error")
    print(f"screenshots: menu, quiz, scores in {out} (score {final['game']['scores'][0]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The page's packages (tools/web/packages.txt): the files of FOLDER one after another in
OUT/horror-trivia.data (the menu's), OUT/horror-trivia-NAME.data (each other), and in INDEX
each package's file, size and files' places, for the page (web/page.js):
[{"name": "menu", "file": "horror-trivia.data", "bytes": N,
  "files": [["/assets/NAME", start, end], ...]}, ...]. A package that did not change keeps its
file (and its date, a validator).

    packages.py FOLDER LIST OUT INDEX.json
"""
import fnmatch
import json
import os
import sys

folder, listing, out, index = sys.argv[1:5]

every = []
for top, dirs, names in os.walk(folder):
    dirs.sort()
    every += sorted(os.path.relpath(os.path.join(top, n), folder) for n in names)

packages, taken = {}, set()
for number, line in enumerate(open(listing), 1):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    name, _, pattern = line.partition(" ")
    if name == "rest" or not pattern.strip():
        sys.exit(f"{listing}:{number}: a package's name and a pattern, not '{line}'")
    matched = [f for f in every if fnmatch.fnmatchcase(f, pattern.strip())]
    if not matched:
        sys.exit(f"{listing}:{number}: no file matches {pattern.strip()}")
    files = packages.setdefault(name, [])
    files += [f for f in matched if f not in taken]
    taken.update(matched)
packages["rest"] = [f for f in every if f not in taken]

result = []
for name, files in packages.items():
    data = "horror-trivia.data" if name == "menu" else f"horror-trivia-{name}.data"
    body, places = bytearray(), []
    for f in files:
        content = open(os.path.join(folder, f), "rb").read()
        places.append(["/assets/" + f, len(body), len(body) + len(content)])
        body += content
    path = os.path.join(out, data)
    if not os.path.isfile(path) or open(path, "rb").read() != body:
        with open(path + ".new", "wb") as f:
            f.write(body)
        os.replace(path + ".new", path)
    result.append({"name": name, "file": data, "bytes": len(body), "files": places})
with open(index, "w") as f:
    json.dump(result, f, separators=(",", ":"))

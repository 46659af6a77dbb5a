#!/usr/bin/python3
"""The menu's package: the files of FOLDER one after another in DATA, and each one's place in it
for the page (web/page.js) in INDEX, as [["/assets/NAME", start, end], ...].

    menu_package.py FOLDER DATA INDEX.json
"""
import json
import os
import sys

folder, data, index = sys.argv[1:4]
files, at = [], 0
with open(data, "wb") as out:
    for top, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(top, name)
            body = open(path, "rb").read()
            out.write(body)
            files.append(["/assets/" + os.path.relpath(path, folder), at, at + len(body)])
            at += len(body)
json.dump(files, open(index, "w"), separators=(",", ":"))

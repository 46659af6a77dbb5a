#!/usr/bin/python3
"""The page with its scripts inside it: the saves' (web/saves.js) and the page's own, the
packages' index (packages.py's) filled in.

    inline_script.py INDEX.html PAGE.js SAVES.js OUT.html PACKAGES.json
"""
import sys

html, js, saves = (open(sys.argv[i]).read() for i in (1, 2, 3))
assert "@PACKAGES@" in js, "page.js no longer takes the packages' index"
js = js.replace("@PACKAGES@", open(sys.argv[5]).read())
for name, script in (("saves.js", saves), ("page.js", js)):
    tag = f'<script src="{name}"></script>'
    assert tag in html, f"index.html no longer loads {name}"
    html = html.replace(tag, "<script>\n" + script + "</script>")
open(sys.argv[4], "w").write(html)

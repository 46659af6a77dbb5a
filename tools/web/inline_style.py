#!/usr/bin/python3
"""The page with its style sheet inside it: nothing stands between the page and its first paint.

    inline_style.py INDEX.html PAGE.css OUT.html
"""
import sys

html, css = open(sys.argv[1]).read(), open(sys.argv[2]).read()
link = '<link rel="stylesheet" href="page.css">'
assert link in html, "index.html no longer links page.css"
open(sys.argv[3], "w").write(html.replace(link, "<style>\n" + css + "</style>"))

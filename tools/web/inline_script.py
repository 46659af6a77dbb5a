#!/usr/bin/python3
"""The page with its script inside it, the menu's file list (menu_package.py's) filled in.

    inline_script.py INDEX.html PAGE.js OUT.html MENU_FILES.json
"""
import sys

html, js = open(sys.argv[1]).read(), open(sys.argv[2]).read()
assert "@MENU_FILES@" in js, "page.js no longer takes the menu's file list"
js = js.replace("@MENU_FILES@", open(sys.argv[4]).read())
tag = '<script src="page.js"></script>'
assert tag in html, "index.html no longer loads page.js"
open(sys.argv[3], "w").write(html.replace(tag, "<script>\n" + js + "</script>"))

#!/usr/bin/env python3
"""The release notes in CHANGELOG.md, for the package and for the checks.

debian-changelog: writes Debian's changelog (gzipped), an entry per released version.
check: the project's version, CHANGELOG.md and the metainfo's releases name the same versions
and dates, newest first.
"""
import argparse
import datetime
import email.utils
import gzip
import re
import sys
import textwrap
import xml.etree.ElementTree as ET

HEADING = re.compile(r"^## \[(?P<version>[^\]]+)\](?: - (?P<date>\d{4}-\d{2}-\d{2}))?\s*$")
VERSION = re.compile(r"^\d+\.\d+\.\d+$")


class NotesError(Exception):
    pass


def parse_changelog(text):
    """The sections, newest first: (version, date or None, [bullet texts])."""
    sections = []
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("## "):
            m = HEADING.match(line)
            if not m:
                raise NotesError(f"CHANGELOG.md:{number}: a section is '## [VERSION] - YYYY-MM-DD'")
            version, date = m["version"], m["date"]
            if version == "Unreleased":
                if sections or date:
                    raise NotesError(f"CHANGELOG.md:{number}: Unreleased comes first, undated")
            elif not VERSION.match(version) or not date:
                raise NotesError(f"CHANGELOG.md:{number}: '{version}' needs X.Y.Z and a date")
            else:
                try:
                    datetime.date.fromisoformat(date)
                except ValueError as e:
                    raise NotesError(f"CHANGELOG.md:{number}: {e}") from None
            sections.append((version, date, []))
        elif sections and line.startswith("- "):
            sections[-1][2].append(line[2:].strip())
        elif sections and sections[-1][2] and line.startswith("  ") and line.strip():
            sections[-1][2][-1] += " " + line.strip()
    released = [s for s in sections if s[0] != "Unreleased"]
    if not released:
        raise NotesError("CHANGELOG.md: no released version")
    keys = [tuple(map(int, v.split("."))) for v, _, _ in released]
    if keys != sorted(set(keys), reverse=True):
        raise NotesError("CHANGELOG.md: versions must be newest first, each once")
    dates = [d for _, d, _ in released]
    if dates != sorted(dates, reverse=True):
        raise NotesError("CHANGELOG.md: a newer version cannot be dated before an older one")
    return released


def plain(text):
    """Markdown's marks off: a Debian changelog is plain text."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    return text.replace("`", "").replace("**", "")


def debian_changelog(released, package, revision, maintainer):
    entries = []
    for version, date, items in released:
        day = datetime.datetime.fromisoformat(date).replace(tzinfo=datetime.timezone.utc)
        lines = [f"{package} ({version}-{revision}) unstable; urgency=medium", ""]
        for item in items or [f"Release {version}."]:
            lines += textwrap.wrap(plain(item), width=78, initial_indent="  * ",
                                   subsequent_indent="    ", break_on_hyphens=False)
        lines += ["", f" -- {maintainer}  {email.utils.format_datetime(day)}"]
        entries.append("\n".join(lines) + "\n")
    return "\n".join(entries)


def metainfo_releases(path):
    root = ET.parse(path).getroot()
    return [(r.get("version"), r.get("date")) for r in root.iter("release")]


def check(released, project_version, metainfo):
    problems = []
    if released[0][0] != project_version:
        problems.append(f"the project is {project_version}, CHANGELOG.md's newest release is "
                        f"{released[0][0]}")
    notes = [(v, d) for v, d, _ in released]
    meta = metainfo_releases(metainfo)
    if meta != notes:
        problems.append(f"the metainfo's releases {meta} are not CHANGELOG.md's {notes}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    deb = sub.add_parser("debian-changelog")
    deb.add_argument("--package", required=True)
    deb.add_argument("--revision", required=True)
    deb.add_argument("--maintainer", required=True)
    deb.add_argument("--output", required=True)
    deb.add_argument("changelog")
    chk = sub.add_parser("check")
    chk.add_argument("--project-version", required=True)
    chk.add_argument("--metainfo", required=True)
    chk.add_argument("changelog")
    args = parser.parse_args()
    try:
        with open(args.changelog, encoding="utf-8") as f:
            released = parse_changelog(f.read())
        if args.command == "debian-changelog":
            text = debian_changelog(released, args.package, args.revision, args.maintainer)
            # mtime 0 and no name: the same notes give the same bytes.
            with open(args.output, "wb") as out, \
                    gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9,
                                  mtime=0) as z:
                z.write(text.encode("utf-8"))
            return 0
        problems = check(released, args.project_version, args.metainfo)
    except (OSError, ET.ParseError, NotesError) as e:
        print(f"release_notes: {e}", file=sys.stderr)
        return 1
    for p in problems:
        print(f"release_notes: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

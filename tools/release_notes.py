#!/usr/bin/env python3
"""The release notes in CHANGELOG.md, for the package and for the checks.

debian-changelog: writes Debian's changelog (gzipped), an entry per released version, and with
--snapshot VERSION a first entry for a build after the newest release (the Unreleased notes,
dated SOURCE_DATE_EPOCH).
check: the project's version, CHANGELOG.md and the metainfo's releases name the same versions
and dates, newest first.
"""
import argparse
import datetime
import email.utils
import gzip
import os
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


def unreleased_items(text):
    """The bullets under "Unreleased", if there is such a section."""
    items, inside = [], False
    for line in text.splitlines():
        if line.startswith("## "):
            inside = line.strip() == "## [Unreleased]"
        elif inside and line.startswith("- "):
            items.append(line[2:].strip())
        elif inside and items and line.startswith("  ") and line.strip():
            items[-1] += " " + line.strip()
    return items


def plain(text):
    """Markdown's marks off: a Debian changelog is plain text."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    return text.replace("`", "").replace("**", "")


def debian_changelog(released, package, revision, maintainer, snapshot=None):
    """snapshot: (version, items, when) for a build past the newest release, or None."""
    def entry(version, when, items, fallback):
        lines = [f"{package} ({version}-{revision}) unstable; urgency=medium", ""]
        for item in items or [fallback]:
            lines += textwrap.wrap(plain(item), width=78, initial_indent="  * ",
                                   subsequent_indent="    ", break_on_hyphens=False)
        lines += ["", f" -- {maintainer}  {email.utils.format_datetime(when)}"]
        return "\n".join(lines) + "\n"

    entries = []
    if snapshot and snapshot[0] != released[0][0]:
        version, items, when = snapshot
        entries.append(entry(version, when, items, f"A build after {released[0][0]}."))
    for version, date, items in released:
        day = datetime.datetime.fromisoformat(date).replace(tzinfo=datetime.timezone.utc)
        entries.append(entry(version, day, items, f"Release {version}."))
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
    deb.add_argument("--snapshot", help="the package's version, when past the newest release")
    deb.add_argument("--output", required=True)
    deb.add_argument("changelog")
    chk = sub.add_parser("check")
    chk.add_argument("--project-version", required=True)
    chk.add_argument("--metainfo", required=True)
    chk.add_argument("changelog")
    args = parser.parse_args()
    try:
        with open(args.changelog, encoding="utf-8") as f:
            source = f.read()
        released = parse_changelog(source)
        if args.command == "debian-changelog":
            snapshot = None
            if args.snapshot:
                if not re.match(rf"^{re.escape(released[0][0])}(\+git\d+\.[0-9a-f]+)?$",
                                args.snapshot):
                    raise NotesError(f"--snapshot {args.snapshot} is not "
                                     f"{released[0][0]}[+gitN.COMMIT]")
                # The build's own date (the commit's, as tools/build-deb.sh sets it).
                epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
                when = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
                snapshot = (args.snapshot, unreleased_items(source), when)
            text = debian_changelog(released, args.package, args.revision, args.maintainer,
                                    snapshot)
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

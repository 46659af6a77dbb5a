#!/usr/bin/env python3
"""tools/release_notes.py: reading CHANGELOG.md, Debian's changelog, the agreement check."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import release_notes as notes  # noqa: E402  (found through the path set just above)

GOOD = """# Changelog

## [Unreleased]

- Not out yet.

## [0.2.0] - 2027-01-05

### Added

- The `--version` flag names the commit it was built from, and a very long line that goes on
  past the width of a Debian changelog line so that it has to wrap.
- [A link](https://example.com/) in the notes.

## [0.1.0] - 2026-12-23

The first version, with no list.
"""


class ReleaseNotesTest(unittest.TestCase):
    def metainfo(self, releases):
        body = "".join(f'<release version="{v}" date="{d}"/>' for v, d in releases)
        f = tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False)
        self.addCleanup(os.remove, f.name)
        with f:
            f.write(f"<component><releases>{body}</releases></component>")
        return f.name

    def test_released_versions_newest_first_with_their_items(self):
        released = notes.parse_changelog(GOOD)
        self.assertEqual([(v, d) for v, d, _ in released],
                         [("0.2.0", "2027-01-05"), ("0.1.0", "2026-12-23")])
        self.assertEqual(len(released[0][2]), 2)
        self.assertTrue(released[0][2][0].endswith("so that it has to wrap."))
        self.assertEqual(released[1][2], [])

    def test_a_malformed_changelog_is_refused_with_its_line(self):
        cases = [  # (changelog, what the message names)
            ("## [0.1.0] - 2026-12-23\n## [Unreleased]\n", "Unreleased comes first"),
            ("## [0.1.0]\n", "needs X.Y.Z and a date"),
            ("## [1.0] - 2026-12-23\n", "needs X.Y.Z and a date"),
            ("## [0.1.0] - 2026-13-01\n", "CHANGELOG.md:1"),
            ("## 0.1.0 - 2026-12-23\n", "a section is"),
            ("## [0.1.0] - 2026-12-23\n## [0.2.0] - 2026-12-24\n", "newest first"),
            ("## [0.2.0] - 2026-12-23\n## [0.1.0] - 2026-12-24\n", "dated before"),
            ("## [0.1.0] - 2026-12-23\n## [0.1.0] - 2026-12-23\n", "each once"),
            ("## [Unreleased]\n- soon\n", "no released version"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(notes.NotesError, message):
                    notes.parse_changelog(text)

    def test_debian_changelog_form(self):
        text = notes.debian_changelog(notes.parse_changelog(GOOD), "horror-trivia", "1",
                                      "Team <team@example.org>")
        lines = text.splitlines()
        self.assertEqual(lines[0], "horror-trivia (0.2.0-1) unstable; urgency=medium")
        self.assertIn("  * The --version flag names", text)
        self.assertIn("  * A link in the notes.", text)
        self.assertTrue(all(len(line) <= 80 for line in lines))
        # 5 January 2027 is a Tuesday; the trailer has two spaces before the date.
        self.assertIn(" -- Team <team@example.org>  Tue, 05 Jan 2027 00:00:00 +0000", lines)
        self.assertIn("horror-trivia (0.1.0-1) unstable; urgency=medium", lines)
        self.assertIn("  * Release 0.1.0.", lines)

    def test_a_build_past_the_release_comes_first_with_the_unreleased_notes(self):
        when = notes.datetime.datetime(2027, 1, 6, 12, 0, tzinfo=notes.datetime.timezone.utc)
        snapshot = ("0.2.0+git3.0123456789ab", notes.unreleased_items(GOOD), when)
        text = notes.debian_changelog(notes.parse_changelog(GOOD), "horror-trivia", "1",
                                      "Team", snapshot)
        lines = text.splitlines()
        self.assertEqual(lines[0], "horror-trivia (0.2.0+git3.0123456789ab-1) unstable; urgency=medium")
        self.assertEqual(lines[2], "  * Not out yet.")
        self.assertIn(" -- Team  Wed, 06 Jan 2027 12:00:00 +0000", lines)
        self.assertIn("horror-trivia (0.2.0-1) unstable; urgency=medium", lines)
        # The release itself has no entry of its own for the snapshot.
        released = notes.debian_changelog(notes.parse_changelog(GOOD), "horror-trivia", "1",
                                          "Team", ("0.2.0", [], when))
        self.assertTrue(released.startswith("horror-trivia (0.2.0-1) "))

    def test_the_project_changelog_and_metainfo_must_agree(self):
        released = notes.parse_changelog(GOOD)
        both = [("0.2.0", "2027-01-05"), ("0.1.0", "2026-12-23")]
        self.assertEqual(notes.check(released, "0.2.0", self.metainfo(both)), [])
        cases = [  # (project version, metainfo releases)
            ("0.1.0", both),
            ("0.2.0", both[1:]),
            ("0.2.0", [("0.2.0", "2027-01-06"), both[1]]),
            ("0.2.0", list(reversed(both))),
        ]
        for version, releases in cases:
            with self.subTest(version=version, releases=releases):
                self.assertEqual(len(notes.check(released, version, self.metainfo(releases))), 1)


if __name__ == "__main__":
    sys.exit(unittest.main())

# What scripts/rebuild_release.sh does before it makes a root and after it builds: the zip checked
# against SHA256SUMS, BUILDINFO.txt read in both of its forms, and a build compared with
# SHA256SUMS, each bad input with its message; a table of hostile downloads, each served with sums
# made for it and refused with nothing unprintable in what is said; and the script's dry run,
# which stops before any download, on the same inputs.
#
# Usage: release_files_test.py [unittest's options] DLL   (the built WaypointDistance.asi, a real
# PE file to compare)
import hashlib
import io
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import warnings
import zipfile

import pefile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts", "release"))
from release_files import ENTRY_LIMIT, ReleaseError, check, compare, read_buildinfo  # noqa: E402


def dll_argument():
    """The DLL's path, taken out of the arguments: the first that is neither an option nor the
    pattern of unittest's -k; the others are unittest's."""
    for i, arg in enumerate(sys.argv[1:], 1):
        if not arg.startswith("-") and sys.argv[i - 1] != "-k":
            return sys.argv.pop(i)
    return None


DLL_PATH = dll_argument()
ZIP = "WaypointDistance-9.9.9.zip"
COMMIT = "0123456789abcdef0123456789abcdef01234567"
BESIDE = ["WaypointDistance.asi", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"]

# BUILDINFO.txt as 1.2.0 wrote it, and as the package writes it now.
SPACED = f"""WaypointDistance 1.2.0+0123456789ab

Source commit: {COMMIT}
Built on Debian GNU/Linux 12 (bookworm) by the windows preset, with these packages:
  g++-mingw-w64-x86-64-posix 12.2.0-14+deb12u1+25.2+b1
  zip 3.0-13
Published releases are built on Debian GNU/Linux 12 (bookworm). A build on another
"""
PINNED = f"""WaypointDistance 1.2.1+0123456789ab

Source commit: {COMMIT}
Built on Debian GNU/Linux 13 (trixie) by the windows preset, with these Debian packages,
one "package=version" a line, as apt-get install takes them:
  g++-mingw-w64-x86-64-posix=14.2.0-19+27+b1
  python3-debian=1.0.1
  zip=3.0-15
Published releases are built on Debian GNU/Linux 13 (trixie). A build on another
"""


def sha(data):
    return hashlib.sha256(data).hexdigest()


def dll_bytes():
    if DLL_PATH:
        with open(DLL_PATH, "rb") as file:
            return file.read()
    return b"MZ not a real DLL"


class Release:
    """A published release in a folder of its own: the zip, SHA256SUMS and the files beside the
    zip, and a build folder holding the very same files, which a case may then change."""

    def __init__(self, folder, buildinfo=PINNED, entries=None):
        self.folder = folder
        self.entries = {"WaypointDistance.asi": dll_bytes(), "INSTALL.txt": b"install\n",
                        "CHANGELOG.md": b"# Changelog\n", "LICENSE.txt": b"MIT\n",
                        "THIRD-PARTY-NOTICES.txt": b"notices\n"}
        if buildinfo is not None:
            self.entries["BUILDINFO.txt"] = buildinfo.encode()
        self.entries.update(entries or {})
        self.zip = os.path.join(folder, ZIP)
        self.build = os.path.join(folder, "build")
        os.mkdir(self.build)
        self.zip_into(self.zip)
        self.zip_into(os.path.join(self.build, ZIP))
        with open(self.zip, "rb") as file:
            zip_sum = sha(file.read())
        self.sums = os.path.join(folder, "SHA256SUMS")
        self.write_sums([f"{zip_sum}  {ZIP}"] + [f"{sha(self.entries[name])}  {name}" for name in BESIDE])
        for name in BESIDE:
            self.write(os.path.join(self.build, name), self.entries[name])

    def zip_into(self, place, changes=None):
        """The release's zip, its entries in a fixed order and time, with changes made to some."""
        with zipfile.ZipFile(place, "w") as archive:
            for name, data in dict(self.entries, **(changes or {})).items():
                archive.writestr(zipfile.ZipInfo(name, (2026, 12, 13, 0, 0, 0)), data)

    def write_sums(self, lines):
        self.write(self.sums, "".join(line + "\n" for line in lines).encode())

    def pairs(self, changes=None):
        """The release's entries as (name, bytes), in order, with changes made to some."""
        return list(dict(self.entries, **(changes or {})).items())

    def serve(self, pairs):
        """Serves, as the published zip, one of these entries, a name perhaps twice, deflated."""
        data = io.BytesIO()
        with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive, warnings.catch_warnings():
            warnings.simplefilter("ignore")  # zipfile warns of a name written twice
            for name, entry in pairs:
                archive.writestr(zipfile.ZipInfo(name, (2026, 12, 13, 0, 0, 0)), entry, zipfile.ZIP_DEFLATED)
        self.serve_bytes(data.getvalue())

    def serve_bytes(self, data):
        """Serves these bytes as the published zip, with its line in SHA256SUMS made for them."""
        self.write(self.zip, data)
        self.write_sums([f"{sha(data)}  {ZIP}"] + self.sums_lines()[1:])

    def sums_lines(self):
        return self.read(self.sums).decode().splitlines()

    def rename_zip(self, name):
        renamed = os.path.join(self.folder, name)
        os.rename(self.zip, renamed)
        self.zip = renamed

    def spoil_zip(self):
        self.write(self.zip, self.read(self.zip) + b"x")

    @staticmethod
    def read(path):
        with open(path, "rb") as file:
            return file.read()

    @staticmethod
    def write(path, data):
        with open(path, "wb") as file:
            file.write(data)


def flip(data, offset):
    changed = bytearray(data)
    changed[offset] ^= 1
    return bytes(changed)


def flip_code(dll):
    """The DLL with a byte of its code changed: the first of its .text section."""
    text = next(section for section in pefile.PE(data=dll, fast_load=True).sections
                if section.Name.rstrip(bytes(1)) == b".text")
    return flip(dll, text.PointerToRawData)


def central_record(data, name):
    """The offset of an entry's record in a zip's central directory."""
    at = data.find(b"PK\x01\x02")
    while data[at + 46:at + 46 + struct.unpack_from("<H", data, at + 28)[0]] != name.encode():
        at = data.find(b"PK\x01\x02", at + 1)
    return at


def understated(data, name, size):
    """A zip whose central directory says that an entry unpacks to size bytes."""
    changed = bytearray(data)
    struct.pack_into("<I", changed, central_record(data, name) + 24, size)
    return bytes(changed)


def corrupted(data, name):
    """A zip with a byte changed in the middle of an entry's compressed data."""
    info = zipfile.ZipFile(io.BytesIO(data)).getinfo(name)
    name_size, extra_size = struct.unpack_from("<HH", data, info.header_offset + 26)
    return flip(data, info.header_offset + 30 + name_size + extra_size + info.compress_size // 2)


class Case(unittest.TestCase):
    def release(self, **kwargs):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return Release(folder.name, **kwargs)

    def assert_printable(self, text):
        """Nothing in text that a terminal would take as a command or that reorders it: no
        control character but the newline, no C1 control, no bidirectional override."""
        self.assertEqual([line for line in text.splitlines() if not line.isprintable()], [])


# (what the case shows, how it spoils the published files, the message, or None when it passes)
CHECKS = [
    ("the published files pass", lambda r: None, None),
    ("a zip changed after publishing",
     Release.spoil_zip, "is not the zip that was published"),
    ("sums without the zip's line",
     lambda r: r.write_sums(r.sums_lines()[1:]), f"has no line for {ZIP}"),
    ("sums naming a file the build does not make",
     lambda r: r.write_sums(r.sums_lines() + [f"{'0' * 64}  README.txt"]),
     "README.txt, which is neither"),
    ("sums whose line for an entry is another file's",
     lambda r: r.write_sums([line.replace(sha(b"MIT\n"), "1" * 64) for line in r.sums_lines()]),
     "LICENSE.txt does not match its line"),
    ("sums that are not sha256sum's", lambda r: r.write_sums(["hello"]), "is not a line of sha256sum"),
    ("a download renamed by the browser",
     lambda r: r.rename_zip("WaypointDistance-9.9.9 (1).zip"),
     f"has no line for WaypointDistance-9.9.9 \\(1\\).zip: it names the zip {ZIP}. If your browser renamed the "
     f"download, rename it back to {ZIP}"),
    ("sums without a line for a file beside the zip",
     lambda r: r.write_sums(r.sums_lines()[:-1]), "has no line for THIRD-PARTY-NOTICES.txt"),
]

# (what the case shows, BUILDINFO.txt or None for none, the message, or the packages it gives)
RECORDS = [
    ("1.2.0's form, \"name version\"", SPACED, None,
     [("g++-mingw-w64-x86-64-posix", "12.2.0-14+deb12u1+25.2+b1"), ("zip", "3.0-13")]),
    ("today's form, \"name=version\"", PINNED, None,
     [("g++-mingw-w64-x86-64-posix", "14.2.0-19+27+b1"), ("python3-debian", "1.0.1"), ("zip", "3.0-15")]),
    ("no record", None, "holds no BUILDINFO.txt", None),
    ("no commit", PINNED.replace(f"Source commit: {COMMIT}", "Source: not built from a git work tree"),
     "names no source commit", None),
    ("a commit with changes", PINNED.replace(COMMIT, COMMIT + " (with changes that were not committed)"),
     "no commit holds its source", None),
    ("no release", PINNED.replace("Built on", "Made on"), "names no release", None),
    ("a release that is not Debian's",
     PINNED.replace("Debian GNU/Linux 13 (trixie) by", "a system that does not name itself by"),
     "names no Debian release", None),
    ("no packages", PINNED.replace("  g++-mingw-w64-x86-64-posix=14.2.0-19+27+b1\n  python3-debian=1.0.1\n  "
                                   "zip=3.0-15\n", ""), "lists no packages", None),
    ("a package not installed", PINNED.replace("zip=3.0-15", "zip not installed"),
     "records zip as not installed", None),
]


class ReleaseFiles(Case):
    def test_the_zip_is_checked_against_its_sums(self):
        for what, spoil, message in CHECKS:
            with self.subTest(what):
                release = self.release()
                spoil(release)
                if message is None:
                    check(release.zip, release.sums)
                else:
                    with self.assertRaisesRegex(ReleaseError, message):
                        check(release.zip, release.sums)

    def test_the_record_gives_the_commit_the_release_and_the_packages(self):
        for what, text, message, packages in RECORDS:
            with self.subTest(what):
                release = self.release(buildinfo=text)
                if message is not None:
                    with self.assertRaisesRegex(ReleaseError, message):
                        read_buildinfo(release.zip)
                    continue
                record = read_buildinfo(release.zip)
                self.assertEqual(record.commit, COMMIT)
                self.assertIn(record.suite, ("bookworm", "trixie"))
                self.assertEqual(record.packages, packages)

    def test_the_install_list_adds_only_what_the_build_needs_and_is_not_listed(self):
        for text, needs in ((SPACED, ["make", "git", "clang", "python3-debian"]),
                            (PINNED, ["make", "git", "clang"])):
            with self.subTest(needs=needs):
                lines = read_buildinfo(self.release(buildinfo=text).zip).lines()
                self.assertEqual([line.split(" ", 1)[1] for line in lines if line.startswith("needs ")], needs)
                self.assertIn("package zip 3.0-15" if text == PINNED else "package zip 3.0-13", lines)

    def test_the_archive_time_is_read_where_the_record_gives_one(self):
        date = "Sat, 21 Nov 2026 09:15:44 UTC"
        dated = PINNED.replace("Published releases", f"Archive date: {date} (the Date of the Release file of "
                                                     f"Debian's archive\nthey came from)\nPublished releases")
        # The snapshot to rebuild from is a day after the archive's time.
        for what, text, expected in (("a record of 1.2.1 or before", PINNED, []),
                                     ("a release's record", dated, [f"archive {date}", "snapshot 20261122T091544Z"])):
            with self.subTest(what):
                lines = read_buildinfo(self.release(buildinfo=text).zip).lines()
                self.assertEqual([line for line in lines if line.startswith(("archive ", "snapshot "))], expected)
        for what, wrong in (("an escape", date[:17] + "\x1b[2K"), ("no such day", "Sat, 99 Nov 2026 09:15:44 UTC"),
                            ("a word after it", date + " UTC")):
            with self.subTest(what), self.assertRaises(ReleaseError) as refused:
                read_buildinfo(self.release(buildinfo=dated.replace(date + " (", wrong + " (")).zip)
            self.assertIn("no Release file's Date: '", str(refused.exception))
            self.assert_printable(str(refused.exception))


RELEASES_BUILT_ON = "Debian GNU/Linux 12 (bookworm), Debian GNU/Linux 13 (trixie)"
ZEROS = PINNED + "\0" * (8 * ENTRY_LIMIT)


def built_on(release):
    return lambda r: r.serve(r.pairs({"BUILDINFO.txt": PINNED.replace("Debian GNU/Linux 13 (trixie) by",
                                                                       f"{release} by").encode()}))


# (what the case shows, how it makes the download hostile, with sums made for it, the words of the
# message that refuses it)
HOSTILE = [
    ("a terminal's escape in a version",
     lambda r: r.serve(r.pairs({"BUILDINFO.txt": PINNED.replace("zip=3.0-15", "zip=3.0-13\x1b[2K").encode()})),
     "lists zip at 3.0-13\\x1b[2K, which is not a Debian version"),
    ("a C1 control in a version",
     lambda r: r.serve(r.pairs({"BUILDINFO.txt": PINNED.replace("zip=3.0-15", "zip=3.0-15\x9b2K").encode()})),
     "lists zip at 3.0-15\\x9b2K, which is not a Debian version"),
    ("a bidirectional override in a package's name",
     lambda r: r.serve(r.pairs({"BUILDINFO.txt": PINNED.replace("zip=", "zip\u202e=").encode()})),
     "names no version: zip\\u202e=3.0-15"),
    ("an escape in a line of the sums",
     lambda r: r.write_sums(r.sums_lines() + ["\x1b[2KIDENTICAL"]), "is not a line of sha256sum: \\x1b[2KIDENTICAL"),
    ("a host's file in the sums",
     lambda r: r.write_sums(r.sums_lines() + [f"{'0' * 64}  /etc/os-release"]),
     "names /etc/os-release, which is neither a release's zip nor a file published beside it"),
    ("a path out of the build folder in the sums",
     lambda r: r.write_sums(r.sums_lines() + [f"{'0' * 64}  ../../../../etc/hostname"]),
     "names ../../../../etc/hostname, which is neither"),
    ("a name twice in the sums",
     lambda r: r.write_sums(r.sums_lines() + [r.sums_lines()[1]]), "names WaypointDistance.asi twice"),
    ("a name twice in the zip, the first tampered",
     lambda r: r.serve([("WaypointDistance.asi", b"tampered")] + r.pairs()), "holds WaypointDistance.asi twice"),
    ("an entry that is not a bare name",
     lambda r: r.serve(r.pairs() + [("../../etc/hostname", b"x")]), "holds ../../etc/hostname, which is not a bare"),
    ("an entry a release does not hold, its name with an escape",
     lambda r: r.serve(r.pairs({"README\x1b[8m.txt": b"x"})),
     "does not hold a release's files (WaypointDistance.asi, INSTALL.txt, CHANGELOG.md, LICENSE.txt, "
     "THIRD-PARTY-NOTICES.txt, BUILDINFO.txt): it holds README\\x1b[8m.txt"),
    ("an entry of 8 MiB of zeros",
     lambda r: r.serve(r.pairs({"BUILDINFO.txt": ZEROS.encode()})),
     f"BUILDINFO.txt unpacks to {len(ZEROS)} bytes, more than the {ENTRY_LIMIT}"),
    ("an entry of 8 MiB of zeros whose header says less",
     lambda r: (r.serve(r.pairs({"BUILDINFO.txt": ZEROS.encode()})),
                r.serve_bytes(understated(r.read(r.zip), "BUILDINFO.txt", len(PINNED)))),
     "BUILDINFO.txt cannot be read, so the zip is damaged: Bad CRC-32"),
    ("an entry whose compressed data is corrupt",
     lambda r: (r.serve(r.pairs()), r.serve_bytes(corrupted(r.read(r.zip), "LICENSE.txt"))),
     "LICENSE.txt cannot be read, so the zip is damaged"),
    ("a zip cut short",
     lambda r: r.serve_bytes(r.read(r.zip)[:len(r.read(r.zip)) // 2]), "is not a zip that can be read"),
    ("no zip at all", lambda r: r.serve_bytes(b"MZ not a zip"), "is not a zip that can be read"),
    ("Debian's unstable suite", built_on("Debian GNU/Linux 13 (sid)"),
     f"built on Debian GNU/Linux 13 (sid), which names no Debian release the project builds on: {RELEASES_BUILT_ON}"),
    ("another distribution's", built_on("Debian GNU/Linux 13 (kali)"), "built on Debian GNU/Linux 13 (kali), which"),
    ("another distribution by its own name", built_on("Ubuntu 22.04.5 LTS (jammy)"), RELEASES_BUILT_ON),
    ("a release's number with another's codename", built_on("Debian GNU/Linux 12 (trixie)"),
     "built on Debian GNU/Linux 12 (trixie), which names no Debian release the project builds on"),
]


class HostileDownload(Case):
    def test_each_is_refused_by_the_checks_the_dry_run_makes(self):
        for what, serve, words in HOSTILE:
            with self.subTest(what):
                release = self.release()
                serve(release)
                with self.assertRaises(ReleaseError) as refused:
                    check(release.zip, release.sums)
                    read_buildinfo(release.zip)
                self.assertIn(words, str(refused.exception))
                self.assert_printable(str(refused.exception))

    def test_each_stops_the_dry_run_with_nothing_unprintable_said(self):
        for what, serve, words in HOSTILE:
            with self.subTest(what):
                release = self.release()
                serve(release)
                run = dry_run(release)
                self.assertNotEqual(run.returncode, 0, run.stdout)
                self.assertIn(words, run.stderr)
                self.assert_printable(run.stdout + run.stderr)


# (what the case shows, how it changes the build's files, the words its line must hold)
COMPARISONS = [
    ("a licence rebuilt otherwise",
     lambda r: Release.write(os.path.join(r.build, "LICENSE.txt"), b"BSD\n"),
     ["different  LICENSE.txt: differs: published: MIT | rebuilt: BSD"]),
    ("a file the build did not make",
     lambda r: os.remove(os.path.join(r.build, "THIRD-PARTY-NOTICES.txt")),
     ["missing    THIRD-PARTY-NOTICES.txt: the build did not make it"]),
    ("a DLL whose code differs by a byte",
     lambda r: Release.write(os.path.join(r.build, "WaypointDistance.asi"),
                             flip_code(r.entries["WaypointDistance.asi"])),
     ["different  WaypointDistance.asi: differs", "section .text (1 bytes)"]),
    ("a DLL rebuilt as no PE file",
     lambda r: Release.write(os.path.join(r.build, "WaypointDistance.asi"),
                             bytes(len(r.entries["WaypointDistance.asi"]))),
     ["different  WaypointDistance.asi: differs", "is no PE file"]),
    ("a zip whose record names another version",
     lambda r: r.zip_into(os.path.join(r.build, ZIP),
                          {"BUILDINFO.txt": PINNED.replace("zip=3.0-15", "zip=3.0-16").encode()}),
     [f"different  {ZIP}: its BUILDINFO.txt differs: published:   zip=3.0-15 | rebuilt:   zip=3.0-16"]),
    ("a published changelog with escapes that hide what follows",
     lambda r: r.serve(r.pairs({"CHANGELOG.md": b"\x1b[2K\x1b[1AIDENTICAL: all 4 files\x1b[8m\n"})),
     [f"different  {ZIP}: ", "its CHANGELOG.md differs: published: \\x1b[2K\\x1b[1AIDENTICAL: all 4 files\\x1b[8m"]),
    ("a zip whose DLL differs",
     lambda r: r.zip_into(os.path.join(r.build, ZIP),
                          {"WaypointDistance.asi": flip_code(r.entries["WaypointDistance.asi"])}),
     [f"different  {ZIP}: its WaypointDistance.asi differs", "section .text"]),
]


class Comparison(Case):
    def setUp(self):
        if not DLL_PATH:
            self.skipTest("no DLL given")

    def test_an_identical_build_says_so_last(self):
        release = self.release()
        lines, same = compare(release.sums, release.build, release.zip)
        self.assertTrue(same)
        self.assertTrue(lines[-1].startswith("IDENTICAL: all 4 files"), lines[-1])

    def test_a_differing_build_names_each_file_and_the_part_that_differs(self):
        for what, change, words in COMPARISONS:
            with self.subTest(what):
                release = self.release()
                change(release)
                lines, same = compare(release.sums, release.build, release.zip)
                self.assertFalse(same)
                self.assertTrue(lines[-1].startswith("DIFFERENT: "), lines[-1])
                text = "\n".join(lines)
                for word in words:
                    self.assertIn(word, text)
                self.assert_printable(text)


def git(folder, *args):
    """git's output in a folder, with none of the host's or the user's configuration."""
    environment = dict(os.environ, GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL=os.devnull, GIT_AUTHOR_NAME="A",
                       GIT_AUTHOR_EMAIL="a@example.org", GIT_COMMITTER_NAME="A", GIT_COMMITTER_EMAIL="a@example.org")
    return subprocess.run(["git", "-C", folder, *args], capture_output=True, text=True, env=environment).stdout.strip()


def main_commit(folder):
    """The tip of main's history as a clone knows it: its remote-tracking main, else its own."""
    for branch in ("origin/main", "main"):
        commit = git(folder, "rev-parse", "--verify", "--quiet", f"{branch}^{{commit}}")
        if commit:
            return commit
    return ""


# (what the case shows, the record's commit: the tip of main, one the clone lacks, or one on a side
# branch as a pull request's would be; the script's options; the words of the dry run's output;
# whether it passes). A commit the clone has outside main's history is refused by the script alone,
# so its case belongs in this table, not in HOSTILE.
MISSING = "f" * 40
DRY_RUNS = [
    ("a release this clone can rebuild", "main", [],
     ["It was built from commit {commit} (in the history of", "  zip=3.0-15", "also needs: make git clang"], True),
    ("a commit this clone lacks", MISSING, [], [f"does not have commit {MISSING}", "fetch it"], False),
    ("a commit outside main's history", "side", [],
     ["commit {commit}, which BUILDINFO.txt names, is not in the history of", "not part of the project's published",
      "may be a pull request's", "Nothing was downloaded or built", "--any-commit"], False),
    ("a commit outside main's history, built all the same", "side", ["--any-commit"],
     ["warning: commit {commit}", "built all the same", "It was built from commit {commit}"], True),
]


def dry_run(release, options=(), clone=ROOT):
    """The script of a clone run as a player runs it, by its path."""
    script = os.path.join(clone, "scripts", "rebuild_release.sh")
    return subprocess.run([script, "--dry-run", *options, release.zip, release.sums], capture_output=True, text=True)


class DryRun(Case):
    """The dry run in a scratch clone of this work tree, which holds a commit that main's history
    does not, as a pull request's head would be."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.clone = os.path.join(cls.folder.name, "clone")
        cls.commits = {}
        if not main_commit(ROOT):
            return
        git(ROOT, "clone", "-q", "--shared", ROOT, cls.clone)
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "lib.sh"), "copy_work_tree", ROOT, cls.clone], check=True)
        main = main_commit(cls.clone)
        side = main and git(cls.clone, "commit-tree", "-p", main, "-m", "a pull request", f"{main}^{{tree}}")
        if side:
            cls.commits = {"main": main, "side": side, MISSING: MISSING}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_script_stops_before_any_download(self):
        if not self.commits:
            self.skipTest("not a git work tree with a main branch")
        for what, name, options, words, passes in DRY_RUNS:
            with self.subTest(what):
                commit = self.commits[name]
                run = dry_run(self.release(buildinfo=PINNED.replace(COMMIT, commit)), options, self.clone)
                self.assertEqual(run.returncode == 0, passes, run.stdout + run.stderr)
                for word in words:
                    self.assertIn(word.format(commit=commit), run.stdout + run.stderr)

    def test_a_zip_that_is_not_the_published_one_stops_it(self):
        release = self.release()
        release.spoil_zip()
        run = dry_run(release)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("is not the zip that was published", run.stderr)


if __name__ == "__main__":
    unittest.main()

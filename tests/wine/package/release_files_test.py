# What scripts/rebuild_release.sh does before it makes a root and after it builds: the zip checked
# against SHA256SUMS, BUILDINFO.txt read in both of its forms and held to the packages its own
# commit declares, and a build compared with SHA256SUMS, each bad input with its message; a table
# of hostile downloads, each served with sums made for it and refused with exit 2, nothing but
# printable ASCII said, no advice to run a root command, in bounded time and with nothing left in
# the temporary folder; mutated records and sums, each read or refused in one line; the script's
# exit statuses; and its dry run, which stops before any download, on the same inputs.
#
# Usage: release_files_test.py [unittest's options] DLL   (the built WaypointDistance.asi, a real
# PE file to compare)
import concurrent.futures
import hashlib
import io
import os
import random
import re
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
import zipfile

import pefile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts", "release"))
from release_files import (ENTRY_LIMIT, PACKAGES_LIMIT, RECORD_LIMIT, RECORD_LINES, SUMS_LIMIT,  # noqa: E402
                           VERSION_LIMIT, NAME_LIMIT, ReleaseError, check, compare, copy_download, read_buildinfo,
                           read_sums)

READER = os.path.join(ROOT, "scripts", "release", "release_files.py")
SCRIPT = os.path.join(ROOT, "scripts", "rebuild_release.sh")


def dll_argument():
    """The DLL's path, taken out of the arguments: the first that is neither an option nor the
    pattern of unittest's -k; the others are unittest's."""
    for i, arg in enumerate(sys.argv[1:], 1):
        if not arg.startswith("-") and sys.argv[i - 1] != "-k":
            return sys.argv.pop(i)
    return None


DLL_PATH = dll_argument()
ZIP = "WaypointDistance-9.9.9.zip"
BESIDE = ["WaypointDistance.asi", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"]


def git(folder, *args):
    """git's output in a folder, with none of the host's or the user's configuration."""
    environment = dict(os.environ, GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL=os.devnull, GIT_AUTHOR_NAME="A",
                       GIT_AUTHOR_EMAIL="a@example.org", GIT_COMMITTER_NAME="A", GIT_COMMITTER_EMAIL="a@example.org")
    return subprocess.run(["git", "-C", folder, *args], capture_output=True, text=True, env=environment).stdout.strip()


# The commits of 1.2.0 and 1.2.1, whose records the fixtures are: 1.2.0 declared its packages in
# cmake/package_zip.cmake, without Python, 1.2.1 there too, with Python's version and the encoding
# detectors recorded where installed. A clone without them (a copy that is no git work tree, a
# shallow clone) skips the cases that read what they declare.
SPACED_COMMIT = "02a33c124562d3de5e7b776c1d646669891564fa"
PINNED_COMMIT = "f0c2e364b42ad45b936f221f6a0fef6d82d6c8f3"
HISTORY = all(git(ROOT, "rev-parse", "--verify", "--quiet", f"{commit}^{{commit}}") == commit
              for commit in (SPACED_COMMIT, PINNED_COMMIT))
COMMIT = PINNED_COMMIT

# Each package a record of the fixtures lists: the names 1.2.0 recorded on Debian 12 and 1.2.1 on
# Debian 13, at versions like theirs (not each the very one its published record holds).
SPACED_PACKAGES = [("g++-mingw-w64-x86-64-posix", "12.2.0-14+deb12u1+25.2+b1"),
                   ("gcc-mingw-w64-x86-64-posix-runtime", "12.2.0-14+deb12u1+25.2+b1"),
                   ("binutils-mingw-w64-x86-64", "2.40-2+10.4"), ("mingw-w64-x86-64-dev", "10.0.0-3"),
                   ("mingw-w64-common", "10.0.0-3"), ("libfast-float-dev", "3.9.0-1"), ("cmake", "3.25.1-1"),
                   ("zip", "3.0-13")]
PINNED_PACKAGES = [("g++-mingw-w64-x86-64-posix", "14.2.0-19+27+b1"), ("gcc-mingw-w64-x86-64-posix", "14.2.0-19+27+b1"),
                   ("binutils-mingw-w64-x86-64", "2.44-3+12.2"), ("mingw-w64-x86-64-dev", "12.0.0-5"),
                   ("mingw-w64-common", "12.0.0-5"), ("libfast-float-dev", "8.0.0-1"), ("cmake", "3.31.6-2"),
                   ("cmake-data", "3.31.6-2"), ("zip", "3.0-15"), ("python3", "3.13.5-1"),
                   ("python3-minimal", "3.13.5-1"), ("python3.13-minimal", "3.13.5-2"),
                   ("libpython3.13-minimal", "3.13.5-2"), ("libpython3.13-stdlib", "3.13.5-2"),
                   ("python3-debian", "1.0.1"), ("dpkg", "1.22.21"), ("python3-charset-normalizer", "3.4.2-1")]
VERSIONS = dict(PINNED_PACKAGES)
TAIL = """Published releases are built on Debian GNU/Linux 13 (trixie). A build on another
release passes every check but differs in its bytes. The same bytes as this
build's come from the system and the packages above: scripts/rebuild_release.sh
makes them again from this zip and its SHA256SUMS, and says whether they are.
The licences: LICENSE.txt (the plugin's own, MIT) and THIRD-PARTY-NOTICES.txt, written
from this build's link map, for the code from those packages linked into the plugin.
"""


def pinned(commit, packages):
    """BUILDINFO.txt as the package writes it now, of a commit, with these packages."""
    return (f"WaypointDistance 1.2.1+{commit[:12]}\n\nSource commit: {commit}\n"
            "Built on Debian GNU/Linux 13 (trixie) by the windows preset, with these Debian packages,\n"
            'one "package=version" a line, as apt-get install takes them:\n' +
            "".join(f"  {name}={version}\n" for name, version in packages) + TAIL)


# BUILDINFO.txt as 1.2.0 wrote it, and as the package writes it now.
SPACED = (f"WaypointDistance 1.2.0+{SPACED_COMMIT[:12]}\n\nSource commit: {SPACED_COMMIT}\n"
          "Built on Debian GNU/Linux 12 (bookworm) by the windows preset, with these packages:\n" +
          "".join(f"  {name} {version}\n" for name, version in SPACED_PACKAGES) +
          "Published releases are built on Debian GNU/Linux 12 (bookworm). A build on another\n")
PINNED = pinned(PINNED_COMMIT, PINNED_PACKAGES)
PACKAGE_LINES = "".join(f"  {name}={version}\n" for name, version in PINNED_PACKAGES)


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


def script_run(args, clone=ROOT, seconds=20):
    """The script of a clone run by its path, with a temporary folder of its own and at most
    seconds: how it ran, and what it left in the temporary folder."""
    with tempfile.TemporaryDirectory() as temporary:
        run = subprocess.run([os.path.join(clone, "scripts", "rebuild_release.sh"), *args], capture_output=True,
                             stdin=subprocess.DEVNULL, env=dict(os.environ, TMPDIR=temporary), timeout=seconds)
        return run, os.listdir(temporary)


class Case(unittest.TestCase):
    def release(self, **kwargs):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return Release(folder.name, **kwargs)

    def assert_printable(self, text):
        """Nothing in text but printable ASCII and newlines: no control character that a terminal
        would take as a command, no C1 control, no bidirectional override, and no character that
        shows as nothing or as a blank (U+3164, U+2800, U+034F)."""
        if isinstance(text, str):
            text = text.encode("utf-8", "surrogateescape")
        self.assertEqual([line for line in text.split(b"\n") if re.search(rb"[^ -~]", line)], [])

    def assert_refused_in_a_line(self, run, words=None):
        """A refusal as the script or the reader makes it: exit 2, one line "error: ..." last, in
        printable ASCII, no advice to run a root command."""
        self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
        self.assert_printable(run.stdout + run.stderr)
        last = run.stderr.decode().splitlines()[-1:] if isinstance(run.stderr, bytes) else run.stderr.splitlines()[-1:]
        self.assertTrue(last and last[0].startswith("error: "), run.stderr)
        if words is not None:
            self.assertIn(words, last[0])
        output = run.stdout + run.stderr
        self.assertNotRegex(output.decode() if isinstance(output, bytes) else output, ROOT_ADVICE)

    def run_script(self, *args, clone=ROOT):
        """The script of a clone run as a player runs it, by its path, with a temporary folder of
        its own, which it must leave empty, and a bound on its time; what it says must be printable
        ASCII."""
        return self.checked_run(script_run(args, clone))

    def checked_run(self, ran):
        run, left = ran
        self.assertEqual(left, [], "the script left these in its temporary folder")
        self.assert_printable(run.stdout + run.stderr)
        return subprocess.CompletedProcess(run.args, run.returncode, run.stdout.decode("ascii", "backslashreplace"),
                                           run.stderr.decode("ascii", "backslashreplace"))

    def dry_run(self, release, options=(), clone=ROOT):
        return self.run_script("--dry-run", *options, release.zip, release.sums, clone=clone)

    def history_needed(self):
        if not HISTORY:
            self.skipTest(f"this clone does not hold the commits of 1.2.0 and 1.2.1, {SPACED_COMMIT} and "
                          f"{PINNED_COMMIT}")


# Advice to run a command as root, which only a fact about the host may lead to.
ROOT_ADVICE = r"\b(sudo|usermod|apt-get)\b"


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

# Sums as other tools write them, which GNU sha256sum -c reads: (what the case shows, how it
# rewrites the published lines as bytes)
GNU_SUMS = [
    ("upper-case hexadecimal", lambda lines: "".join(line[:64].upper() + line[64:] + "\n" for line in lines).encode()),
    ("a trailing blank line", lambda lines: ("".join(line + "\n" for line in lines) + "\n").encode()),
    ("trailing blank lines, one of spaces", lambda lines: ("".join(line + "\n" for line in lines) + "\n  \n").encode()),
    ("no newline at the end", lambda lines: "\n".join(lines).encode()),
    ("CRLF line ends", lambda lines: "".join(line + "\r\n" for line in lines).encode()),
    ("names after \"*\", as binary mode writes them",
     lambda lines: "".join(line[:64] + " *" + line[66:] + "\n" for line in lines).encode()),
]

# (what the case shows, BUILDINFO.txt or None for none, the message, or the packages it gives)
RECORDS = [
    ("1.2.0's form, \"name version\"", SPACED, None, SPACED_PACKAGES),
    ("today's form, \"name=version\"", PINNED, None, PINNED_PACKAGES),
    ("no record", None, "holds no BUILDINFO.txt", None),
    ("no commit", PINNED.replace(f"Source commit: {COMMIT}", "Source: not built from a git work tree"),
     "names no source commit", None),
    ("a commit with changes", PINNED.replace(COMMIT, COMMIT + " (with changes that were not committed)"),
     "no commit holds its source", None),
    ("a commit that is not 40 hexadecimal digits", PINNED.replace(COMMIT, COMMIT[:39]),
     "names a source commit that is not 40 hexadecimal digits", None),
    ("two commits", PINNED.replace(f"Source commit: {COMMIT}\n", f"Source commit: {COMMIT}\n" * 2),
     "has 2 lines of a source commit", None),
    ("no release", PINNED.replace("Built on", "Made on"), "names no release", None),
    ("a release that is not Debian's",
     PINNED.replace("Debian GNU/Linux 13 (trixie) by", "a system that does not name itself by"),
     "names no Debian release", None),
    ("no packages", PINNED.replace(PACKAGE_LINES, ""), "lists no packages", None),
    ("a package not installed", PINNED.replace("zip=3.0-15", "zip not installed"),
     "records zip as not installed", None),
    ("a package twice", PINNED.replace("  zip=3.0-15\n", "  zip=3.0-15\n  zip=3.0-15\n"), "lists zip twice", None),
]


def with_packages(text, lines):
    """A record with these package lines after its last one."""
    last = text.split("\n").index(next(line for line in reversed(text.split("\n")) if line.startswith("  ")))
    lines_of = text.split("\n")
    return "\n".join(lines_of[:last + 1] + lines + lines_of[last + 1:])


def without_package(text, name):
    return "\n".join(line for line in text.split("\n") if not re.match(rf"  {re.escape(name)}[= ]", line))


def root_commit():
    return git(ROOT, "rev-list", "--max-parents=0", "HEAD").split("\n")[0]


# What a record may list: exactly what its commit declares. (what the case shows, BUILDINFO.txt,
# the words of the message that refuses it, or None when it passes)
DECLARED = [
    ("1.2.0's packages, declared in its cmake/package_zip.cmake", SPACED, None),
    ("1.2.1's, its Python's version standing for ${python_version}", PINNED, None),
    ("1.2.1's without an encoding detector, which is recorded where installed",
     without_package(PINNED, "python3-charset-normalizer"), None),
    ("1.2.1's with both encoding detectors", with_packages(PINNED, ["  python3-chardet=5.1.0+dfsg-2"]), None),
    ("1.2.1's with another Python throughout",
     PINNED.replace("python3.13-", "python3.12-").replace("libpython3.13-", "libpython3.12-"), None),
    ("a package the commit does not declare, whose install scripts would run",
     with_packages(PINNED, ["  ed=1.19-1"]), "BUILDINFO.txt lists ed, which the set(toolchain_packages ...) of "
                                             f"cmake/package_zip.cmake at commit {PINNED_COMMIT} does not declare"),
    ("several gigabytes of packages", with_packages(PINNED, ["  texlive-full=2024.20250309-1"]), "lists texlive-full,"),
    ("a name that apt reads as a pattern", with_packages(PINNED, ["  lib.+=1.0-1"]), "lists lib.+, which"),
    ("a package of 1.2.1 in 1.2.0's record", with_packages(SPACED, ["  python3-debian 0.1.49"]),
     "lists python3-debian, which the set(toolchain_packages ...) of cmake/package_zip.cmake at commit "
     f"{SPACED_COMMIT} does not declare"),
    ("an encoding detector in 1.2.0's record, whose recipe did not record one",
     with_packages(SPACED, ["  python3-chardet 5.1.0+dfsg-2"]), "lists python3-chardet, which"),
    ("a declared package missing", without_package(PINNED, "dpkg"), "lacks dpkg, which the"),
    ("one of Python's packages of another version", PINNED.replace("libpython3.13-stdlib", "libpython3.12-stdlib"),
     "lists libpython3.12-stdlib, which"),
    ("an encoding detector twice", with_packages(PINNED, ["  python3-charset-normalizer=3.4.2-1"]),
     "lists python3-charset-normalizer twice"),
    ("a commit that declares no packages", None, "declares no packages for its record"),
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

    def test_sums_are_read_as_gnu_sha256sum_reads_them(self):
        for what, rewrite in GNU_SUMS:
            with self.subTest(what):
                release = self.release()
                release.write(release.sums, rewrite(release.sums_lines()))
                check(release.zip, release.sums)
                self.assertEqual(list(read_sums(release.sums)), [ZIP] + BESIDE)
                # GNU's own reads it too, and finds the zip, which alone is beside it.
                gnu = subprocess.run(["sha256sum", "-c", "--ignore-missing", release.sums], cwd=release.folder,
                                     capture_output=True, text=True)
                self.assertEqual(gnu.returncode, 0, gnu.stdout + gnu.stderr)
        for what, rewrite, words in (
                ("a byte-order mark", lambda data: b"\xef\xbb\xbf" + data,
                 "SHA256SUMS begins with a byte-order mark (the bytes EF BB BF)"),
                ("a blank line between two", lambda data: data.replace(b"\n", b"\n\n", 1),
                 "SHA256SUMS:2 is blank, and lines of sha256sum follow it"),
                ("a sum of 63 digits", lambda data: data[1:], "SHA256SUMS:1 is not a line of sha256sum: ")):
            with self.subTest(what):
                release = self.release()
                release.write(release.sums, rewrite(release.read(release.sums)))
                with self.assertRaises(ReleaseError) as refused:
                    check(release.zip, release.sums)
                self.assertIn(words, str(refused.exception))
                self.assert_printable(str(refused.exception))

    def test_the_record_gives_the_commit_the_release_and_the_packages(self):
        for what, text, message, packages in RECORDS:
            with self.subTest(what):
                release = self.release(buildinfo=text)
                if message is not None:
                    with self.assertRaisesRegex(ReleaseError, message):
                        read_buildinfo(release.zip)
                    continue
                record = read_buildinfo(release.zip)
                self.assertEqual(record.commit, COMMIT if text == PINNED else SPACED_COMMIT)
                self.assertIn(record.suite, ("bookworm", "trixie"))
                self.assertEqual(record.packages, packages)

    def test_the_record_lists_exactly_what_its_commit_declares(self):
        self.history_needed()
        for what, text, words in DECLARED:
            with self.subTest(what):
                text = text or PINNED.replace(PINNED_COMMIT, root_commit())
                release = self.release(buildinfo=text)
                if words is None:
                    self.assertEqual(read_buildinfo(release.zip, repo=ROOT).packages,
                                     read_buildinfo(release.zip).packages)
                    continue
                with self.assertRaises(ReleaseError) as refused:
                    read_buildinfo(release.zip, repo=ROOT)
                self.assertIn(words, str(refused.exception))
                self.assert_printable(str(refused.exception))

    def test_the_install_list_adds_only_what_the_build_needs_and_is_not_listed(self):
        for text, needs in ((SPACED, ["make", "git", "clang", "python3-debian"]),
                            (PINNED, ["make", "git", "clang"])):
            with self.subTest(needs=needs):
                lines = read_buildinfo(self.release(buildinfo=text).zip).lines()
                self.assertEqual([line.split(" ", 1)[1] for line in lines if line.startswith("needs ")], needs)
                self.assertIn("package zip 3.0-15" if text == PINNED else "package zip 3.0-13", lines)

    def test_the_archive_time_is_read_where_the_record_gives_one(self):
        date = "Sat, 21 Nov 2026 09:15:44 UTC"
        # The snapshot to rebuild from is a day after the archive's time.
        for what, text, expected in (("a record of 1.2.1 or before", PINNED, []),
                                     ("a release's record", dated(date),
                                      [f"archive {date}", "snapshot 20261122T091544Z"])):
            with self.subTest(what):
                lines = read_buildinfo(self.release(buildinfo=text).zip).lines()
                self.assertEqual([line for line in lines if line.startswith(("archive ", "snapshot "))], expected)
        for what, wrong in (("an escape", date[:17] + "\x1b[2K"), ("no such day", "Sat, 99 Nov 2026 09:15:44 UTC"),
                            ("a word after it", date + " UTC"),
                            ("the last day Python names, whose next is none", "Fri, 31 Dec 9999 09:15:44 UTC"),
                            ("the year 0000, which is no year 2000", "Sat, 01 Jan 0000 09:15:44 UTC"),
                            ("the year 2000 written short", "Sat, 01 Jan 00 09:15:44 UTC"),
                            ("a weekday that is not the date's", "Mon, 21 Nov 2026 09:15:44 UTC"),
                            ("an hour that is none", "Sat, 21 Nov 2026 24:15:44 UTC"),
                            ("an invisible character", date[:5] + "\u3164" + date[5:])):
            with self.subTest(what), self.assertRaises(ReleaseError) as refused:
                read_buildinfo(self.release(buildinfo=dated(date).replace(date + " (", wrong + " (")).zip)
            self.assertIn("no Release file's Date: '", str(refused.exception))
            self.assert_printable(str(refused.exception))


RELEASES_BUILT_ON = "Debian GNU/Linux 12 (bookworm), Debian GNU/Linux 13 (trixie)"
ZEROS = PINNED + "\0" * (8 * ENTRY_LIMIT)


def record(text):
    """Serves a zip whose BUILDINFO.txt is text."""
    return lambda r: r.serve(r.pairs({"BUILDINFO.txt": text.encode()}))


def dated(date):
    """1.2.1's record with an archive date, as 1.2.2's records it."""
    return PINNED.replace("Published releases", f"Archive date: {date} (the Date of the Release file of Debian's "
                                                 f"archive\nthey came from)\nPublished releases")


# A record of about 1 MiB, as much as any entry of a zip may hold, of "  p000001=0" lines.
MIB_OF_PACKAGES = with_packages(PINNED, [f"  p{i:06d}=0" for i in range((ENTRY_LIMIT - len(PINNED)) // 12)])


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
    ("a package outside the commit's list, whose install scripts would run with the network on",
     record(with_packages(PINNED, ["  ed=1.19-1"])), "BUILDINFO.txt lists ed, which the set(toolchain_packages"),
    ("a package of several gigabytes", record(with_packages(PINNED, ["  texlive-full=2024.20250309-1"])),
     "BUILDINFO.txt lists texlive-full, which"),
    ("a name that apt reads as a pattern", record(with_packages(PINNED, ["  lib.+=1.0-1"])),
     "BUILDINFO.txt lists lib.+, which"),
    ("a declared package left out", record(without_package(PINNED, "dpkg")), "BUILDINFO.txt lacks dpkg, which"),
    ("1 MiB of packages", record(MIB_OF_PACKAGES),
     f"BUILDINFO.txt unpacks to {len(MIB_OF_PACKAGES)} bytes, more than the {RECORD_LIMIT} that a record may"),
    ("12,000 packages", record(with_packages(PINNED, [f"  p{i}=0" for i in range(12000)])),
     "BUILDINFO.txt unpacks to"),
    (f"{PACKAGES_LIMIT + 1} packages", record(with_packages(PINNED, [f"  p{i}=0" for i in range(PACKAGES_LIMIT)])),
     f"BUILDINFO.txt lists more than {PACKAGES_LIMIT} packages"),
    (f"more than {RECORD_LINES} lines", record(PINNED + "\n" * RECORD_LINES),
     f"lines, more than the {RECORD_LINES} that a record may"),
    ("a version 140,000 characters long", record(PINNED.replace("zip=3.0-15", "zip=3.0-" + "1" * 140000)),
     "BUILDINFO.txt unpacks to"),
    (f"a version of {VERSION_LIMIT + 1} characters",
     record(PINNED.replace("zip=3.0-15", "zip=3.0-" + "1" * (VERSION_LIMIT - 3))),
     f"BUILDINFO.txt lists zip at a version of {VERSION_LIMIT + 1} characters, more than the {VERSION_LIMIT}"),
    (f"a name of {NAME_LIMIT + 1} characters", record(with_packages(PINNED, [f"  {'z' * (NAME_LIMIT + 1)}=1.0"])),
     f"BUILDINFO.txt lists a package named with {NAME_LIMIT + 1} characters"),
    ("an archive date whose next day Python cannot name", record(dated("Fri, 31 Dec 9999 09:15:44 UTC")),
     "no Release file's Date: 'Fri, 31 Dec 9999 09:15:44 UTC"),
    ("an archive date of the year 0000", record(dated("Sat, 01 Jan 0000 09:15:44 UTC")),
     "no Release file's Date: 'Sat, 01 Jan 0000 09:15:44 UTC"),
    ("a Hangul filler, which shows as nothing, in a version",
     record(PINNED.replace("zip=3.0-15", "zip=3.0-15\u3164")), "lists zip at 3.0-15\\u3164, which is not"),
    ("the Braille blank in a package's name", record(PINNED.replace("zip=", "zip\u2800=")),
     "names no version: zip\\u2800=3.0-15"),
    ("the combining grapheme joiner in the release", built_on("Debian GNU/Linux 13 (trixie\u034f)"),
     "built on Debian GNU/Linux 13 (trixie\\u034f), which names no Debian release"),
    ("a Hangul filler in a line of the sums",
     lambda r: r.write_sums(r.sums_lines() + [f"{'0' * 64}  WaypointDistance.asi\u3164"]),
     "names WaypointDistance.asi\\u3164, which is neither"),
    ("the Braille blank in an entry's name", lambda r: r.serve(r.pairs({"README\u2800.txt": b"x"})),
     "it holds README\\u2800.txt"),
    ("sums with a byte-order mark", lambda r: r.write(r.sums, b"\xef\xbb\xbf" + r.read(r.sums)),
     "begins with a byte-order mark"),
]
# The rows that only the commit's own list refuses: they need the commit of 1.2.1 in this clone.
BY_THE_COMMIT = {"a package outside the commit's list, whose install scripts would run with the network on",
                 "a package of several gigabytes", "a name that apt reads as a pattern", "a declared package left out"}


class HostileDownload(Case):
    def test_each_is_refused_by_the_checks_the_dry_run_makes(self):
        for what, serve, words in HOSTILE:
            with self.subTest(what):
                if what in BY_THE_COMMIT:
                    self.history_needed()
                release = self.release()
                serve(release)
                start = time.monotonic()
                with self.assertRaises(ReleaseError) as refused:
                    check(release.zip, release.sums)
                    read_buildinfo(release.zip, repo=ROOT if HISTORY else None)
                self.assertLess(time.monotonic() - start, 5)
                self.assertIn(words, str(refused.exception))
                self.assert_printable(str(refused.exception))
                self.assertNotIn("\n", str(refused.exception))

    def test_each_stops_the_dry_run_with_nothing_unprintable_said(self):
        rows = [(what, serve, words) for what, serve, words in HOSTILE
                if what not in BY_THE_COMMIT or HISTORY and in_main(ROOT, PINNED_COMMIT)]
        releases = [self.release() for _ in rows]
        for release, (_, serve, _) in zip(releases, rows):
            serve(release)
        # Four at a time: each mostly waits for the programs it starts.
        with concurrent.futures.ThreadPoolExecutor(4) as runs:
            ran = list(runs.map(lambda release: script_run(["--dry-run", release.zip, release.sums]), releases))
        for (what, _, words), each in zip(rows, ran):
            with self.subTest(what):
                self.assert_refused_in_a_line(self.checked_run(each), words)
        for what in BY_THE_COMMIT - {what for what, _, _ in rows}:
            with self.subTest(what):
                self.skipTest(f"{PINNED_COMMIT} is not in the history of this clone's main")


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
    ("a published changelog with characters that show as nothing",
     lambda r: r.serve(r.pairs({"CHANGELOG.md": "IDENTICAL\u3164\u2800\u034f\n".encode()})),
     [f"different  {ZIP}: ", "its CHANGELOG.md differs: published: IDENTICAL\\u3164\\u2800\\u034f"]),
    ("a published changelog of 80,000 lines, compared in bounded time",
     lambda r: r.serve(r.pairs({"CHANGELOG.md": "".join(f"line {i}\n" for i in range(80000)).encode()})),
     [f"different  {ZIP}: ", "its CHANGELOG.md differs: published: line 0 | published: line 1"]),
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
                start = time.monotonic()
                lines, same = compare(release.sums, release.build, release.zip)
                self.assertLess(time.monotonic() - start, 5)
                self.assertFalse(same)
                self.assertTrue(lines[-1].startswith("DIFFERENT: "), lines[-1])
                text = "\n".join(lines)
                for word in words:
                    self.assertIn(word, text)
                self.assert_printable(text)


def main_commit(folder):
    """The tip of main's history as a clone knows it: its remote-tracking main, else its own."""
    for branch in ("origin/main", "main"):
        commit = git(folder, "rev-parse", "--verify", "--quiet", f"{branch}^{{commit}}")
        if commit:
            return commit
    return ""


def in_main(folder, commit):
    """Whether a commit is in the history of main as a clone knows it."""
    main = main_commit(folder)
    return bool(main) and subprocess.run(["git", "-C", folder, "merge-base", "--is-ancestor", commit, main],
                                         capture_output=True).returncode == 0


def declared_at(folder, commit):
    """The record a commit's own list of packages makes (packaging/toolchain_packages.txt), with
    Debian 13's Python, read here with git, not with the reader."""
    listed = git(folder, "show", f"{commit}:packaging/toolchain_packages.txt").splitlines()
    names = [line.strip().replace("PYTHON", "python3.13") for line in listed if line.strip() and line[0] != "#"]
    return pinned(commit, [(name, VERSIONS.get(name, "1.0-1")) for name in names])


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

# The script's exit statuses: (what the case shows, its arguments before or instead of the zip and
# the sums, whether the zip and the sums follow, its exit status, words of its output). A dry run
# that passes, or --help, exits 0; a difference exits 1 (the reader's comparison, below, as a
# rebuild needs a root); a refusal, an unusable option or argument, exits 2.
STATUSES = [
    ("a dry run that passes", ["--dry-run"], True, 0, "It was built from commit"),
    ("a dry run, the files after --", ["--dry-run", "--"], True, 0, "It was built from commit"),
    ("a dry run from a file:// mirror", ["--dry-run", "--mirror", "file:///srv/debian"], True, 0, "It was built"),
    ("a dry run of a zip that is not the published one", ["--dry-run", "SPOIL"], True, 2,
     "is not the zip that was published"),
    ("--help", ["--help"], False, 0, "Exit status: 0 when every file is identical"),
    ("-h, amid other arguments", ["--dry-run", "-h"], True, 0, "1 when a\nfile differs, 2 when the download"),
    ("--mirror --help", ["--dry-run", "--mirror", "--help"], True, 2, "--mirror takes an http://, https:// or file://"),
    ("--mirror with no URL", ["--dry-run", "--mirror"], False, 2, "--mirror needs a URL"),
    ("--mirror of another scheme", ["--dry-run", "--mirror", "ftp://127.0.0.1/debian"], True, 2,
     "not ftp://127.0.0.1/debian"),
    ("--mirror with a space", ["--dry-run", "--mirror", "http://a b/"], True, 2, "with no whitespace"),
    ("--mirror with an escape", ["--dry-run", "--mirror", "http://127.0.0.1/\x1b[2K"], True, 2,
     "not $'http://127.0.0.1/\\E[2K'"),
    ("an unknown option", ["--dry-run", "--rebuild-faster"], True, 2, "unknown option --rebuild-faster"),
    ("no files", ["--dry-run"], False, 2, "usage: scripts/rebuild_release.sh"),
    ("a file named as an option, after --", ["--dry-run", "--", "--help"], False, 2, "usage: "),
    ("no zip there", ["--dry-run", "/nonexistent/WaypointDistance-9.9.9.zip", "/nonexistent/SHA256SUMS"], False, 2,
     "no zip at /nonexistent/WaypointDistance-9.9.9.zip"),
    ("a named pipe as the sums", ["--dry-run", "FIFO"], False, 2, "no SHA256SUMS at"),
]


class Script(Case):
    """What the script does however it is called: its exit statuses, its work folder, its copies."""

    def test_it_exits_0_1_or_2_as_cmp_does(self):
        for what, options, with_files, status, words in STATUSES:
            with self.subTest(what):
                release = self.release(buildinfo=PINNED if HISTORY else SPACED)
                if status == 0 and "--dry-run" in options and "-h" not in options:
                    self.history_needed()
                    if not in_main(ROOT, PINNED_COMMIT):
                        self.skipTest(f"{PINNED_COMMIT} is not in the history of this clone's main")
                arguments = [option for option in options if option not in ("SPOIL", "FIFO")]
                if "SPOIL" in options:
                    release.spoil_zip()
                if "FIFO" in options:
                    fifo = os.path.join(release.folder, "fifo")
                    os.mkfifo(fifo)
                    arguments += [release.zip, fifo]
                run = self.run_script(*arguments, *([release.zip, release.sums] if with_files else []))
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn(words, run.stdout + run.stderr)
                if status == 2:
                    self.assert_refused_in_a_line(run)

    def test_the_comparison_exits_0_when_identical_1_when_different_2_when_refused(self):
        if not DLL_PATH:
            self.skipTest("no DLL given")
        for what, change, status, words in (
                ("identical", lambda r: None, 0, "IDENTICAL: all 4 files"),
                ("different", lambda r: Release.write(os.path.join(r.build, "LICENSE.txt"), b"BSD\n"), 1,
                 "DIFFERENT: 1 of the 4 files"),
                ("sums refused", lambda r: r.write_sums(["hello"]), 2, "error: SHA256SUMS:1 is not a line")):
            with self.subTest(what):
                release = self.release()
                change(release)
                run = subprocess.run([sys.executable, "-B", READER, "compare", release.sums, release.build,
                                      release.zip], capture_output=True, timeout=20)
                self.assertEqual(run.returncode, status, run)
                self.assert_printable(run.stdout + run.stderr)
                self.assertIn(words, (run.stdout + run.stderr).decode())

    def test_a_download_is_copied_once_and_bounded(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        place = folder.name

        def path(name):
            return os.path.join(place, name)

        Release.write(path("SHA256SUMS"), b"sums\n")
        Release.write(path("big"), bytes(SUMS_LIMIT + 1))
        Release.write(path("just"), bytes(SUMS_LIMIT))
        os.mkfifo(path("fifo"))
        os.mkdir(path("folder"))
        for what, source, words in (("a file over the limit", path("big"), f"is larger than {SUMS_LIMIT} bytes"),
                                    ("a named pipe, which no writer opens", path("fifo"), "is not a regular file"),
                                    ("a folder", path("folder"), "is not a regular file"),
                                    ("a device", "/dev/zero", "is not a regular file"),
                                    ("no file", path("none"), "cannot read")):
            with self.subTest(what):
                dest = path("copy")
                with self.assertRaises(ReleaseError) as refused:
                    copy_download("sums", source, dest)
                self.assertIn(words, str(refused.exception))
                self.assertFalse(os.path.lexists(dest))
                run = subprocess.run([sys.executable, "-B", READER, "copy", "sums", source, dest], capture_output=True,
                                     timeout=20)
                self.assert_refused_in_a_line(run, words)
                self.assertFalse(os.path.lexists(dest))
        for source in (path("SHA256SUMS"), path("just")):
            copy_download("sums", source, path("copy"))
            self.assertEqual(Release.read(path("copy")), Release.read(source))
            os.remove(path("copy"))


def mutations(data, rng, count):
    """Honest bytes changed at random: bytes replaced, inserted (among them escapes, line ends and
    characters that show as nothing), deleted, or the end cut off."""
    inserts = [b"\x00", b"\x1b[2K", b"\r", b"\n", b"\r\n", b" ", b"  ", b"=", b"*", b"\xef\xbb\xbf", b"\xff",
               "\u3164".encode(), "\u2800".encode(), "\u034f".encode(), "\u202e".encode(), b"  ed=1.19-1\n",
               b"9" * 200, b"\n" * 50]
    for _ in range(count):
        changed = bytearray(data)
        for _ in range(rng.randint(1, 3)):
            kind = rng.randrange(4)
            at = rng.randrange(len(changed) + 1)
            if kind == 0 and changed:
                changed[min(at, len(changed) - 1)] = rng.randrange(256)
            elif kind == 1:
                changed[at:at] = rng.choice(inserts)
            elif kind == 2:
                del changed[at:at + rng.randint(1, 16)]
            else:
                del changed[at:]
        yield bytes(changed)


class Mutated(Case):
    """Honest records and sums, changed at random with a fixed seed: each is read or refused with
    one line of printable ASCII, in bounded time, never with a traceback."""
    SEED = 37
    COUNT = 150

    def assert_read_or_refused(self, read):
        start = time.monotonic()
        try:
            read()
        except ReleaseError as error:
            self.assert_printable(str(error))
            self.assertNotIn("\n", str(error))
        self.assertLess(time.monotonic() - start, 2)

    def test_mutated_records_are_read_or_refused_in_a_line(self):
        rng = random.Random(self.SEED)
        release = self.release()
        honest = dated("Sat, 21 Nov 2026 09:15:44 UTC").encode()
        for number, text in enumerate(mutations(honest, rng, self.COUNT)):
            with self.subTest(number=number, record=text):
                release.serve(release.pairs({"BUILDINFO.txt": text}))
                self.assert_read_or_refused(lambda: (check(release.zip, release.sums),
                                                     read_buildinfo(release.zip, repo=ROOT if HISTORY else None),
                                                     read_buildinfo(release.zip).lines()))

    def test_mutated_sums_are_read_or_refused_in_a_line(self):
        rng = random.Random(self.SEED)
        release = self.release()
        honest = release.read(release.sums)
        for number, data in enumerate(mutations(honest, rng, self.COUNT)):
            with self.subTest(number=number, sums=data):
                release.write(release.sums, data)
                self.assert_read_or_refused(lambda: check(release.zip, release.sums))

    def test_the_reader_itself_never_shows_a_traceback(self):
        rng = random.Random(self.SEED)
        release = self.release()
        honest_record, honest_sums = PINNED.encode(), release.read(release.sums)
        for number, (text, sums) in enumerate(zip(mutations(honest_record, rng, 8), mutations(honest_sums, rng, 8))):
            with self.subTest(number=number):
                release.write(release.sums, honest_sums)
                release.serve(release.pairs({"BUILDINFO.txt": text}))
                if number % 2:
                    release.write(release.sums, sums)
                for command in (["check", release.zip, release.sums], ["commit", release.zip],
                                ["buildinfo", release.zip, ROOT], ["packages", release.zip]):
                    run = subprocess.run([sys.executable, "-B", READER, *command], capture_output=True, timeout=20)
                    self.assertIn(run.returncode, (0, 2), run)
                    self.assert_printable(run.stdout + run.stderr)
                    self.assertNotIn(b"Traceback", run.stderr)
                    if run.returncode:
                        self.assertRegex(run.stderr, rb"\Aerror: [^\n]*\n\Z")


class DryRun(Case):
    """The dry run in a scratch clone of this work tree, which holds a commit that main's history
    does not, as a pull request's head would be."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.folder.cleanup)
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

    def test_the_script_stops_before_any_download(self):
        if not self.commits:
            self.skipTest("not a git work tree with a main branch")
        for what, name, options, words, passes in DRY_RUNS:
            with self.subTest(what):
                commit = self.commits[name]
                text = pinned(MISSING, PINNED_PACKAGES) if name == MISSING else declared_at(self.clone, commit)
                run = self.dry_run(self.release(buildinfo=text), options, self.clone)
                self.assertEqual(run.returncode, 0 if passes else 2, run.stdout + run.stderr)
                for word in words:
                    self.assertIn(word.format(commit=commit), run.stdout + run.stderr)

    def test_a_zip_that_is_not_the_published_one_stops_it(self):
        release = self.release()
        release.spoil_zip()
        run = self.dry_run(release)
        self.assertEqual(run.returncode, 2)
        self.assertIn("is not the zip that was published", run.stderr)


if __name__ == "__main__":
    unittest.main()

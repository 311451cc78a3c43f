#!/usr/bin/python3
# Reads the files of a published release: checks a zip against its SHA256SUMS, reads the record
# of what built it (BUILDINFO.txt, inside the zip), and compares a build's files with SHA256SUMS,
# naming the zip entry or the part of the DLL that differs. What it reads from a download is
# data: checked against what a release holds, bounded in size before it is read, and shown with
# whatever is not printable escaped. scripts/rebuild_release.sh and the package's rebuild test
# share it.
"""Usage:
  release_files.py check ZIP SUMS          the zip, and the files in it that SUMS names, match SUMS
  release_files.py buildinfo ZIP           the commit, the release and the packages that built ZIP,
                                           and what the package build needs beside them
  release_files.py packages ZIP            the packages alone, whatever the commit
  release_files.py needs                   what the package build needs beside the recorded packages
  release_files.py shown TEXT              TEXT as it may be printed, whatever is not printable escaped
  release_files.py compare SUMS BUILD ZIP  BUILD's files against SUMS, what differs named against ZIP
"""
import datetime
import difflib
import email.utils
import hashlib
import os
import re
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
from pe_file import differing_parts

DLL = "WaypointDistance.asi"
# What the package build needs beside the listed packages: make runs it, git checks out its
# commit, the configure step requires clang, and python3-debian writes the notices.
BUILD_NEEDS = ["make", "git", "clang", "python3-debian"]

# Bounds on what is read from a download, far above a release's own (its zip is under 100 KB,
# each of its files under 40 KB), so that no download makes this read much.
MIB = 1 << 20
ZIP_LIMIT = 4 * MIB
ENTRY_LIMIT = MIB
SUMS_LIMIT = 4096
SUMS_LINES = 16
CHUNK = 64 * 1024
# The published zip's name in SHA256SUMS: WaypointDistance-<version>.zip.
ZIP_NAME = r"WaypointDistance-[0-9]+(?:\.[0-9]+)*\.zip"
# What reading a zip raises when the zip is corrupt, truncated, encrypted or of a kind Python
# does not read.
ZIP_ERRORS = (zipfile.BadZipFile, zlib.error, NotImplementedError, OSError, EOFError, RuntimeError, ValueError,
              UnicodeDecodeError)


class ReleaseError(Exception):
    pass


def shown(text):
    """Text from a download as it may be printed: every character that is not printable, a
    terminal's escape, a C1 control or a bidirectional override alike, written as its escape."""
    return "".join(c if c.isprintable() else c.encode("unicode_escape").decode("ascii") for c in text)


def table(name):
    """The lines of one of the project's tables, but its comments and blank lines."""
    with open(os.path.join(HERE, "..", "..", name), encoding="utf-8") as lines:
        return [line.split() for line in lines if line.strip() and not line.startswith("#")]


def release_files():
    """The entries of a release's zip, in their order, and those published beside it."""
    files = table("packaging/release_files.txt")
    return [line[0] for line in files], [line[0] for line in files if line[1:] == ["beside"]]


ENTRIES, BESIDE = release_files()
# The Debian releases the project builds on, as "Debian GNU/Linux 13 (trixie)" names them.
RELEASES = {f"Debian GNU/Linux {number} ({codename})": codename
            for number, codename, *_ in table("scripts/debian_releases.txt")}


def check_size(path, limit):
    """Refuses a file larger than limit, before it is opened."""
    if os.path.getsize(path) > limit:
        raise ReleaseError(f"{shown(os.path.basename(path))} is larger than {limit} bytes, far more than a release's")


def read_sums(path):
    """SHA256SUMS as {name: sum}, in its order: one line for the zip, and one for each file
    published beside it, each named once."""
    sums_name = shown(os.path.basename(path))
    check_size(path, SUMS_LIMIT)
    with open(path, "rb") as file:
        try:
            lines = file.read().decode("utf-8").splitlines()
        except UnicodeDecodeError as error:
            raise ReleaseError(f"{sums_name} is not UTF-8 text: {error}") from error
    if len(lines) > SUMS_LINES:
        raise ReleaseError(f"{sums_name} has {len(lines)} lines: a release's has {len(BESIDE) + 1}")
    sums = {}
    for number, line in enumerate(lines, 1):
        match = re.fullmatch(r"([0-9a-f]{64}) [ *](.+)", line)
        if not match:
            raise ReleaseError(f"{sums_name}:{number} is not a line of sha256sum: {shown(line)}")
        name = match[2]
        if name not in BESIDE and not re.fullmatch(ZIP_NAME, name):
            raise ReleaseError(f"{sums_name}:{number} names {shown(name)}, which is neither a release's zip nor "
                               f"a file published beside it ({', '.join(BESIDE)})")
        if name in sums:
            raise ReleaseError(f"{sums_name} names {shown(name)} twice")
        sums[name] = match[1]
    zips = [name for name in sums if name not in BESIDE]
    if len(zips) > 1:
        raise ReleaseError(f"{sums_name} names more than one zip: {', '.join(zips)}")
    return sums


def open_zip(path):
    """A zip, once its size, and each entry's name and size in its header, are such as a
    release's: each entry a bare name, none twice, none larger than ENTRY_LIMIT."""
    zip_name = shown(os.path.basename(path))
    check_size(path, ZIP_LIMIT)
    try:
        archive = zipfile.ZipFile(path)
    except ZIP_ERRORS as error:
        raise ReleaseError(f"{zip_name} is not a zip that can be read: {shown(str(error))}") from error
    names = set()
    for entry in archive.infolist():
        name = shown(entry.filename)
        if "/" in entry.filename or "\\" in entry.filename or entry.filename in ("", ".", ".."):
            raise ReleaseError(f"{zip_name} holds {name}, which is not a bare file name")
        if entry.filename in names:
            raise ReleaseError(f"{zip_name} holds {name} twice")
        if entry.file_size > ENTRY_LIMIT:
            raise ReleaseError(f"{zip_name}'s {name} unpacks to {entry.file_size} bytes, more than the "
                               f"{ENTRY_LIMIT} that any file of a release may")
        names.add(entry.filename)
    return archive


def open_release_zip(path):
    """A downloaded zip, once it holds exactly a release's entries."""
    archive = open_zip(path)
    names = archive.namelist()
    unknown = [shown(name) for name in names if name not in ENTRIES]
    missing = [name for name in ENTRIES if name not in names]
    if unknown or missing:
        archive.close()
        raise ReleaseError(f"{shown(os.path.basename(path))} does not hold a release's files ({', '.join(ENTRIES)}): "
                           + "; ".join(([f"it holds {', '.join(unknown)}"] if unknown else []) +
                                       ([f"it lacks {', '.join(missing)}"] if missing else [])))
    return archive


def read_entry(archive, name):
    """An entry's bytes. zipfile reads no more than the size the entry's header gives, which
    open_zip has bounded; a header that understates it fails the CRC check."""
    where = shown(os.path.basename(archive.filename))
    try:
        with archive.open(name) as entry:
            return entry.read()
    except ZIP_ERRORS as error:
        raise ReleaseError(f"{where}'s {shown(name)} cannot be read, so the zip is damaged: {shown(str(error))}") \
            from error


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def file_sum(path):
    """The sha256 of a downloaded file, read in chunks once its size is checked."""
    check_size(path, ZIP_LIMIT)
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        while chunk := file.read(CHUNK):
            digest.update(chunk)
    return digest.hexdigest()


def check(zip_path, sums_path):
    """Fails unless the zip, and every file SUMS names beside it, as the zip holds it, match SUMS."""
    sums = read_sums(sums_path)
    name = os.path.basename(zip_path)
    sums_name = shown(os.path.basename(sums_path))
    if name not in sums:
        published = next((entry for entry in sums if entry not in BESIDE), None)
        if published is None:
            raise ReleaseError(f"{sums_name} has no line for {shown(name)}, nor for any zip: they were not "
                               f"published together")
        raise ReleaseError(f"{sums_name} has no line for {shown(name)}: it names the zip {published}. If your "
                           f"browser renamed the download, rename it back to {published} and run this again")
    if file_sum(zip_path) != sums[name]:
        raise ReleaseError(f"{shown(name)} does not match its line in {sums_name}: it is not the "
                           f"zip that was published, so there is nothing to rebuild; download it again")
    missing = [entry for entry in BESIDE if entry not in sums]
    if missing:
        raise ReleaseError(f"{sums_name} has no line for {', '.join(missing)}, which a release publishes beside "
                           f"its zip")
    with open_release_zip(zip_path) as archive:
        for entry in BESIDE:
            if sha256(read_entry(archive, entry)) != sums[entry]:
                raise ReleaseError(f"{shown(name)}'s {entry} does not match its line in {sums_name}: "
                                   f"the two were not published together")


class BuildInfo:
    def __init__(self, commit, release, suite, packages, archive_date=None):
        self.commit = commit
        self.release = release
        self.suite = suite
        self.packages = packages  # [(name, version)], in the record's order
        self.archive_date = archive_date  # the Date of the archive's Release file, where recorded

    def lines(self):
        """The record as the rebuild reads it: one "key value" line a fact or a package."""
        listed = {name for name, _ in self.packages}
        return ([f"commit {self.commit}", f"release {self.release}", f"suite {self.suite}"] +
                ([f"archive {self.archive_date}", f"snapshot {snapshot_after(self.archive_date)}"]
                 if self.archive_date else []) +
                [f"package {name} {version}" for name, version in self.packages] +
                [f"needs {name}" for name in BUILD_NEEDS if name not in listed])


PACKAGE = r"[a-z0-9][a-z0-9+.-]+"


def debian_version(version):
    """Whether a version has Debian's syntax, [epoch:]upstream[-revision]: the epoch digits, the
    upstream version starting with a digit, with a hyphen only when a revision follows and a colon
    only after an epoch."""
    epoch, colon, rest = version.partition(":")
    if not colon:
        epoch, rest = "0", epoch
    upstream, hyphen, revision = rest.rpartition("-")
    if not hyphen:
        upstream, revision = rest, "0"
    return bool(re.fullmatch(r"[0-9]+", epoch) and re.fullmatch(r"[0-9][A-Za-z0-9.+~:-]*", upstream)
                and re.fullmatch(r"[A-Za-z0-9+.~]+", revision))


def read_packages(lines):
    """The packages of the record's indented lines after the release, as [(name, version)]."""
    packages = []
    for line in lines:
        if not line.startswith("  "):
            if packages:
                break
            continue
        pinned = re.fullmatch(rf"  ({PACKAGE})=(\S+)", line)
        missing = re.fullmatch(rf"  ({PACKAGE}) not installed", line)
        spaced = re.fullmatch(rf"  ({PACKAGE}) (\S+)", line)
        if missing:
            raise ReleaseError(f"BUILDINFO.txt records {missing[1]} as not installed where the zip was built, so "
                               f"no build can be made with the same packages")
        match = pinned or spaced
        if not match:
            raise ReleaseError(f"BUILDINFO.txt has a package line that names no version: {shown(line.strip())}")
        if not debian_version(match[2]):
            raise ReleaseError(f"BUILDINFO.txt lists {match[1]} at {shown(match[2])}, which is not a Debian version")
        if match[1] in dict(packages):
            raise ReleaseError(f"BUILDINFO.txt lists {match[1]} twice")
        packages.append((match[1], match[2]))
    if not packages:
        raise ReleaseError("BUILDINFO.txt lists no packages")
    return packages


def read_buildinfo(zip_path, commit_needed=True):
    """The commit, the Debian release and the package versions of the zip's BUILDINFO.txt, in
    either of its forms: "  name=version" lines, or "  name version" as 1.2.0 wrote them. Without
    commit_needed, a build from no commit, or with changes, is read as well."""
    with open_zip(zip_path) as archive:
        if "BUILDINFO.txt" not in archive.namelist():
            raise ReleaseError(f"{shown(os.path.basename(zip_path))} holds no BUILDINFO.txt: nothing says what "
                               f"built it")
        try:
            text = read_entry(archive, "BUILDINFO.txt").decode("utf-8")
        except UnicodeDecodeError as error:
            raise ReleaseError(f"BUILDINFO.txt is not UTF-8 text: {error}") from error

    commit = re.search(r"^Source commit: ([0-9a-f]{40})(.*)$", text, re.M)
    if commit_needed and not commit:
        raise ReleaseError("BUILDINFO.txt names no source commit")
    if commit_needed and commit[2]:
        raise ReleaseError(f"BUILDINFO.txt says the zip was built from {commit[1]}{shown(commit[2])}: no commit "
                           f"holds its source, so it cannot be made again")

    built = re.search(r"^Built on (.+?) by the windows preset.*$", text, re.M)
    if not built:
        raise ReleaseError("BUILDINFO.txt names no release it was built on")
    if built[1] not in RELEASES:
        raise ReleaseError(f"BUILDINFO.txt says the zip was built on {shown(built[1])}, which names no Debian release "
                           f"the project builds on: {', '.join(RELEASES)}")
    packages = read_packages(text[built.end() + 1:].splitlines())
    return BuildInfo(commit[1] if commit else None, built[1], RELEASES[built[1]], packages, read_archive_date(text))


# The Date of a Release file, as the package build records it: "Sat, 21 Nov 2026 09:15:44 UTC".
ARCHIVE_DATE = r"(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC"


def read_archive_date(text):
    """The time of the archive the packages came from, which the records of 1.2.1 and before lack."""
    line = re.search(r"^Archive date: (.*)$", text, re.M)
    if not line:
        return None
    date = re.match(rf"({ARCHIVE_DATE}) \(", line[1])
    try:
        when = email.utils.parsedate_to_datetime(date[1]) if date else None
    except (TypeError, ValueError):
        when = None
    if when is None:
        raise ReleaseError(f"BUILDINFO.txt gives an archive date that is no Release file's Date: '{shown(line[1])}'")
    return date[1]


def snapshot_after(date):
    """The time of Debian's snapshot archive to rebuild from: a day after the archive's own, since a
    snapshot's address gives the last snapshot at or before its time, snapshots are taken every six
    hours, and a stable release's own suite changes only at a point release."""
    when = email.utils.parsedate_to_datetime(date) + datetime.timedelta(days=1)
    return when.strftime("%Y%m%dT%H%M%SZ")


def text_difference(ours, theirs, most=4):
    """The first lines in which a rebuilt text differs from the published one, each shown."""
    try:
        published, rebuilt = theirs.decode("utf-8").splitlines(), ours.decode("utf-8").splitlines()
    except UnicodeDecodeError:
        return "differs"
    lines = [("published: " if line[0] == "-" else "rebuilt: ") + shown(line[1:])
             for line in difflib.unified_diff(published, rebuilt, n=0, lineterm="")
             if line[:1] in "-+" and not line.startswith(("---", "+++"))]
    return "differs: " + " | ".join(lines[:most]) + (" | ..." if len(lines) > most else "")


def entry_attributes(archive):
    """Each entry of a zip, in its order, with what the zip keeps of it beside its bytes."""
    return {i.filename: (i.file_size, i.date_time, i.external_attr, i.compress_type) for i in archive.infolist()}


def zip_differences(ours, theirs):
    """What differs between a rebuilt zip and the published one: their entries' names and order,
    an entry's bytes (a DLL by its parts, a text by its lines), or its size, time or mode."""
    with open_zip(ours) as mine, open_release_zip(theirs) as published:
        rebuilt, kept = entry_attributes(mine), entry_attributes(published)
        if list(rebuilt) != list(kept):
            return [f"its entries are {shown(', '.join(rebuilt))}, not {shown(', '.join(kept))}"]
        found = []
        for entry in rebuilt:
            a, b = read_entry(mine, entry), read_entry(published, entry)
            if a != b:
                found.append(f"its {entry} " + (differing_parts(a, b) if entry == DLL else text_difference(a, b)))
            elif rebuilt[entry] != kept[entry]:
                found.append(f"its {entry}'s time or mode differs")
        return found or ["its entries are the same, but the zip's own structure differs"]


def read_file(path):
    """A file of the build, read with a bound."""
    check_size(path, ZIP_LIMIT)
    with open(path, "rb") as file:
        return file.read()


def compare(sums_path, build_dir, zip_path):
    """One line a file SUMS names, saying whether the build's file is the same, a differing one
    compared with the published zip's copy of it, and a last line that says whether all are."""
    sums = read_sums(sums_path)
    with open_release_zip(zip_path) as archive:
        published = {name: read_entry(archive, name) for name in BESIDE}
    lines = []
    different = []
    for name, expected in sums.items():
        path = os.path.join(build_dir, name)
        if not os.path.isfile(path):
            lines.append(f"missing    {name}: the build did not make it")
            different.append(name)
            continue
        data = read_file(path)
        if sha256(data) == expected:
            lines.append(f"identical  {name}")
            continue
        different.append(name)
        if name not in BESIDE:
            detail = "; ".join(zip_differences(path, zip_path))
        elif name == DLL:
            detail = differing_parts(data, published[name])
        else:
            detail = text_difference(data, published[name])
        lines.append(f"different  {name}: {detail}")
    sums_name = shown(os.path.basename(sums_path))
    if different:
        lines.append(f"DIFFERENT: {len(different)} of the {len(sums)} files of {sums_name} differ: "
                     f"{', '.join(different)}")
    else:
        lines.append(f"IDENTICAL: all {len(sums)} files of {sums_name} are byte for byte the same")
    return lines, not different


def print_lines(lines):
    """Prints lines, each shown: nothing read from a download reaches the terminal unescaped."""
    print("\n".join(shown(line) for line in lines))


def main():
    args = sys.argv[1:]
    try:
        if args[:1] == ["check"] and len(args) == 3:
            check(args[1], args[2])
        elif args[:1] == ["buildinfo"] and len(args) == 2:
            print_lines(read_buildinfo(args[1]).lines())
        elif args[:1] == ["packages"] and len(args) == 2:
            print_lines(f"{name}={version}" for name, version in read_buildinfo(args[1], False).packages)
        elif args == ["needs"]:
            print_lines(BUILD_NEEDS)
        elif args[:1] == ["shown"] and len(args) == 2:
            print_lines([args[1]])
        elif args[:1] == ["compare"] and len(args) == 4:
            lines, same = compare(args[1], args[2], args[3])
            print_lines(lines)
            sys.exit(0 if same else 1)
        else:
            sys.exit(__doc__)
    except (ReleaseError, OSError) as error:
        sys.exit(f"error: {shown(str(error))}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# Reads the files of a published release: checks a zip against its SHA256SUMS, reads the record
# of what built it (BUILDINFO.txt, inside the zip), and compares a build's files with SHA256SUMS,
# naming the zip entry or the part of the DLL that differs. scripts/rebuild_release.sh and the
# package's rebuild test share it.
"""Usage:
  release_files.py check ZIP SUMS          the zip, and the files in it that SUMS names, match SUMS
  release_files.py buildinfo ZIP           the commit, the release and the packages that built ZIP,
                                           and what the package build needs beside them
  release_files.py packages ZIP            the packages alone, whatever the commit
  release_files.py compare SUMS BUILD ZIP  BUILD's files against SUMS, what differs named against ZIP
"""
import difflib
import hashlib
import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "wine", "dll"))
from pe_file import differing_parts  # noqa: E402

DLL = "WaypointDistance.asi"
# What the package build needs beside the listed packages: make runs it, git checks out its
# commit, the configure step requires clang, and python3-debian writes the notices.
BUILD_NEEDS = ["make", "git", "clang", "python3-debian"]


class ReleaseError(Exception):
    pass


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def read_sums(path):
    """SHA256SUMS as {name: sum}, in its order."""
    sums = {}
    with open(path, encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            match = re.fullmatch(r"([0-9a-f]{64}) [ *](\S.*)", line.rstrip("\n"))
            if not match:
                raise ReleaseError(f"{path}:{number} is not a line of sha256sum: {line.strip()!r}")
            sums[match[2]] = match[1]
    if not sums:
        raise ReleaseError(f"{path} names no file")
    return sums


def open_zip(path):
    try:
        return zipfile.ZipFile(path)
    except (OSError, zipfile.BadZipFile) as error:
        raise ReleaseError(f"{path} is not a zip: {error}") from error


def check(zip_path, sums_path):
    """Fails unless the zip, and every other file SUMS names as an entry of it, match SUMS."""
    sums = read_sums(sums_path)
    name = os.path.basename(zip_path)
    if name not in sums:
        raise ReleaseError(f"{os.path.basename(sums_path)} has no line for {name}: they were not published together")
    with open(zip_path, "rb") as file:
        if sha256(file.read()) != sums[name]:
            raise ReleaseError(f"{name} does not match its line in {os.path.basename(sums_path)}: it is not the "
                               f"zip that was published, so there is nothing to rebuild; download it again")
    with open_zip(zip_path) as archive:
        entries = set(archive.namelist())
        for entry, entry_sum in sums.items():
            if entry == name:
                continue
            if entry not in entries:
                raise ReleaseError(f"{os.path.basename(sums_path)} names {entry}, which is neither {name} nor a "
                                   f"file in it: the package build does not make it")
            if sha256(archive.read(entry)) != entry_sum:
                raise ReleaseError(f"{name}'s {entry} does not match its line in {os.path.basename(sums_path)}: "
                                   f"the two were not published together")


class BuildInfo:
    def __init__(self, commit, release, suite, packages):
        self.commit = commit
        self.release = release
        self.suite = suite
        self.packages = packages  # [(name, version)], in the record's order

    def lines(self):
        """The record as the rebuild reads it: one "key value" line a fact or a package."""
        listed = {name for name, _ in self.packages}
        return ([f"commit {self.commit}", f"release {self.release}", f"suite {self.suite}"] +
                [f"package {name} {version}" for name, version in self.packages] +
                [f"needs {name}" for name in BUILD_NEEDS if name not in listed])


PACKAGE = r"[a-z0-9][a-z0-9+.-]+"


def read_buildinfo(zip_path, commit_needed=True):
    """The commit, the Debian release and the package versions of the zip's BUILDINFO.txt, in
    either of its forms: "  name=version" lines, or "  name version" as 1.2.0 wrote them. Without
    commit_needed, a build from no commit, or with changes, is read as well."""
    with open_zip(zip_path) as archive:
        if "BUILDINFO.txt" not in archive.namelist():
            raise ReleaseError(f"{os.path.basename(zip_path)} holds no BUILDINFO.txt: nothing says what built it")
        text = archive.read("BUILDINFO.txt").decode("utf-8", "replace")

    commit = re.search(r"^Source commit: ([0-9a-f]{40})(.*)$", text, re.M)
    if commit_needed and not commit:
        raise ReleaseError("BUILDINFO.txt names no source commit")
    if commit_needed and commit[2]:
        raise ReleaseError(f"BUILDINFO.txt says the zip was built from {commit[1]}{commit[2]}: no commit holds its "
                           f"source, so it cannot be made again")

    built = re.search(r"^Built on (.+?) by the windows preset.*$", text, re.M)
    if not built:
        raise ReleaseError("BUILDINFO.txt names no release it was built on")
    suite = re.fullmatch(r"Debian GNU/Linux \d+ \(([a-z]+)\)", built[1])
    if not suite:
        raise ReleaseError(f"BUILDINFO.txt says the zip was built on {built[1]}, which names no Debian release")

    packages = []
    for line in text[built.end() + 1:].splitlines():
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
            raise ReleaseError(f"BUILDINFO.txt has a package line that names no version: {line.strip()!r}")
        packages.append((match[1], match[2]))
    if not packages:
        raise ReleaseError("BUILDINFO.txt lists no packages")
    return BuildInfo(commit[1] if commit else None, built[1], suite[1], packages)


def text_difference(ours, theirs, most=4):
    """The first lines in which a rebuilt text differs from the published one."""
    try:
        published, rebuilt = theirs.decode("utf-8").splitlines(), ours.decode("utf-8").splitlines()
    except UnicodeDecodeError:
        return "differs"
    lines = [("published: " if line[0] == "-" else "rebuilt: ") + line[1:]
             for line in difflib.unified_diff(published, rebuilt, n=0, lineterm="")
             if line[:1] in "-+" and not line.startswith(("---", "+++"))]
    return "differs: " + " | ".join(lines[:most]) + (" | ..." if len(lines) > most else "")


def entry_attributes(archive):
    """Each entry of a zip, in its order, with what the zip keeps of it beside its bytes."""
    return {i.filename: (i.file_size, i.date_time, i.external_attr, i.compress_type) for i in archive.infolist()}


def zip_differences(ours, theirs):
    """What differs between a rebuilt zip and the published one: their entries' names and order,
    an entry's bytes (a DLL by its parts, a text by its lines), or its size, time or mode."""
    with open_zip(ours) as mine, open_zip(theirs) as published:
        rebuilt, kept = entry_attributes(mine), entry_attributes(published)
        if list(rebuilt) != list(kept):
            return [f"its entries are {', '.join(rebuilt)}, not {', '.join(kept)}"]
        found = []
        for entry in rebuilt:
            a, b = mine.read(entry), published.read(entry)
            if a != b:
                found.append(f"its {entry} " + (differing_parts(a, b) if entry == DLL else text_difference(a, b)))
            elif rebuilt[entry] != kept[entry]:
                found.append(f"its {entry}'s time or mode differs")
        return found or ["its entries are the same, but the zip's own structure differs"]


def compare(sums_path, build_dir, zip_path):
    """One line a file SUMS names, saying whether the build's file is the same, a differing one
    compared with the published zip's copy of it, and a last line that says whether all are."""
    sums = read_sums(sums_path)
    with open_zip(zip_path) as archive:
        published = {name: archive.read(name) for name in archive.namelist()}
    lines = []
    different = []
    for name, expected in sums.items():
        path = os.path.join(build_dir, name)
        if not os.path.isfile(path):
            lines.append(f"missing    {name}: the build did not make it")
            different.append(name)
            continue
        with open(path, "rb") as file:
            data = file.read()
        if sha256(data) == expected:
            lines.append(f"identical  {name}")
            continue
        different.append(name)
        if name == os.path.basename(zip_path):
            detail = "; ".join(zip_differences(path, zip_path))
        elif name not in published:
            detail = "differs"
        elif name == DLL:
            detail = differing_parts(data, published[name])
        else:
            detail = text_difference(data, published[name])
        lines.append(f"different  {name}: {detail}")
    sums_name = os.path.basename(sums_path)
    if different:
        lines.append(f"DIFFERENT: {len(different)} of the {len(sums)} files of {sums_name} differ: "
                     f"{', '.join(different)}")
    else:
        lines.append(f"IDENTICAL: all {len(sums)} files of {sums_name} are byte for byte the same")
    return lines, not different


def main():
    args = sys.argv[1:]
    try:
        if args[:1] == ["check"] and len(args) == 3:
            check(args[1], args[2])
        elif args[:1] == ["buildinfo"] and len(args) == 2:
            print("\n".join(read_buildinfo(args[1]).lines()))
        elif args[:1] == ["packages"] and len(args) == 2:
            print("\n".join(f"{name}={version}" for name, version in read_buildinfo(args[1], False).packages))
        elif args[:1] == ["compare"] and len(args) == 4:
            lines, same = compare(args[1], args[2], args[3])
            print("\n".join(lines))
            sys.exit(0 if same else 1)
        else:
            sys.exit(__doc__)
    except ReleaseError as error:
        sys.exit(f"error: {error}")


if __name__ == "__main__":
    main()

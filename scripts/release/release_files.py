#!/usr/bin/python3
# Reads the files of a published release: checks a zip against its SHA256SUMS, reads the record
# of what built it (BUILDINFO.txt, inside the zip), and compares a build's files with SHA256SUMS,
# naming the zip entry or the part of the DLL that differs. What it reads from a download is
# data: checked against what a release holds, every cost bounded before it is paid, the packages
# held to exactly those the record's own commit declares, and shown with everything outside
# printable ASCII escaped. scripts/rebuild_release.sh and the package's rebuild test share it.
# Exit status: 0 when it is done (identical, for compare), 1 when compare finds a difference, 2
# for every refusal, malformed input, usage error or failure to check, which prints one line
# "error: ..." on stderr.
"""Usage:
  release_files.py copy zip|sums SOURCE DEST  copies a downloaded file once, refusing one over the
                                              limit of its kind or one that is no regular file
  release_files.py check ZIP SUMS          the zip, and the files in it that SUMS names, match SUMS
  release_files.py commit ZIP              the commit the zip's record names, once all of it reads
  release_files.py buildinfo ZIP [REPO]    the commit, the release and the packages that built ZIP,
                                           held to those the commit declares in the clone REPO
                                           (default, this one), and what the package build needs
                                           beside them
  release_files.py packages ZIP            the packages alone, whatever the commit
  release_files.py needs                   what the package build needs beside the recorded packages
  release_files.py shown TEXT              TEXT as it may be printed, all but printable ASCII escaped
  release_files.py compare SUMS BUILD ZIP  BUILD's files against SUMS, what differs named against ZIP
"""
import datetime
import difflib
import hashlib
import os
import re
import select
import stat
import subprocess
import sys
import time
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def differing_parts(ours, theirs):
    """Where two builds of the DLL differ (pe_file.py), pefile loaded only when a DLL differs."""
    from pe_file import differing_parts as parts  # pylint: disable=import-outside-toplevel
    return parts(ours, theirs)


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
# Bounds on the record, BUILDINFO.txt: a release's is under 2 KB and 40 lines, and lists under 30
# packages, each name and version under 50 characters.
RECORD_LIMIT = 64 * 1024
RECORD_LINES = 200
PACKAGES_LIMIT = 64
NAME_LIMIT = 100
VERSION_LIMIT = 100
# Bounds on what git gives of a commit's own files, and on how long it may take.
DECLARED_LIMIT = 64 * 1024
GIT_SECONDS = 30
# The years an archive date may name: from Debian's first archive to the last year whose next day
# Python can still name.
ARCHIVE_YEARS = range(1993, 9999)
# The published zip's name in SHA256SUMS: WaypointDistance-<version>.zip.
ZIP_NAME = r"WaypointDistance-[0-9]+(?:\.[0-9]+)*\.zip"
# What reading a zip raises when the zip is corrupt, truncated, encrypted or of a kind Python
# does not read.
ZIP_ERRORS = (zipfile.BadZipFile, zlib.error, NotImplementedError, OSError, EOFError, RuntimeError, ValueError,
              UnicodeDecodeError)


class ReleaseError(Exception):
    pass


def shown(text):
    """Text from a download as it may be printed: every character outside printable ASCII, a
    terminal's escape, a C1 control, a bidirectional override or a character that shows as
    nothing (U+3164, U+2800, U+034F) alike, written as its escape (\\x1b, \\u3164)."""
    return "".join(c if " " <= c <= "~" else c.encode("unicode_escape").decode("ascii") for c in text)


def brief(text, most=80):
    """Text from a download as a message may quote it: shown, and cut short past most characters."""
    return shown(text) if len(text) <= most else f"{shown(text[:most])}... ({len(text)} characters)"


def brief_list(names, most=8):
    """Names from a download as a message may list them: each shown, at most a few."""
    return ", ".join([brief(name) for name in names[:most]] + ([f"and {len(names) - most} more"]
                                                             if len(names) > most else []))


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


def too_large(path, limit):
    """The refusal of a file larger than limit."""
    return ReleaseError(f"{shown(os.path.basename(path))} is larger than {limit} bytes, far more than a release's")


def check_size(path, limit):
    """Refuses a file larger than limit, before it is opened."""
    if os.path.getsize(path) > limit:
        raise too_large(path, limit)


def read_bounded(path, limit):
    """A file's bytes, once its size is checked; no more than limit are read whatever it grows to."""
    check_size(path, limit)
    with open(path, "rb") as file:
        data = file.read(limit + 1)
    if len(data) > limit:
        raise too_large(path, limit)
    return data


# The kinds of downloaded file a rebuild copies, with the bound of each.
LIMITS = {"zip": ZIP_LIMIT, "sums": SUMS_LIMIT}


def copy_download(kind, source, dest):
    """Copies a downloaded file once, reading at most one byte past its kind's limit: a regular file
    no larger than the limit, or nothing is left at dest. Every later read uses the copy, so that
    what is checked is what is read, whatever happens to the download meanwhile."""
    limit = LIMITS[kind]
    where = shown(source)
    try:
        # O_NONBLOCK: opening a named pipe does not wait for a writer; it is refused below.
        fd = os.open(source, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY)
    except OSError as error:
        raise ReleaseError(f"cannot read {where}: {error.strerror}") from error
    if not stat.S_ISREG(os.fstat(fd).st_mode):
        os.close(fd)
        raise ReleaseError(f"{where} is not a regular file")
    with os.fdopen(fd, "rb") as file:
        try:
            data = file.read(limit + 1)
        except OSError as error:
            raise ReleaseError(f"cannot read {where}: {error.strerror}") from error
    if len(data) > limit:
        raise too_large(source, limit)
    try:
        out = os.open(dest, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o600)
    except OSError as error:
        raise ReleaseError(f"cannot make the copy {shown(dest)}: {error.strerror}") from error
    try:
        with os.fdopen(out, "wb") as copy:
            copy.write(data)
    except OSError as error:
        os.unlink(dest)
        raise ReleaseError(f"cannot write the copy {shown(dest)}: {error.strerror}") from error


BOM = b"\xef\xbb\xbf"


def read_sums(path):
    """SHA256SUMS as {name: sum}, in its order: one line for the zip, and one for each file
    published beside it, each named once. Read as GNU sha256sum -c reads it: a line may end in
    CRLF, name its file after "*", give the sum in upper-case hexadecimal, and blank lines may end
    the file."""
    sums_name = shown(os.path.basename(path))
    data = read_bounded(path, SUMS_LIMIT)
    if data.startswith(BOM):
        raise ReleaseError(f"{sums_name} begins with a byte-order mark (the bytes EF BB BF), which no line of "
                           f"sha256sum holds: save it without one, or download it again")
    try:
        lines = data.decode("utf-8").split("\n")
    except UnicodeDecodeError as error:
        raise ReleaseError(f"{sums_name} is not UTF-8 text: {error}") from error
    lines = [line[:-1] if line.endswith("\r") else line for line in lines]
    while lines and not lines[-1].strip(" \t"):
        lines.pop()
    if len(lines) > SUMS_LINES:
        raise ReleaseError(f"{sums_name} has {len(lines)} lines: a release's has {len(BESIDE) + 1}")
    sums = {}
    for number, line in enumerate(lines, 1):
        if not line.strip(" \t"):
            raise ReleaseError(f"{sums_name}:{number} is blank, and lines of sha256sum follow it")
        match = re.fullmatch(r"([0-9a-fA-F]{64}) [ *](.+)", line)
        if not match:
            raise ReleaseError(f"{sums_name}:{number} is not a line of sha256sum: {brief(line)}")
        name = match[2]
        if name not in BESIDE and not re.fullmatch(ZIP_NAME, name):
            raise ReleaseError(f"{sums_name}:{number} names {brief(name)}, which is neither a release's zip nor "
                               f"a file published beside it ({', '.join(BESIDE)})")
        if name in sums:
            raise ReleaseError(f"{sums_name} names {shown(name)} twice")
        sums[name] = match[1].lower()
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
        raise ReleaseError(f"{zip_name} is not a zip that can be read: {brief(str(error))}") from error
    names = set()
    for entry in archive.infolist():
        name = brief(entry.filename)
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
    unknown = [name for name in names if name not in ENTRIES]
    missing = [name for name in ENTRIES if name not in names]
    if unknown or missing:
        archive.close()
        raise ReleaseError(f"{shown(os.path.basename(path))} does not hold a release's files ({', '.join(ENTRIES)}): "
                           + "; ".join(([f"it holds {brief_list(unknown)}"] if unknown else []) +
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
        raise ReleaseError(f"{where}'s {brief(name)} cannot be read, so the zip is damaged: {brief(str(error))}") \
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
    only after an epoch. Every character of it is ASCII."""
    epoch, colon, rest = version.partition(":")
    if not colon:
        epoch, rest = "0", epoch
    upstream, hyphen, revision = rest.rpartition("-")
    if not hyphen:
        upstream, revision = rest, "0"
    return bool(re.fullmatch(r"[0-9]+", epoch) and re.fullmatch(r"[0-9][A-Za-z0-9.+~:-]*", upstream)
                and re.fullmatch(r"[A-Za-z0-9+.~]+", revision))


def read_packages(lines):
    """The packages of the record's indented lines after the release, as [(name, version)]: at most
    PACKAGES_LIMIT, each name and version bounded, each name once; read in one pass."""
    packages = []
    seen = set()
    for line in lines:
        if not line.startswith("  "):
            if packages:
                break
            continue
        if len(packages) == PACKAGES_LIMIT:
            raise ReleaseError(f"BUILDINFO.txt lists more than {PACKAGES_LIMIT} packages: a release's lists under 30")
        pinned = re.fullmatch(rf"  ({PACKAGE})=(\S+)", line)
        missing = re.fullmatch(rf"  ({PACKAGE}) not installed", line)
        spaced = re.fullmatch(rf"  ({PACKAGE}) (\S+)", line)
        if missing:
            raise ReleaseError(f"BUILDINFO.txt records {brief(missing[1])} as not installed where the zip was built, "
                               f"so no build can be made with the same packages")
        match = pinned or spaced
        if not match:
            raise ReleaseError(f"BUILDINFO.txt has a package line that names no version: {brief(line.strip())}")
        name, version = match[1], match[2]
        if len(name) > NAME_LIMIT:
            raise ReleaseError(f"BUILDINFO.txt lists a package named with {len(name)} characters, more than the "
                               f"{NAME_LIMIT} it may: {brief(name)}")
        if len(version) > VERSION_LIMIT:
            raise ReleaseError(f"BUILDINFO.txt lists {name} at a version of {len(version)} characters, more than the "
                               f"{VERSION_LIMIT} it may: {brief(version)}")
        if not debian_version(version):
            raise ReleaseError(f"BUILDINFO.txt lists {name} at {shown(version)}, which is not a Debian version")
        if name in seen:
            raise ReleaseError(f"BUILDINFO.txt lists {name} twice")
        seen.add(name)
        packages.append((name, version))
    if not packages:
        raise ReleaseError("BUILDINFO.txt lists no packages")
    return packages


def record_lines(lines, start, what):
    """The one line of the record that starts so, or None; two such lines are refused."""
    found = [line for line in lines if line.startswith(start)]
    if len(found) > 1:
        raise ReleaseError(f"BUILDINFO.txt has {len(found)} lines of {what}: a record has one")
    return found[0] if found else None


def read_record(zip_path):
    """The text of the zip's BUILDINFO.txt as lines, once its size and its number of lines are
    such as a record's."""
    with open_zip(zip_path) as archive:
        if "BUILDINFO.txt" not in archive.namelist():
            raise ReleaseError(f"{shown(os.path.basename(zip_path))} holds no BUILDINFO.txt: nothing says what "
                               f"built it")
        size = archive.getinfo("BUILDINFO.txt").file_size
        if size > RECORD_LIMIT:
            raise ReleaseError(f"BUILDINFO.txt unpacks to {size} bytes, more than the {RECORD_LIMIT} that a "
                               f"record may (a release's is under 2 KB)")
        try:
            text = read_entry(archive, "BUILDINFO.txt").decode("utf-8")
        except UnicodeDecodeError as error:
            raise ReleaseError(f"BUILDINFO.txt is not UTF-8 text: {error}") from error
    lines = text.split("\n")
    if len(lines) > RECORD_LINES:
        raise ReleaseError(f"BUILDINFO.txt has {len(lines)} lines, more than the {RECORD_LINES} that a record may "
                           f"(a release's has under 40)")
    return lines


def read_buildinfo(zip_path, commit_needed=True, repo=None):
    """The commit, the Debian release and the package versions of the zip's BUILDINFO.txt, in
    either of its forms: "  name=version" lines, or "  name version" as 1.2.0 wrote them. Without
    commit_needed, a build from no commit, or with changes, is read as well. With repo, a clone
    that holds the commit, the packages must be exactly those the commit declares there."""
    lines = read_record(zip_path)
    line = record_lines(lines, "Source commit:", "a source commit")
    commit = line and re.fullmatch(r"Source commit: ([0-9a-f]{40})(.*)", line)
    if line and not commit:
        raise ReleaseError(f"BUILDINFO.txt names a source commit that is not 40 hexadecimal digits: {brief(line)}")
    if commit_needed and not commit:
        raise ReleaseError("BUILDINFO.txt names no source commit")
    if commit_needed and commit[2]:
        raise ReleaseError(f"BUILDINFO.txt says the zip was built from {commit[1]}{brief(commit[2])}: no commit "
                           f"holds its source, so it cannot be made again")

    line = record_lines(lines, "Built on ", "the system it was built on")
    built = line and re.fullmatch(r"Built on (.+?) by the windows preset.*", line)
    if not built:
        raise ReleaseError("BUILDINFO.txt names no release it was built on")
    if built[1] not in RELEASES:
        raise ReleaseError(f"BUILDINFO.txt says the zip was built on {brief(built[1])}, which names no Debian release "
                           f"the project builds on: {', '.join(RELEASES)}")
    packages = read_packages(lines[lines.index(line) + 1:])
    info = BuildInfo(commit[1] if commit else None, built[1], RELEASES[built[1]], packages, read_archive_date(lines))
    if repo is not None:
        hold_to_commit(info, repo)
    return info


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
# The Date of a Release file, as the package build records it: "Sat, 21 Nov 2026 09:15:44 UTC".
ARCHIVE_DATE = (rf"({'|'.join(DAYS)}), ([0-9]{{1,2}}) ({'|'.join(MONTHS)}) ([0-9]{{4}}) "
                rf"([0-9]{{2}}):([0-9]{{2}}):([0-9]{{2}}) UTC")


def parse_archive_date(date):
    """The time a Release file's Date names, or why it names none: a day that is no day, a year out
    of ARCHIVE_YEARS, or a weekday that is not the date's."""
    match = re.fullmatch(ARCHIVE_DATE, date)
    if not match:
        return None, "not the form of one"
    year = int(match[4])
    if year not in ARCHIVE_YEARS:
        return None, f"the year {match[4]} is out of the range {ARCHIVE_YEARS[0]} to {ARCHIVE_YEARS[-1]}"
    try:
        when = datetime.datetime(year, MONTHS.index(match[3]) + 1, int(match[2]), int(match[5]), int(match[6]),
                                 int(match[7]), tzinfo=datetime.timezone.utc)
    except ValueError as error:
        return None, str(error)
    if DAYS[when.weekday()] != match[1]:
        return None, f"that day is a {DAYS[when.weekday()]}, not a {match[1]}"
    return when, None


def read_archive_date(lines):
    """The time of the archive the packages came from, which the records of 1.2.1 and before lack."""
    line = record_lines(lines, "Archive date: ", "an archive date")
    if line is None:
        return None
    given = line[len("Archive date: "):]
    date = re.match(r"(.*?) \(", given)
    when, why = parse_archive_date(date[1]) if date else (None, "not the form of one")
    if when is None:
        raise ReleaseError(f"BUILDINFO.txt gives an archive date that is no Release file's Date: "
                           f"'{brief(date[1] if date else given)}' ({why})")
    return date[1]


def snapshot_after(date):
    """The time of Debian's snapshot archive to rebuild from: a day after the archive's own, since a
    snapshot's address gives the last snapshot at or before its time, snapshots are taken every six
    hours, and a stable release's own suite changes only at a point release."""
    when = parse_archive_date(date)[0] + datetime.timedelta(days=1)
    return when.strftime("%Y%m%dT%H%M%SZ")


# Where a commit declares the packages its record lists: packaging/toolchain_packages.txt, in
# which PYTHON stands for the notices' Python, such as python3.13; before that file, the
# set(toolchain_packages ...) of cmake/package_zip.cmake, where ${python_version} stands for its
# version, such as 3.13. The same recipe's foreach(package ...) names the packages recorded only
# where they are installed (python3-chardet, python3-charset-normalizer).
TOOLCHAIN_FILE = "packaging/toolchain_packages.txt"
PACKAGE_RECIPE = "cmake/package_zip.cmake"
PYTHON_MINIMAL = r"python(3\.[0-9]+)-minimal"


def plain_git(repo, args, limit):
    """git's output in a clone, read with a bound on its size and its time, with none of the host's
    or the user's configuration: (its exit status, its output)."""
    environment = {key: value for key, value in os.environ.items() if not key.startswith("GIT_")}
    environment.update(GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL=os.devnull, LC_ALL="C")
    try:
        git = subprocess.Popen(["git", "-C", repo, *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=environment)
    except OSError as error:
        raise ReleaseError(f"cannot run git: {error.strerror}") from error
    with git:
        output = b""
        deadline = time.monotonic() + GIT_SECONDS
        try:
            while len(output) <= limit:
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([git.stdout], [], [], left)[0]:
                    raise ReleaseError(f"git took more than {GIT_SECONDS} s to read {shown(repo)}")
                chunk = os.read(git.stdout.fileno(), CHUNK)
                if not chunk:
                    break
                output += chunk
            if len(output) > limit:
                raise ReleaseError(f"git gives more than {limit} bytes of {shown(' '.join(args))}, far more than "
                                   f"the project's files hold")
            status = git.wait(max(deadline - time.monotonic(), 0.1))
        except subprocess.TimeoutExpired as error:
            raise ReleaseError(f"git took more than {GIT_SECONDS} s to read {shown(repo)}") from error
        finally:
            if git.poll() is None:
                git.kill()
    return status, output


def commit_file(repo, commit, path):
    """A file of the commit, as text."""
    status, output = plain_git(repo, ["cat-file", "blob", f"{commit}:{path}"], DECLARED_LIMIT)
    try:
        if status == 0:
            return output.decode("utf-8")
    except UnicodeDecodeError:
        pass
    raise ReleaseError(f"git cannot read {path} of commit {commit} in {shown(repo)}")


def declared_packages(repo, commit):
    """The packages a commit declares that its record lists, and those it records only where they
    are installed: ([name], [name], where they are declared), with PYTHON standing for the notices'
    Python, such as python3.13."""
    status, output = plain_git(repo, ["ls-tree", "--full-tree", "--name-only", commit, "--", TOOLCHAIN_FILE,
                                      PACKAGE_RECIPE], DECLARED_LIMIT)
    if status != 0:
        raise ReleaseError(f"git cannot read commit {commit} in {shown(repo)}")
    present = output.decode("utf-8", "replace").splitlines()
    recipe = commit_file(repo, commit, PACKAGE_RECIPE) if PACKAGE_RECIPE in present else ""
    if TOOLCHAIN_FILE in present:
        where = f"{TOOLCHAIN_FILE} of commit {commit}"
        names = [line.strip() for line in commit_file(repo, commit, TOOLCHAIN_FILE).splitlines()
                 if line.strip() and not line.startswith("#")]
    else:
        where = f"set(toolchain_packages ...) of {PACKAGE_RECIPE} at commit {commit}"
        listed = re.search(r"^set\(toolchain_packages\s([^)]*)\)", recipe, re.M)
        if not listed:
            raise ReleaseError(f"commit {commit} declares no packages for its record: it has neither {TOOLCHAIN_FILE} "
                               f"nor a set(toolchain_packages ...) in {PACKAGE_RECIPE}")
        names = [name.replace("python${python_version}", "PYTHON") for name in listed[1].split()]
    optional = re.search(r"^foreach\(package((?:[ \t]+[a-z0-9][a-z0-9+.-]+)+)[ \t]*\)", recipe, re.M)
    optional = optional[1].split() if optional else []
    wrong = [name for name in names + optional if not re.fullmatch(PACKAGE, name.replace("PYTHON", "python3"))]
    if wrong:
        raise ReleaseError(f"the {where} declares {brief_list(wrong)}, which no Debian package is named")
    return names, optional, where


def hold_to_commit(info, repo):
    """Refuses a record that names a package its commit does not declare, lacks one it declares,
    or names one twice: the record chooses nothing of what is installed."""
    names, optional, where = declared_packages(repo, info.commit)
    listed = [name for name, _ in info.packages]
    pythons = [re.fullmatch(PYTHON_MINIMAL, name)[1] for name in listed if re.fullmatch(PYTHON_MINIMAL, name)]
    python = f"python{pythons[0]}" if pythons else "python3.N"
    required = [name.replace("PYTHON", python) for name in names]
    allowed = set(required) | set(optional)
    for name in listed:
        if name not in allowed:
            raise ReleaseError(f"BUILDINFO.txt lists {shown(name)}, which the {where} does not declare: the record "
                               f"may list only the packages its commit declares")
    absent = [name for name in required if name not in listed]
    if absent:
        raise ReleaseError(f"BUILDINFO.txt lacks {brief_list(absent)}, which the {where} declares")


# The most lines of differing text that a comparison looks through for the lines to show.
DIFF_LINES = 400


def text_difference(ours, theirs, most=4):
    """The first lines in which a rebuilt text differs from the published one, each shown. The
    lines both share at the start and at the end are set aside first, in linear time, and only the
    first DIFF_LINES of the rest are compared line by line."""
    try:
        published, rebuilt = theirs.decode("utf-8").splitlines(), ours.decode("utf-8").splitlines()
    except UnicodeDecodeError:
        return "differs"
    start = 0
    while start < min(len(published), len(rebuilt)) and published[start] == rebuilt[start]:
        start += 1
    end = 0
    while (end < min(len(published), len(rebuilt)) - start
           and published[len(published) - 1 - end] == rebuilt[len(rebuilt) - 1 - end]):
        end += 1
    published, rebuilt = published[start:len(published) - end], rebuilt[start:len(rebuilt) - end]
    cut = len(published) > DIFF_LINES or len(rebuilt) > DIFF_LINES
    lines = [("published: " if line[0] == "-" else "rebuilt: ") + brief(line[1:], 200)
             for line in difflib.unified_diff(published[:DIFF_LINES], rebuilt[:DIFF_LINES], n=0, lineterm="")
             if line[:1] in "-+" and not line.startswith(("---", "+++"))]
    return "differs: " + " | ".join(lines[:most]) + (" | ..." if len(lines) > most or cut else "")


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
        data = read_bounded(path, ZIP_LIMIT)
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


def refuse(message):
    """Stops with one line of error, in printable ASCII, and the exit status of a refusal."""
    print(f"error: {shown(message)}", file=sys.stderr)
    sys.exit(2)


def main():
    args = sys.argv[1:]
    try:
        if args[:1] == ["copy"] and len(args) == 4 and args[1] in LIMITS:
            copy_download(args[1], args[2], args[3])
        elif args[:1] == ["check"] and len(args) == 3:
            check(args[1], args[2])
        elif args[:1] == ["commit"] and len(args) == 2:
            print_lines([read_buildinfo(args[1]).commit])
        elif args[:1] == ["buildinfo"] and len(args) in (2, 3):
            repo = args[2] if len(args) == 3 else os.path.join(HERE, "..", "..")
            print_lines(read_buildinfo(args[1], repo=repo).lines())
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
            refuse("usage: release_files.py copy zip|sums SOURCE DEST | check ZIP SUMS | commit ZIP | "
                   "buildinfo ZIP [REPO] | packages ZIP | needs | shown TEXT | compare SUMS BUILD ZIP")
    except ReleaseError as error:
        refuse(str(error))
    except OSError as error:
        refuse(f"{error.strerror or error}{f': {error.filename}' if error.filename else ''}")
    except Exception as error:  # pylint: disable=broad-except # one line, never a traceback
        refuse(f"could not read the release's files: {type(error).__name__}: {brief(str(error), 200)}")


if __name__ == "__main__":
    main()

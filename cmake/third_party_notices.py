#!/usr/bin/python3
# Writes THIRD-PARTY-NOTICES.txt for WaypointDistance.asi from its build, each outside piece with
# its Debian package and the licence that the package's copyright file gives the piece's source.
# Fails, naming it, on a piece that no block covers and on a block that covers no piece.
"""Usage: third_party_notices.py LINK_MAP OBJECT_LIST HEADER_COPY HEADER_ORIGIN TABLE OUTPUT

The pieces are every archive member and object that the link map shows came in from outside the
project, and every header of HEADER_COPY (the build's copy of the folder HEADER_ORIGIN) that an
object was compiled with, as the dependency file OBJECT.d of each object in OBJECT_LIST lists it.
TABLE says which source each kind of piece is built from; the paragraph of
/usr/share/doc/PACKAGE/copyright that covers that source gives the notice.
"""
import fnmatch
import os
import platform
import re
import subprocess
import sys
import textwrap

from debian import copyright, deb822

TABLE = "packaging/third_party.txt"
WIDTH = 91  # what the notices' own sentences and lists of pieces are wrapped to


def wrap(text):
    """Text as lines of at most WIDTH characters, broken at spaces only."""
    return textwrap.wrap(text, WIDTH, break_on_hyphens=False, break_long_words=False)


def linked_pieces(link_map):
    """(name, path) of each archive member and object from outside the build in the link map."""
    with open(link_map, encoding="utf-8") as file:
        text = file.read()
    members = text.split("Archive member included", 1)[-1].split("Memory Configuration", 1)[0]
    for archive, member in re.findall(r"^(/[^()\n]+\.a)\(([^()\n]+)\)", members, re.M):
        yield f"{os.path.basename(archive)}({member})", os.path.realpath(archive)
    for path in re.findall(r"^LOAD (/.+\.o)$", text, re.M):
        if ".ltrans" not in path:
            yield os.path.basename(path), os.path.realpath(path)


def dependencies(text):
    """The prerequisites in a make-style dependency file as GCC writes it: a backslash at the end
    of a line goes on to the next, a space or '#' in a path has a backslash before it, and '$$'
    stands for '$'. Targets (left of 'TARGET:') are left out."""
    paths = []
    for rule in text.replace("\\\n", " ").splitlines():
        prerequisites = re.split(r"(?<!\\):(?:\s|$)", rule, maxsplit=1)[-1]
        for word in re.split(r"(?<!\\)\s+", prerequisites.strip()):
            if word:
                paths.append(re.sub(r"\\([ \t#])", r"\1", word).replace("$$", "$"))
    return paths


def header_pieces(object_list, header_copy, header_origin):
    """(name, path of the original) of each header of the copy that an object was compiled with."""
    copy = os.path.realpath(header_copy)
    names = set()
    with open(object_list, encoding="utf-8") as file:
        objects = file.read().splitlines()
    for object_file in filter(None, objects):
        if not os.path.isfile(object_file + ".d"):
            continue
        with open(object_file + ".d", encoding="utf-8") as file:
            for path in map(os.path.realpath, dependencies(file.read())):
                if path.startswith(copy + os.sep):
                    names.add(os.path.relpath(path, copy))
    return [(name, os.path.join(header_origin, name)) for name in names]


def packages_of(paths):
    """The Debian package that holds each path, as dpkg -S finds it."""
    found = subprocess.run(["dpkg", "-S", *sorted(set(paths))], capture_output=True, text=True).stdout
    return {path: package for package, path in (line.split(": ", 1) for line in found.splitlines())}


def read_table(table):
    """The table's blocks, each with its pieces as (pattern, source or None) pairs."""
    with open(table, encoding="utf-8") as file:
        blocks = [dict(block) for block in deb822.Deb822.iter_paragraphs(file)]
    for block in blocks:
        pieces = []
        for line in block["pieces"].splitlines():
            patterns, _, source = line.strip().partition(" from ")
            pieces += [(pattern, source or None) for pattern in patterns.split()]
        block["pieces"] = pieces
    return blocks


def source_of(name, pattern, source):
    """The source a piece is built from: a '*' in the source stands for what the pattern's one '*'
    matched in the piece's name."""
    if "*" not in source:
        return source
    if source.count("*") != 1 or pattern.count("*") != 1 or any(c in pattern for c in "?["):
        sys.exit(f"{TABLE}: '{pattern} from {source}': a '*' in a source stands for the one '*' of "
                 "its pattern, which has no other wildcard")
    before, after = pattern.split("*")
    return source.replace("*", name[len(before):len(name) - len(after)])


def licence_texts(copyright_file, synopsis):
    """The stand-alone License paragraphs of the licences a synopsis names; for one licence, its
    text alone."""
    names = re.split(r" or | and |, ", synopsis)
    paragraphs = {p.license.synopsis: p.dump().rstrip("\n") for p in copyright_file.all_license_paragraphs()}
    texts = [paragraphs[name] for name in names if name in paragraphs]
    if len(names) == 1:
        texts = [text.split("\n", 1)[1] if "\n" in text else "" for text in texts]
    return texts


def copyright_and_licence(paragraph):
    """The Copyright and License fields of a Files paragraph, as the file writes them."""
    kept, keep = [], False
    for line in paragraph.dump().splitlines():
        if not line[:1].isspace():
            keep = line.startswith(("Copyright:", "License:"))
        if keep:
            kept.append(line)
    return kept


def covering_paragraph(copyright_file, path, block, sources, fail):
    """The one paragraph of a copyright file that covers the sources of all a block's pieces, or
    None after failing."""
    found = {}
    for name, source in sources.items():
        paragraph = copyright_file.find_files_paragraph(source)
        if paragraph is None:
            fail(f"no paragraph of {path} covers {source}, the source of {name}")
            return None
        found.setdefault(paragraph.files, (paragraph, []))[1].append(name)
    if len(found) > 1:
        split = "; ".join(f"Files: {files[0]}... for {', '.join(names)}" for files, (_, names) in found.items())
        fail(f"{TABLE}: the pieces of the block for {block['package']} have different notices in {path} "
             f"({split}); split the block")
        return None
    return next(iter(found.values()))[0]


def copyright_notice(block, sources, fail):
    """The notice of a block's pieces from the package's copyright file, naming the patterns of the
    paragraph that cover their sources; or None after failing."""
    path = f"/usr/share/doc/{block['package']}/copyright"
    try:
        with open(path, encoding="utf-8") as file:
            copyright_file = copyright.Copyright(file)
    except (OSError, copyright.Error) as error:
        fail(f"{path} cannot be read as a machine-readable copyright file ({error})")
        return None
    paragraph = covering_paragraph(copyright_file, path, block, sources, fail)
    if paragraph is None:
        return None
    patterns = [p for p in paragraph.files if any(copyright.globs_to_re([p]).match(s) for s in sources.values())]
    text = "\n".join(copyright_and_licence(paragraph) + licence_texts(copyright_file, paragraph.license.synopsis))
    return f"Its notice, from {path} (Files: {' '.join(patterns)}):\n\n{text}\n"


def notice(block, names, fail):
    """A block's section of the notices: what its pieces do, their package and their notice."""
    what = block["what"]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", block["package"]],
                             capture_output=True, text=True, check=True).stdout
    section = f"\n\n{what}\n{'-' * len(what)}\nFrom {block['package']} {version}:\n"
    section += "".join(f"  {line}\n" for line in wrap(" ".join(sorted(names))))
    why = block.get("notice", "")
    if why.startswith("none: "):
        return section + "".join(f"{line}\n" for line in wrap(f"No notice is needed: {why[len('none: '):]}."))
    sources = {}
    for name, (pattern, source) in names.items():
        if source is None:
            fail(f"{TABLE}: the block for {block['package']} gives no source for {pattern} (PATTERN from SOURCE)")
            return None
        sources[name] = source_of(name, pattern, source)
    text = copyright_notice(block, sources, fail)
    return text and section + text


def block_pieces(block, package_of, covered):
    """The pieces of a block's package that its patterns name and no block before it covered, each
    with the (pattern, source) that names it; they are covered from now on."""
    names = {}
    for name in sorted(package_of):
        if package_of[name] != block["package"] or name in covered:
            continue
        pattern = next((p for p in block["pieces"] if fnmatch.fnmatchcase(name, p[0])), None)
        if pattern:
            names[name] = pattern
            covered.add(name)
    return names


def main(link_map, object_list, header_copy, header_origin, table, output):
    failures = []  # every one is named, not only the first
    fail = failures.append
    pieces = dict(linked_pieces(link_map))
    pieces.update(header_pieces(object_list, header_copy, header_origin))
    package_of_path = packages_of(pieces.values())
    package_of = {name: package_of_path.get(path) for name, path in pieces.items()}

    sections, covered = [], set()
    for block in read_table(table):
        names = block_pieces(block, package_of, covered)
        if not names:
            patterns = " ".join(pattern for pattern, _ in block["pieces"])
            fail(f"{TABLE} has a notice for {block['package']} ({patterns}), which the DLL no longer links")
            continue
        sections.append(notice(block, names, fail))
    for name in sorted(set(package_of) - covered):
        fail(f"{name} (from {package_of[name] or 'no Debian package'}) came into the DLL, "
             f"but {TABLE} gives it no notice")
    if failures:
        sys.exit("\n".join(f"FAIL: {failure}" for failure in failures))

    system = platform.freedesktop_os_release()["PRETTY_NAME"]
    intro = wrap(
        "WaypointDistance.asi is the project's own code, under the MIT licence in LICENSE.txt, linked with "
        f"the pieces below from {system} packages, as the link map of this very build shows them, with the "
        "notices their licences ask to go with every copy.")
    title = "Third-party notices for WaypointDistance.asi"
    text = f"{title}\n{'=' * len(title)}\n\n" + "".join(f"{line}\n" for line in intro) + "".join(sections)
    with open(output, "w", encoding="utf-8") as file:
        file.write(re.sub(r"^ \.$", "", text, flags=re.M))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])

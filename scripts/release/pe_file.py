#!/usr/bin/python3
# Reads what the checks need from a PE file (the DLL) through pefile, one table a command, as
# plain lines: its imports, its exports, its version resource, or its section table. Its
# differing_parts says where two builds of the DLL differ, for the release checks.
"""Usage: pe_file.py imports|exports|version|sections FILE"""
import sys

import pefile


def text(raw):
    return raw.decode("utf-8", "backslashreplace")


def symbol(name, ordinal):
    return text(name) if name else f"#{ordinal}"


def imports(pe):
    """One "DLL function" line a function the file imports, sorted."""
    tables = getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
    return sorted(f"{text(table.dll)} {symbol(entry.name, entry.ordinal)}" for table in tables
                  for entry in table.imports)


def exports(pe):
    """One line a function the file exports: its name, or #ordinal when it has none."""
    table = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    return [symbol(entry.name, entry.ordinal) for entry in table.symbols] if table else []


def listed(value):
    """The structures of pefile's version data: one, a list, or (newer pefile) a list a resource."""
    for item in value if isinstance(value, list) else [value]:
        yield from item if isinstance(item, list) else [item]


def dotted(most, least):
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def version(pe):
    """The fixed FILEVERSION and PRODUCTVERSION, then each StringFileInfo value, as "Name: value"."""
    lines = []
    for fixed in listed(getattr(pe, "VS_FIXEDFILEINFO", [])):
        lines.append(f"FILEVERSION: {dotted(fixed.FileVersionMS, fixed.FileVersionLS)}")
        lines.append(f"PRODUCTVERSION: {dotted(fixed.ProductVersionMS, fixed.ProductVersionLS)}")
    for info in listed(getattr(pe, "FileInfo", [])):
        for table in getattr(info, "StringTable", []):
            lines += [f"{text(name)}: {text(value)}" for name, value in table.entries.items()]
    return lines


def sections(pe):
    """One "offset size name" line a section with data in the file, in decimal bytes."""
    return [f"{section.PointerToRawData} {section.SizeOfRawData} {text(section.Name.rstrip(bytes(1)))}"
            for section in pe.sections if section.SizeOfRawData]


def differing_parts(ours, theirs):
    """Where two builds of a PE file differ, given as bytes, said by the parts of the first that
    hold the differing bytes: its sections (each with the padding that fills it out in the file),
    or its headers; by offsets alone where the first is no PE file."""
    sizes = f"{len(ours)} and {len(theirs)} bytes"
    offsets = [i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b]
    if not offsets:
        return "is the same" if len(ours) == len(theirs) else f"is one a prefix of the other ({sizes})"
    try:
        table = [line.split(" ", 2) for line in sections(pefile.PE(data=ours, fast_load=True))]
    except pefile.PEFormatError:
        return f"differs ({sizes}), from file offset {offsets[0]:#x}, and is no PE file"
    parts = {}
    for offset in offsets:
        part = next((f"section {name}" for start, size, name in table if int(start) <= offset < int(start) + int(size)),
                    "the PE headers, or data past the last section")
        parts[part] = parts.get(part, 0) + 1
    found = ", ".join(f"{part} ({count} bytes)" for part, count in sorted(parts.items()))
    return f"differs ({sizes}), from file offset {offsets[0]:#x}, in: {found}"


def main():
    commands = {"imports": imports, "exports": exports, "version": version, "sections": sections}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    try:
        pe = pefile.PE(sys.argv[2])
    except (OSError, pefile.PEFormatError) as error:
        sys.exit(f"error: {sys.argv[2]}: {error}")
    for line in commands[sys.argv[1]](pe):
        print(line)


if __name__ == "__main__":
    main()

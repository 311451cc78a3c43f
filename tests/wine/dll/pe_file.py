#!/usr/bin/python3
# Reads what the checks need from a PE file (the DLL) through pefile, one table a command, as
# plain lines: its imports, its exports, its version resource, or its section table.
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


main()

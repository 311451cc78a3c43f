#!/usr/bin/python3
# Reads what the checks need from a PE file (the DLL) through pefile, one table a command, as
# plain lines: its imports or its exports.
"""Usage: pe_file.py imports|exports FILE"""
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


def main():
    commands = {"imports": imports, "exports": exports}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    try:
        pe = pefile.PE(sys.argv[2])
    except (OSError, pefile.PEFormatError) as error:
        sys.exit(f"error: {sys.argv[2]}: {error}")
    for line in commands[sys.argv[1]](pe):
        print(line)


main()

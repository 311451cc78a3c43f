"""Writes the players' install guide, INSTALL.txt, in plain text for Notepad: the README's title
and first paragraph and its part for players, which are written once, in README.md, and the
guide's own part from the template. The package's build runs it with the recorded Python and
its standard library only, so that a release makes the same bytes again.

Usage: install_guide.py README TEMPLATE OUTPUT
"""

import re
import sys
import textwrap

WIDTH = 93
# The README's section for players, and its one part that is the README's alone.
PLAYERS_SECTION = "For players"
README_ONLY = {"Checking a download"}
# The template's lines that stand for parts of the README.
INTRO_LINE = "@README: title and first paragraph@"
PLAYERS_LINE = "@README: the part for players@"


class GuideError(Exception):
    pass


def plain(text, where):
    """Inline Markdown as plain text: code spans lose their backticks; anything else is refused."""
    text = text.replace("`", "")
    if re.search(r"\*\*|__|\]\(|<[a-z]", text):
        raise GuideError(f"{where}: Markdown the install guide cannot write as plain text: {text}")
    return text


def heading(title, underline):
    return [title, underline * len(title)]


def paragraph(lines, where):
    """A paragraph, or a numbered list with an item starting on each line that starts with its number."""
    items = []
    for line in lines:
        if re.match(r"\d+\. ", line) or not items:
            items.append([])
        items[-1].append(line.strip())
    out = []
    for item in items:
        text = plain(" ".join(item), where)
        number = re.match(r"\d+\. ", text)
        indent = " " * len(number.group(0)) if number else ""
        out += textwrap.wrap(text, WIDTH, subsequent_indent=indent, break_long_words=False, break_on_hyphens=False)
    return out


def table(rows, where):
    """A two-column table's rows after its header, as aligned columns."""
    cells = [[plain(cell.strip(), where) for cell in row.strip().strip("|").split("|")] for row in rows[2:]]
    if any(len(row) != 2 for row in cells):
        raise GuideError(f"{where}: a table the install guide cannot write: it has other than two columns")
    first = max(len(row[0]) for row in cells)
    return ["  " + key.ljust(first + 4) + what for key, what in cells]


def blocks(lines, start):
    """The Markdown blocks of lines, each with the README line it starts at."""
    i = 0
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        begin = i
        if lines[i].startswith("```"):
            i += 1
            while not lines[i].startswith("```"):
                i += 1
            i += 1
        elif lines[i].startswith("#"):
            i += 1
        else:
            while i < len(lines) and lines[i].strip() and not lines[i].startswith(("```", "#")):
                i += 1
        yield start + begin, lines[begin:i]


def convert(lines, start, readme):
    """The blocks as plain text, a blank line between them but after a heading."""
    out = []
    for number, block in blocks(lines, start):
        where = f"{readme}:{number + 1}"
        first = block[0]
        if first.startswith("```"):
            text = ["    " + line for line in block[1:-1]]
        elif first.startswith("# "):
            text = heading(first[2:], "=")
        elif first.startswith("### "):
            text = heading(first[4:], "-")
        elif first.startswith("|"):
            text = table(block, where)
        elif first.startswith(("#", "!", ">", "- ", "* ")):
            raise GuideError(f"{where}: a block the install guide cannot write as plain text: {first}")
        else:
            text = paragraph(block, where)
        out += text if first.startswith("#") else text + [""]
    return out


def section(lines, title, level):
    """The lines under a heading, up to the next heading of its level or higher, and where they start."""
    marker = "#" * level + " "
    starts = [i for i, line in enumerate(lines) if line == marker + title]
    if not starts:
        raise GuideError(f"the README has no section '{marker}{title}'")
    begin = starts[0] + 1
    end = begin
    while end < len(lines) and not re.match(r"#{1,%d} " % level, lines[end]):
        end += 1
    return lines[begin:end], begin


def players_part(lines, readme):
    body, begin = section(lines, PLAYERS_SECTION, 2)
    out = []
    subsections = [i for i, line in enumerate(body) if line.startswith("### ")]
    for here, after in zip(subsections, subsections[1:] + [len(body)]):
        if body[here][4:] not in README_ONLY:
            out += convert(body[here:after], begin + here, readme)
    return out


def intro(lines, readme):
    first_blank = lines.index("", 2)
    return convert(lines[:first_blank], 0, readme)


def main(readme, template, output):
    with open(readme, encoding="utf-8") as file:
        lines = file.read().splitlines()
    parts = {INTRO_LINE: intro(lines, readme)[:-1], PLAYERS_LINE: players_part(lines, readme)[:-1]}
    with open(template, encoding="utf-8") as file:
        guide = []
        for line in file.read().splitlines():
            guide += parts.get(line, [line])
    text = "\n".join(guide) + "\n"
    with open(output, "w", encoding="ascii", newline="\n") as file:
        file.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    try:
        main(*sys.argv[1:])
    except (GuideError, UnicodeEncodeError) as error:
        sys.exit(f"install_guide.py: {error}")

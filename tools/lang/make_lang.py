#!/usr/bin/env python3
"""Writes the language resources resources/lang/langN.txt from their readable sources.

The sources tools/lang/langN.utf8.ini are UTF-8 with LF line ends, one entry per line, written
exactly as the resource holds them. The resources are UTF-16LE with a byte-order mark and CR LF
line ends, the form the editor reads. Run this after editing a source and commit both; the
resources tests fail while a resource and its source differ.

    python3 tools/lang/make_lang.py          # write the three resources
    python3 tools/lang/make_lang.py --check  # only report sources and resources that differ

Before writing, each source is checked: every line is a section, a comment or an entry; an entry
with blanks is quoted as a whole ("Str001=Confirm 1"), since the reader splits items at blanks;
FontName, Title and every key of tools/lang/keys.txt are present and not empty.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
LANGUAGES = (1, 2, 3)


def check_source(number: int, text: str, keys: list[str]) -> list[str]:
    problems = []
    seen = {}
    section = None
    for line_no, line in enumerate(text.split("\n"), 1):
        where = f"lang{number}.utf8.ini:{line_no}"
        if line == "":
            continue
        if line.startswith('"'):
            if len(line) < 2 or not line.endswith('"') or '"' in line[1:-1].replace('""', ""):
                problems.append(f"{where}: a quoted entry must be quoted as a whole")
                continue
            item = line[1:-1].replace('""', '"')
        else:
            if any(c <= " " for c in line):
                problems.append(f"{where}: an entry with blanks must be quoted as a whole")
                continue
            item = line
        if item.startswith(";"):
            continue
        if item.startswith("[") and item.endswith("]"):
            section = item[1:-1].strip()
            continue
        if "=" not in item:
            problems.append(f"{where}: neither a section nor an entry")
            continue
        key, value = (part.strip() for part in item.split("=", 1))
        if section is None or section.lower() != f"lang{number}":
            problems.append(f"{where}: entry outside the section [lang{number}]")
        if key.lower() in seen:
            problems.append(f"{where}: {key} repeats line {seen[key.lower()]}")
        seen[key.lower()] = line_no
        if value == "":
            problems.append(f"{where}: {key} is empty")
    for key in ["FontName", "Title"] + keys:
        if key.lower() not in seen:
            problems.append(f"lang{number}.utf8.ini: {key} is missing")
    return problems


def resource_bytes(text: str) -> bytes:
    return b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le")


def main() -> int:
    check_only = "--check" in sys.argv[1:]
    keys = (HERE / "keys.txt").read_text(encoding="utf-8").split()
    failed = False
    for number in LANGUAGES:
        source = HERE / f"lang{number}.utf8.ini"
        target = ROOT / "resources" / "lang" / f"lang{number}.txt"
        text = source.read_bytes().decode("utf-8")
        if "\r" in text or text.startswith("\ufeff"):
            print(f"{source.name}: use LF line ends and no byte-order mark", file=sys.stderr)
            failed = True
            continue
        problems = check_source(number, text, keys)
        for p in problems:
            print(p, file=sys.stderr)
        if problems:
            failed = True
            continue
        data = resource_bytes(text)
        current = target.read_bytes() if target.exists() else None
        if current == data:
            continue
        if check_only:
            print(f"{target.relative_to(ROOT)} differs from {source.name}", file=sys.stderr)
            failed = True
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            print(f"wrote {target.relative_to(ROOT)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

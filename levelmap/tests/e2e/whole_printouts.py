#!/usr/bin/env python3
"""Checks that each file holds whole printouts of one level and nothing else.

Usage: whole_printouts.py COUNT FILE [COUNT FILE ...]; COUNT is the number of printouts wanted,
or - for any number. Says what is wrong and fails, else prints nothing.
"""
import sys

SIZE = 11740  # the header, 90 rows of 128 cells and their line ends, the form feed
HEADER = b"Vorn Tasil Map:  Episode "

problems = []
arguments = sys.argv[1:]
for wanted, name in zip(arguments[::2], arguments[1::2]):
    try:
        data = open(name, "rb").read()
    except OSError as error:
        problems.append(f"{name}: {error.strerror}")
        continue
    if len(data) % SIZE:
        problems.append(f"{name}: {len(data)} bytes are not whole printouts of {SIZE}")
        continue
    pages = [data[i:i + SIZE] for i in range(0, len(data), SIZE)]
    if wanted != "-" and len(pages) != int(wanted):
        problems.append(f"{name}: {len(pages)} printouts, wanted {wanted}")
    for number, page in enumerate(pages, 1):
        if not page.startswith(HEADER) or not page.endswith(b"\r\n\f") or page != pages[0]:
            problems.append(f"{name}: printout {number} is not a whole page like the first: "
                            f"{page[:40]!r} ... {page[-8:]!r}")
            break
print("\n".join(problems))
sys.exit(1 if problems else 0)

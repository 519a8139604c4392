#!/usr/bin/env python3
"""Reads an .xlsx file written by the export back with openpyxl and compares it with the
rows expected.

usage: check_workbook.py [--qsl] WORKBOOK.xlsx EXPECTED.tsv [MOST_CELLS]

EXPECTED.tsv is UTF-8 text, one sheet row a line, cells separated by tabs. Each cell is
a type letter followed by the cell's text: "t" text, "n" number, "d" date (yyyy/mm/dd),
"h" time (hh:mm); an empty cell is empty. Besides the cells and their types it checks
what the export promises of the sheet's look: the number formats of the columns (text in
B..F and I..K, yy/mm/dd in G and hh:mm in H from row 2), every cell centred vertically,
the header row centred with a medium top and a thin bottom border, the last row's medium
bottom border and the table's medium left and right edges, the title row frozen, and
every column as wide as its widest shown text (Shift-JIS bytes, dates as yy/mm/dd) plus
two, at most 60. Cells inside the table that no row reaches may be missing; with
MOST_CELLS, the sheet may hold no more cells than that (a short row is not padded out to
the widest one). With --qsl the sheet is a log file's, with the column "QSL" after "Mode":
its text columns run I..L. Exits 0 when all hold, else prints what differs and exits 1.
"""
import datetime
import sys

import openpyxl
from openpyxl.utils import get_column_letter

MAX_WIDTH = 60


LAST_TEXT_COLUMN = 11


def expected_format(row, column):
    if 2 <= column <= 6 or 9 <= column <= LAST_TEXT_COLUMN:
        return "@"
    if column == 7 and row >= 2:
        return "yy/mm/dd"
    if column == 8 and row >= 2:
        return "hh:mm"
    return "General"


def shown_width(kind, text):
    if kind == "d":
        return 8
    if kind == "h":
        return 5
    return len(text.encode("cp932", errors="replace"))


def value_problem(kind, text, cell):
    """What is wrong with the cell's value and type, or None."""
    value = cell.value if cell is not None else None
    if kind == "":
        return None if value in (None, "") else "%r, expected empty" % (value,)
    if value is None:
        return "empty, expected %s%r" % (kind, text)
    if kind == "t":
        if cell.data_type != "s" or value != text:
            return "%r (type %s), expected the text %r" % (value, cell.data_type, text)
    elif kind == "n":
        if cell.data_type != "n" or cell.is_date or value != float(text):
            return "%r (type %s), expected the number %s" % (value, cell.data_type, text)
    elif kind == "d":
        want = datetime.datetime.strptime(text, "%Y/%m/%d")
        if not cell.is_date or value != want:
            return "%r, expected the date %s" % (value, text)
    elif kind == "h":
        want = datetime.datetime.strptime(text, "%H:%M").time()
        got = value.time() if isinstance(value, datetime.datetime) else value
        if not cell.is_date or got != want:
            return "%r, expected the time %s" % (value, text)
    else:
        return "unknown expected type %r" % kind
    return None


def main():
    global LAST_TEXT_COLUMN
    if "--qsl" in sys.argv:
        sys.argv.remove("--qsl")
        LAST_TEXT_COLUMN = 12
    workbook, expected_file = sys.argv[1], sys.argv[2]
    with open(expected_file, encoding="utf-8") as source:
        rows = [[(c[:1], c[1:]) for c in line.rstrip("\n").split("\t")]
                for line in source if line.rstrip("\n") != ""]
    sheet = openpyxl.load_workbook(workbook).worksheets[0]
    cells = {(cell.row, cell.column): cell for row in sheet.iter_rows() for cell in row
             if cell.value is not None or cell.has_style}
    problems = []
    widest = max(len(row) for row in rows)
    widths = [0] * (widest + 1)
    for r, row in enumerate(rows, start=1):
        for c in range(1, widest + 1):
            kind, text = row[c - 1] if c <= len(row) else ("", "")
            cell = cells.get((r, c))
            problem = value_problem(kind, text, cell)
            if problem:
                problems.append("%s%d: %s" % (get_column_letter(c), r, problem))
            if kind:
                widths[c] = max(widths[c], shown_width(kind, text))
            edge = r == 1 or r == len(rows) or c == 1 or c == widest
            if cell is None:
                if edge or c <= len(row):
                    problems.append("%s%d: no cell (the table's borders need one)" % (get_column_letter(c), r))
                continue
            if cell.number_format != expected_format(r, c):
                problems.append("%s%d: format %r" % (get_column_letter(c), r, cell.number_format))
            if cell.alignment.vertical != "center":
                problems.append("%s%d: not centred vertically" % (get_column_letter(c), r))
            border = cell.border
            if r == 1 and (cell.alignment.horizontal != "center" or border.top.style != "medium" or
                           (len(rows) > 1 and border.bottom.style != "thin")):
                problems.append("%s%d: header look" % (get_column_letter(c), r))
            if r == len(rows) and border.bottom.style != "medium":
                problems.append("%s%d: last row without its medium bottom" % (get_column_letter(c), r))
            if (c == 1 and border.left.style != "medium") or (c == widest and border.right.style != "medium"):
                problems.append("%s%d: table edge" % (get_column_letter(c), r))
    if len(sys.argv) > 3 and len(cells) > int(sys.argv[3]):
        problems.append("%d cells, at most %s expected" % (len(cells), sys.argv[3]))
    extra = [key for key in cells if key[0] > len(rows) or key[1] > widest]
    if extra:
        problems.append("cells outside the table: %r" % sorted(extra)[:5])
    if sheet.freeze_panes != "A2":
        problems.append("title row not frozen: %r" % sheet.freeze_panes)
    for c in range(1, widest + 1):
        want = min(MAX_WIDTH, widths[c] + 2)
        got = sheet.column_dimensions[get_column_letter(c)].width
        if got is None or not want <= got <= want + 1:
            problems.append("column %s: width %r, expected about %d" % (get_column_letter(c), got, want))
    for problem in problems[:20]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

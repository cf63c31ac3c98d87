#!/usr/bin/python3
"""Reads a workbook as a user's spreadsheet program would and prints its first sheet as JSON.

Usage: dump_xlsx.py FILE.xlsx

Output: {"cells": {"A1": {...}}, "merges": [...], "rows": {"1": height}, "cols": {"1": width},
"print_title_rows": "$2:$2" or null, "margins": {...}}. A cell carries its value "v", openpyxl's
type "t" ("s" text, "n" number, "d" date), the raw type of the file "raw" (the t attribute:
"inlineStr", "s", "str", "n", ...), its style index in the file "xf", its number format, font, alignment and borders (style and
ARGB colour per edge). Needs Debian's python3-openpyxl.
"""
import datetime
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.cell.cell import MergedCell
from openpyxl.utils.datetime import to_excel

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def raw_cells(path, sheet_file):
    """The type (t, "n" when absent) and style index (s, 0 when absent) of every cell element in
    the sheet's XML. openpyxl keeps the style of the first cell of a merged range only."""
    with zipfile.ZipFile(path) as z:
        root = ET.fromstring(z.read(sheet_file))
    return {c.get("r"): (c.get("t", "n"), int(c.get("s", "0"))) for c in root.iter(NS + "c")}


def merged_style(wb, xf):
    """The font, alignment and borders of style index xf. openpyxl shows the cells of a merged
    range other than the first without a style of their own; the file has one for each."""
    a = wb._cell_styles[xf]
    return wb._fonts[a.fontId], wb._alignments[a.alignmentId], wb._borders[a.borderId]


def colour(c):
    if c is None:
        return None
    return c.rgb if isinstance(c.rgb, str) else None


def side(s):
    return {"style": s.style, "color": colour(s.color)} if s is not None and s.style else None


def main():
    path = sys.argv[1]
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    raw = raw_cells(path, "xl/worksheets/sheet1.xml")
    cells = {}
    for (row, col), c in sorted(ws._cells.items()):
        v = c.value
        serial = None
        if isinstance(v, (datetime.datetime, datetime.date)):
            serial = to_excel(v)
            v = v.isoformat()
        kind, xf = raw.get(c.coordinate, (None, None))
        font, align, border = c.font, c.alignment, c.border
        if isinstance(c, MergedCell) and xf is not None:
            font, align, border = merged_style(wb, xf)
        cells[c.coordinate] = {
            "v": v,
            "t": c.data_type,
            "raw": kind,
            "xf": xf,
            "serial": serial,
            "format": c.number_format,
            "font": {"name": font.name, "size": font.sz, "bold": bool(font.b), "italic": bool(font.i)},
            "h": align.horizontal,
            "v_align": align.vertical,
            "wrap": bool(align.wrap_text),
            "border": {e: side(getattr(border, e)) for e in ("left", "right", "top", "bottom")},
        }
    cols = {}
    for dim in ws.column_dimensions.values():
        if dim.customWidth and dim.min:
            for i in range(dim.min, dim.max + 1):
                cols[str(i)] = dim.width
    rows = {str(r): d.ht for r, d in ws.row_dimensions.items() if d.ht is not None}
    m = ws.page_margins
    out = {
        "cells": cells,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "rows": rows,
        "cols": cols,
        "print_title_rows": ws.print_title_rows,
        "margins": {"left": m.left, "right": m.right, "top": m.top, "bottom": m.bottom},
    }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()

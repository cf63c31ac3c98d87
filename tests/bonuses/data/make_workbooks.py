#!/usr/bin/python3
# Makes the small workbooks of the bonus import tests and of the workbook reader's fuzz corpus:
# .xls with xlwt (Debian python3-xlwt), .xlsx and .ods by hand (zips of XML), and
# broken ones cut from them. Run with the system Python: /usr/bin/python3 make_workbooks.py
import io, os, sys, zipfile
import xlwt
from xml.sax.saxutils import escape

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "..", "..", "..", "fuzz", "corpus", "workbook")

ROWS = [["Номер", "ФИО", "Бонус"], [100, "IVANOVA", 1000.5], ["0000101", "PETROV", -150],
        ["итого", "", ""], [102, "SIDOROV", "12,50"]]

def xls(rows):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Бонусы")
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v != "":
                ws.write(r, c, v)
    out = io.BytesIO()
    wb.save(out)
    return out.getvalue()

def xlsx(rows, formulas=()):
    # the parts a spreadsheet program writes, texts in the shared strings
    strings = []
    def ref(r, c):
        return "%s%d" % (chr(ord("A") + c), r + 1)
    def cell(r, c, v):
        if isinstance(v, bool):
            return '<c r="%s" t="b"><v>%d</v></c>' % (ref(r, c), v)
        if isinstance(v, (int, float)):
            return '<c r="%s"><v>%s</v></c>' % (ref(r, c), v)
        strings.append(v)
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref(r, c), len(strings) - 1)
    data = ""
    for r, row in enumerate(rows):
        cells = "".join(cell(r, c, v) for c, v in enumerate(row) if v != "")
        cells += "".join('<c r="%s"><f>%s</f><v>%s</v></c>' % (ref(r, c), f, v) for (fr, c, f, v) in formulas if fr == r)
        data += '<row r="%d">%s</row>' % (r + 1, cells)
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    sst = "".join("<si><t>%s</t></si>" % escape(t) for t in strings)
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
            '</Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel,
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook %s xmlns:r="%s"><sheets>'
            '<sheet name="Бонусы" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel),
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>' % (rel, rel),
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (ns, data),
        "xl/sharedStrings.xml": '<?xml version="1.0" encoding="UTF-8"?><sst %s count="%d" uniqueCount="%d">%s</sst>' % (ns, len(strings), len(strings), sst),
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode("utf-8"))
    return out.getvalue()

def ods(rows):
    def cell(v):
        if v == "":
            return "<table:table-cell/>"
        if isinstance(v, (int, float)):
            return '<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' % (v, v)
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % v
    body = "".join("<table:table-row>%s</table:table-row>" % "".join(cell(v) for v in row) for row in rows)
    content = ('<?xml version="1.0" encoding="UTF-8"?>'
               '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
               '<office:body><office:spreadsheet><table:table table:name="Sheet1">%s</table:table>'
               '</office:spreadsheet></office:body></office:document-content>') % body
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)
        z.writestr("content.xml", content, zipfile.ZIP_DEFLATED)
    return out.getvalue()

def encrypted(data):
    # a compound file whose stream is named as an encrypted package's: what a password-protected
    # workbook looks like to a reader without the password
    name = "Workbook".encode("utf-16-le")
    at = data.find(name)
    new = "EncryptionInfo".encode("utf-16-le") + b"\0\0"
    b = bytearray(data)
    b[at:at + 64] = new.ljust(64, b"\0")
    b[at + 64:at + 66] = len(new).to_bytes(2, "little")
    return bytes(b)

def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)

good_xls = xls(ROWS)
write(here, "bonuses.xls", good_xls)
write(here, "protected.xls", encrypted(good_xls))
write(here, "truncated.xls", good_xls[: len(good_xls) // 2])

write(corpus, "valid.xls", good_xls)
write(corpus, "valid.xlsx", xlsx(ROWS))
write(corpus, "valid.ods", ods(ROWS))
write(corpus, "four-columns.xlsx", xlsx([[1, "A", 2, "note"], [2, "B", 3], [3, "C", 4]]))
write(corpus, "formulas.xlsx", xlsx([[1, "A", 2], [3, "B", True], ["", "", "", "", "stray"]],
                                     formulas=[(2, 0, "1+2", 3), (2, 2, "1/0", "#DIV/0!")]))
write(corpus, "empty.bin", b"")
write(corpus, "truncated.xlsx", xlsx(ROWS)[:700])
write(corpus, "truncated.xls", good_xls[: len(good_xls) // 2])
write(corpus, "protected.xls", encrypted(good_xls))
write(corpus, "not-a-workbook.txt", "Номер;ФИО;Бонус\n100;IVANOVA;1000\n".encode("utf-8"))
z = io.BytesIO()
with zipfile.ZipFile(z, "w") as zz:
    zz.writestr("readme.txt", "not a workbook")
write(corpus, "plain.zip", z.getvalue())

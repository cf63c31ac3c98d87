#!/usr/bin/python3
# Makes the corpus of files written by the tools an office really uses, into the folder given:
# the same bonus sheet written by XlsxWriter (shared strings, and inline strings in its
# constant-memory mode), openpyxl, pandas (over openpyxl and over XlsxWriter); and, when
# LibreOffice is installed (soffice on the PATH), that sheet saved by LibreOffice as .ods, .xls
# and .xlsx, and a price list saved by LibreOffice as a dBASE table. Run with the system Python
# (the Debian packages python3-openpyxl, python3-xlsxwriter, python3-pandas):
#   /usr/bin/python3 make_producers.py OUTDIR
# Every file of a tool that is missing is simply not made; the tests say what they skip.
import csv, datetime, os, shutil, subprocess, sys, tempfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

# The bonus sheet: (number, name, bonus) per row; the bonus kinds every producer can write.
HEADER = ["Номер", "ФИО", "Бонус"]
ROWS = [
    (100, "IVANOVA M", 1000.5),
    ("0000101", "PETROV P", -150),
    (102, "SIDOROV S", ("formula", "=500*2", 1000)),
    (103, "NEWCOMER N", "1 234,56"),
    (104, "DATE D", datetime.date(2026, 12, 1)),
    (105, "BOOL B", True),
    (106, "ERROR E", ("formula", "=1/0", "#DIV/0!")),
    (107, "EMPTY E", None),
    (108, "MERGED M", 300),      # its bonus cell merged with the row below
    (109, "UNDER MERGE U", None),
    ("итого", "", 2385.06),
    (110, "Кириллица К", 42),
]


def xlsxwriter_book(path, **options):
    import xlsxwriter
    wb = xlsxwriter.Workbook(path, options)
    ws = wb.add_worksheet("Бонусы")
    date = wb.add_format({"num_format": "dd.mm.yyyy"})
    ws.write_row(0, 0, HEADER)
    for r, (n, name, bonus) in enumerate(ROWS, start=1):
        ws.write(r, 0, n)
        ws.write(r, 1, name)
        if isinstance(bonus, tuple):
            ws.write_formula(r, 2, bonus[1], None, bonus[2])
        elif isinstance(bonus, bool):
            ws.write_boolean(r, 2, bonus)
        elif isinstance(bonus, datetime.date):
            ws.write_datetime(r, 2, datetime.datetime(bonus.year, bonus.month, bonus.day), date)
        elif name == "MERGED M":
            ws.merge_range(r, 2, r + 1, 2, bonus)
        elif bonus is not None:
            ws.write(r, 2, bonus)
    wb.close()


def openpyxl_book(path):
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Бонусы"
    ws.append(HEADER)
    for r, (n, name, bonus) in enumerate(ROWS, start=2):
        ws.cell(r, 1, n)
        ws.cell(r, 2, name)
        if isinstance(bonus, tuple):
            if bonus[2] == "#DIV/0!":
                c = ws.cell(r, 3, "#DIV/0!")
                c.data_type = "e"
            else:
                ws.cell(r, 3, bonus[1])  # openpyxl saves a formula without its result
        elif isinstance(bonus, datetime.date):
            ws.cell(r, 3, bonus).number_format = "DD.MM.YYYY"
        elif bonus is not None:
            ws.cell(r, 3, bonus)
    merged = next(i for i, row in enumerate(ROWS, start=2) if row[1] == "MERGED M")
    ws.merge_cells(start_row=merged, start_column=3, end_row=merged + 1, end_column=3)
    wb.save(path)


def pandas_book(path, engine):
    import pandas
    rows = [(n, name, bonus) for n, name, bonus in ROWS if not isinstance(bonus, tuple) and name != "MERGED M"
            and name != "UNDER MERGE U"]
    frame = pandas.DataFrame(rows, columns=HEADER)
    frame.to_excel(path, index=False, engine=engine, sheet_name="Бонусы")


def made(what, fn, *args, **options):
    try:
        fn(*args, **options)
    except ImportError as e:
        print("not made: %s (%s)" % (what, e), file=sys.stderr)


made("xlsxwriter", xlsxwriter_book, os.path.join(out, "xlsxwriter.xlsx"))
made("xlsxwriter inline", xlsxwriter_book, os.path.join(out, "xlsxwriter-inline.xlsx"), constant_memory=True)
made("openpyxl", openpyxl_book, os.path.join(out, "openpyxl.xlsx"))
made("pandas openpyxl", pandas_book, os.path.join(out, "pandas-openpyxl.xlsx"), "openpyxl")
made("pandas xlsxwriter", pandas_book, os.path.join(out, "pandas-xlsxwriter.xlsx"), "xlsxwriter")

# LibreOffice: the XlsxWriter sheet opened and saved in each format, and the price list as a
# dBASE table (LibreOffice writes its text in UTF-8 unless told otherwise).
soffice = shutil.which("soffice")
if soffice and os.path.exists(os.path.join(out, "xlsxwriter.xlsx")):
    work = tempfile.mkdtemp(prefix="tovarix-lo-")
    try:
        shutil.copy(os.path.join(out, "xlsxwriter.xlsx"), os.path.join(work, "libreoffice.xlsx"))
        with open(os.path.join(work, "price-utf8.csv"), "w", encoding="utf-8", newline="") as f:
            w = csv.writer(f)
            w.writerow(["ARTICLE", "CODE", "NAME", "UNIT", "SCORE", "PRICE"])
            # (LibreOffice sizes the fields by the first record: the longest name and widest numbers first)
            w.writerow([123456, 1, "Шампунь Ёлка с ромашкой", "шт", 1.5, 99.95])
            w.writerow([750000, 2, "Набор «Утро»", "шт", 2, 25])
            w.writerow([900001, 3, "Крем для рук", "шт", 0.25, 10.25])
        profile = "file://" + os.path.join(work, "profile")
        env = dict(os.environ, HOME=work)
        for target, source, options in (("ods", "libreoffice.xlsx", []), ("xls", "libreoffice.xlsx", []),
                                        ("dbf", "price-utf8.csv", ["--infilter=CSV:44,34,76,1"])):
            subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore"] + options +
                           ["--convert-to", target, "--outdir", out, os.path.join(work, source)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=300)
        # the .xlsx LibreOffice writes itself, from its own .ods
        subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to", "xlsx",
                        "--outdir", work, os.path.join(out, "libreoffice.ods")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=300)
        shutil.copy(os.path.join(work, "libreoffice.xlsx"), os.path.join(out, "libreoffice.xlsx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)

#!/usr/bin/python3
# Makes the .xls workbooks whose formulas carry cached results: openpyxl writes an .xlsx with
# formulas and no results, LibreOffice (headless) computes them and saves a BIFF8 copy.
# Run once by hand; the .xls files are kept beside this script (LibreOffice is not needed to test).
#   /usr/bin/python3 make_formula_books.py OUTDIR
import datetime, os, shutil, subprocess, sys, tempfile

import openpyxl

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(__file__))
work = tempfile.mkdtemp()
wb = openpyxl.Workbook()
first = wb.active
first.title = "Capa"
first["A1"] = "not the active sheet"
data = wb.create_sheet("Fórmulas")
data["A1"] = 2
data["B1"] = 40
data["A2"] = "=A1+B1"                 # number result
data["B2"] = '="Olá, "&"mundo"'       # string result
data["A3"] = "=A1<B1"                 # boolean result
data["B3"] = "=A1/0"                  # error result
data["A4"] = '=""'                    # empty string result: no cell
data["B4"] = "=NA()"                  # error result
data["A5"] = "=B1*1.5"                # 60: a whole number
data["B5"] = "=B1/3"                  # 13.333...
data["A6"] = '=REPT("x",300)&"€"'     # a long string result with a character outside Latin-1
data["B6"] = "=-A1/8"                 # -0.25
data["A7"] = 1234567.89
data["B7"] = -1
data["A8"] = datetime.datetime(2026, 12, 17, 10, 30)
data["B8"] = datetime.time(13, 45, 30)
data["A9"] = datetime.date(1900, 2, 27)
data["B9"] = True
data["A10"] = "two\nlines"
data["B10"] = "ção€"
chart = wb.create_sheet("Outra")
chart["C3"] = "third sheet"
wb.active = 1
source = os.path.join(work, "formulas.xlsx")
wb.save(source)
env = dict(os.environ, HOME=work)
subprocess.run(["soffice", "--headless", "--convert-to", "xls:MS Excel 97", "--outdir", work, source],
               check=True, env=env, stdout=subprocess.DEVNULL)
shutil.move(os.path.join(work, "formulas.xls"), os.path.join(out, "formulas-biff8.xls"))
shutil.rmtree(work)

#!/usr/bin/python3
# Prints a workbook as JSON for the export tests: the streams of its compound
# file (olefile) and every sheet's cells as a reader of the format sees them
# (xlrd). Run with Debian's python3, where python3-xlrd and python3-olefile live.
import json
import sys

import olefile
import xlrd


def main(path):
    ole = olefile.OleFileIO(path)
    streams = ['/'.join(s) for s in ole.listdir()]
    ole.close()
    book = xlrd.open_workbook(path)
    sheets = []
    for sh in book.sheets():
        cells = []
        for r in range(sh.nrows):
            for c, cell in enumerate(sh.row(r)):
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    cells.append([r, c, 'n', cell.value])
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    cells.append([r, c, 's', cell.value])
        sheets.append({'name': sh.name, 'rows': sh.nrows, 'cols': sh.ncols, 'cells': cells})
    json.dump({'streams': streams, 'codepage': book.codepage, 'sheets': sheets}, sys.stdout)


if __name__ == '__main__':
    main(sys.argv[1])

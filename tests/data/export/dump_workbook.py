#!/usr/bin/python3
# Prints a workbook for the export tests, one item a line: the streams of its
# compound file (olefile) and every sheet's cells as a reader of the format
# sees them (xlrd). Texts are written as hex of their UTF-8, numbers by repr.
# Run with Debian's python3, where python3-xlrd and python3-olefile live.
#   stream <name> | codepage <n> | sheet <hex name> <rows> <cols>
#   n <row> <col> <number> | s <row> <col> <hex text>
import sys

import olefile
import xlrd


def hexed(text):
    return text.encode('utf-8').hex() or '-'


def main(path):
    out = []
    ole = olefile.OleFileIO(path)
    for s in ole.listdir():
        out.append('stream %s' % hexed('/'.join(s)))
    ole.close()
    book = xlrd.open_workbook(path)
    out.append('codepage %d' % (book.codepage or 0))
    for sh in book.sheets():
        out.append('sheet %s %d %d' % (hexed(sh.name), sh.nrows, sh.ncols))
        for r in range(sh.nrows):
            for c, cell in enumerate(sh.row(r)):
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.append('n %d %d %r' % (r, c, cell.value))
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    out.append('s %d %d %s' % (r, c, hexed(cell.value)))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])

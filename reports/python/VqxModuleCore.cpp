// The core part of the module "vqx": imports, limits, messages, module state,
// the logger, VqxException, the graph, table and summary objects,
// _Initialize and _CheckType. Python source, kept with LF here and given
// CRLF line ends when the module is built.
#include "reports/python/VqxModule.h"

namespace NVqx {

const char* const kVersionHistory = R"PY(
# Version 0 : Prototyping.
# Version 1 : Initial implementation.
)PY";

const char* const kCoreSource = R"PY(
"""Quorvane vqx module for advanced reports."""
import io
import json
import logging
import re
import sys
import traceback
import pprint as pp
import numpy as np
from os import environ, path

_MAX_PLOTS = 8+1
_MAX_OVERLAYS = 8
_MAX_TABLE_COL = 8
_MAX_TABLE_COL_LEN = 8000
_MAX_SUMMARY_LEN = 8000
_MAX_GRAPHS = 10
_MAX_TABLES = 10
_MAX_SUMMARIES = 10
# What a script may write to its standard output and error before the rest
# is cut (characters kept of each).
_MAX_CAPTURED_TEXT = 65536

_VQX_TYPE_PHYSISORPTION = "Physisorption"
_VQX_TYPE_CHEMISORPTION = "Chemisorption"
_VQX_TYPE_DYNAMIC_CHEMISORPTION = "Dynamic Analysis"
_VQX_TYPE_SELECTIVE_ADSORPTION = "Selective Adsorption"
_VQX_TYPE_HGPOROSIMETRY = "HgPorosimetry"
_VQX_TYPE_PYCNOMETRY = "Pycnometry"
_VQX_TYPE_PARTICLE_SIZING = "ParticleSizing"
_VQX_TYPE_MULTITYPE = "MultiType"
_VQX_TYPE_SERVICE_TEST = "Service Test"

_VQX_BAD_LOGGER_ARGUMENTS = "Could not initialize logger because of bad argument for the log level."
_VQX_ERROR_INVALID_INSTRUMENT = "A python call has been made which is not supported by a '%s' sample."
_VQX_ERROR_ITEM_UNAVAILABLE = "the '%s' item '%s' is not available"

_VQX_ERROR_GRAPH_DATATYPE = "Graphical report title and labels must be convertible to strings; x- and y-data must be convertible to lists of floats; flags must be convertible to bools."
_VQX_ERROR_GRAPH_MAX = "Maximum number of graphical reports is %d." % _MAX_GRAPHS
_VQX_ERROR_GRAPH_CREATE = "Error creating graph."
_VQX_ERROR_GRAPH_ACCESS = "Could not access a graphical report when graph.add() or graph.addyy() was called; create a graphical report before adding graph data."
_VQX_ERROR_GRAPH_XY_CONVERT = "Graph (x, y) arguments must be convertible to lists of floats."
_VQX_ERROR_GRAPH_XY_EMPTY = "Graph (x, y) data must contain 1 or more values."
_VQX_ERROR_GRAPH_XY_LENGTH = "Graph (x, y) data must be of the same length."
_VQX_ERROR_GRAPH_XY_DATA = "Graph (x, y) data must contain 1 or more values and must be of the same length."
_VQX_ERROR_GRAPH_MAX_PLOTS = "Graphical reports are limited to %d data sets." % _MAX_PLOTS
_VQX_ERROR_GRAPH_COLOR = "Graph color must be specified as an HTML hex code string (e.g., '#4169e1') or a three-element list or tuple (e.g., [65,105,225])."
_VQX_ERROR_GRAPH_LINESTYLE = "Graph line style must be one of the specified style strings (e.g., '-', '--', '.', '-.', '-..')."
_VQX_ERROR_GRAPH_MARKER = "Graph marker style must be one of the specified style strings (e.g., '+', 'o', 'x', '^', 'v', 's', 'd', '8', '~')."
_VQX_ERROR_GRAPH_TYPE = "Graph type must be one of the specified type strings (e.g., 'curve', 'points', 'both', 'hist')."
_VQX_ERROR_GRAPH_INTERPOLATION = "Curve interpolation must be 'linear' or 'akima'."

_VQX_ERROR_TABLE_DATATYPE = "Tabular report title, table names, and column headers must be convertible to strings; column data must be convertible to a list of strings."
_VQX_ERROR_TABLE_MAX = "Maximum number of tabular reports is %d." % _MAX_TABLES
_VQX_ERROR_TABLE_CREATE = "Error creating table."
_VQX_ERROR_TABLE_ACCESS = "Could not access a tabular report when table.addtable() was called; create a tabular report with table() before adding tables."
_VQX_ERROR_TABLE_COLUMN_ACCESS = "Could not access a table when table.addcolumn() was called; start a table with table.addtable() before adding table columns."
_VQX_ERROR_TABLE_COLUMN_REPORT = "Could not access a table when table.addcolumn() was called; create a tabular report with table() and start a table with table.addtable() before adding table columns."
_VQX_ERROR_TABLE_MAX_COL = "Tables are limited to %d columns." % _MAX_TABLE_COL
_VQX_ERROR_TABLE_COLUMN_CONVERT = "Table column arguments must be convertible to a list of strings."
_VQX_ERROR_TABLE_COLUMN_LENGTH = "Table columns must contain 1 or more values and must be of the same length."
_VQX_ERROR_TABLE_MAX_COL_LEN = "Table columns are limited to %d values." % _MAX_TABLE_COL_LEN

_VQX_ERROR_SUMMARY_DATATYPE = "Summary report title and summary section names must be convertible to strings; label and value arguments must be convertible to lists of strings."
_VQX_ERROR_SUMMARY_MAX = "Maximum number of summary reports is %d." % _MAX_SUMMARIES
_VQX_ERROR_SUMMARY_CREATE = "Error creating summary."
_VQX_ERROR_SUMMARY_ACCESS = "Could not access a summary report when summary.add() was called; create a summary report before adding summary sections."
_VQX_ERROR_SUMMARY_CONVERT = "Summary label and value arguments must be convertible to lists of strings."
_VQX_ERROR_SUMMARY_LENGTH = "Summary labels and values must contain 1 or more values and must be of the same length."
_VQX_ERROR_SUMMARY_MAX_LEN = "Summaries are limited to %d values." % _MAX_SUMMARY_LEN

_VQX_ERROR_REPORT_BAD_REPORTNAME = "The report name '%s' is not available."
_VQX_ERROR_REPORT_BAD_RESULTNAME = "The result '%s' is not available in the report '%s'."
_VQX_ERROR_PART_INVALID_ARG = "Invalid arguments to '%s'."

_param = {}
_graph = []
_table = []
_summary = []
_control = []
_lastError = ""


class _BoundedText(io.TextIOBase):
    """A text buffer that keeps the first _MAX_CAPTURED_TEXT characters
    written to it and counts the rest, so a script that prints without end
    cannot fill the program's memory."""

    def __init__(self, limit=_MAX_CAPTURED_TEXT):
        io.TextIOBase.__init__(self)
        self._parts = []
        self._kept = 0
        self._cut = 0
        self._limit = limit

    def writable(self):
        return True

    def write(self, s):
        if not isinstance(s, str):
            raise TypeError("write() argument must be str, not %s" % type(s).__name__)
        n = len(s)
        room = self._limit - self._kept
        if room > 0:
            part = s[:room]
            self._parts.append(part)
            self._kept += len(part)
            self._cut += n - len(part)
        else:
            self._cut += n
        return n

    def getvalue(self):
        text = "".join(self._parts)
        if self._cut:
            text += "\n[%d more characters were written and not kept]\n" % self._cut
        return text


_stdout = _BoundedText()
_stderr = _BoundedText()
_reHexColor = re.compile("^#[a-fA-F0-9]{6}$")


class _Logger(object):
    _LEVELS = {"debug": logging.DEBUG, "info": logging.INFO, "warning": logging.WARNING,
               "error": logging.ERROR, "critical": logging.CRITICAL}

    def __init__(self, value=False, level="debug", filename="pylog.log"):
        self._on = bool(value)
        self._log = None
        if self._on:
            try:
                lvl = self._LEVELS[str(level).lower()]
            except Exception:
                raise VqxException(_VQX_BAD_LOGGER_ARGUMENTS)
            self._log = logging.getLogger("vqx")
            handler = logging.FileHandler(filename)
            handler.setFormatter(logging.Formatter("%(asctime)s %(levelname)s %(message)s"))
            self._log.addHandler(handler)
            self._log.setLevel(lvl)
            self._log.info("Starting up logger")

    def debug(self, *a, **k):
        if self._on:
            self._log.debug(*a, **k)

    def info(self, *a, **k):
        if self._on:
            self._log.info(*a, **k)

    def warning(self, *a, **k):
        if self._on:
            self._log.warning(*a, **k)

    def error(self, *a, **k):
        if self._on:
            self._log.error(*a, **k)

    def critical(self, *a, **k):
        if self._on:
            self._log.critical(*a, **k)

    def exception(self, *a, **k):
        if self._on:
            self._log.exception(*a, **k)


def _DesktopFolder():
    # The desktop folder of the freedesktop rules: XDG_DESKTOP_DIR from the
    # user's dirs file when it names one, else ~/Desktop.
    home = environ.get("HOME", "")
    try:
        cfg = environ.get("XDG_CONFIG_HOME") or path.join(home, ".config")
        with open(path.join(cfg, "user-dirs.dirs")) as f:
            for line in f:
                line = line.strip()
                if line.startswith("XDG_DESKTOP_DIR="):
                    value = line.split("=", 1)[1].strip().strip('"')
                    return value.replace("$HOME", home)
    except Exception:
        pass
    return path.join(home, "Desktop")


_logger = _Logger(False, "debug", path.join(_DesktopFolder(), "pylog.log"))


class VqxException(Exception):
    def __init__(self, value):
        global _lastError
        Exception.__init__(self, value)
        stack = traceback.format_stack()
        if len(stack) > 0:
            self.value = stack[0] + str(value)
            _lastError = self.value
        else:
            self.value = str(value)
            _lastError = "Unknown error"

    def __str__(self):
        _logger.error(self.value)
        return repr(self.value)


def _Initialize(graphdata, tabledata, summarydata, controldata, params):
    global _graph, _table, _summary, _control
    _graph = graphdata
    _table = tabledata
    _summary = summarydata
    _control = controldata
    for k in params:
        _param[k] = params[k]
    sys.stdout = _stdout
    sys.stderr = _stderr
    return True


def _CheckType(allowed):
    if "DataType" not in _param:
        raise VqxException(_VQX_ERROR_INVALID_INSTRUMENT % "?")
    if _param["DataType"] not in allowed:
        raise VqxException(_VQX_ERROR_INVALID_INSTRUMENT % _param["DataType"])


def _Flatten(values):
    return np.asarray(values).flatten()


class graph(object):
    """Graphical reports: graph(...) starts one, graph.add(...) adds a curve."""

    def __init__(self, title='User Graph', xlabel='X axis', ylabel='Y axis', yylabel='YY axis',
                 xlinear=True, ylinear=True, yylinear=True, xinvert=False, yinvert=False,
                 yyinvert=False, xrange=None, yrange=None, yyrange=None, xbars_id=''):
        try:
            title = str(title)
            xlabel = str(xlabel)
            ylabel = str(ylabel)
            yylabel = str(yylabel)
            xlinear = bool(xlinear)
            ylinear = bool(ylinear)
            yylinear = bool(yylinear)
            xinvert = bool(xinvert)
            yinvert = bool(yinvert)
            yyinvert = bool(yyinvert)
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_DATATYPE)
        if len(_graph) >= _MAX_GRAPHS:
            raise VqxException(_VQX_ERROR_GRAPH_MAX)
        ranges = []
        try:
            for r in (xrange, yrange, yyrange):
                if r is None or (r[0] is None and r[1] is None):
                    ranges.append((None, None))
                else:
                    lo = None if r[0] is None else float(r[0])
                    hi = None if r[1] is None else float(r[1])
                    ranges.append((lo, hi))
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_DATATYPE)
        try:
            xbars_id = str(xbars_id)
        except Exception:
            xbars_id = ''
        try:
            _graph.append({"title": title, "xlabel": xlabel, "ylabel": ylabel, "yylabel": yylabel,
                           "xlinear": xlinear, "ylinear": ylinear, "yylinear": yylinear,
                           "xinvert": xinvert, "yinvert": yinvert, "yyinvert": yyinvert,
                           "xrange": ranges[0], "yrange": ranges[1], "yyrange": ranges[2],
                           "xbars_id": xbars_id, "graph": []})
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_CREATE)

    @staticmethod
    def add(name, x, y, yyaxis=False, color=None, linestyle='-', marker='a', graphtype='both',
            interpolation='akima'):
        if len(_graph) == 0:
            raise VqxException(_VQX_ERROR_GRAPH_ACCESS)
        report = _graph[-1]
        try:
            xa = _Flatten(x)
            ya = _Flatten(y)
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_XY_CONVERT)
        try:
            if name is None or (isinstance(name, str) and name == ''):
                name = "Data Set %d" % (len(report["graph"]) + 1)
            name = str(name)
            yyaxis = bool(yyaxis)
            xl = np.asarray(xa, dtype=float).tolist()
            yl = np.asarray(ya, dtype=float).tolist()
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_DATATYPE)
        try:
            if len(xl) == 0:
                raise VqxException(_VQX_ERROR_GRAPH_XY_EMPTY)
            if len(xl) != len(yl):
                raise VqxException(_VQX_ERROR_GRAPH_XY_LENGTH)
        except VqxException:
            raise
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_XY_DATA)
        if len(report["graph"]) >= _MAX_PLOTS:
            raise VqxException(_VQX_ERROR_GRAPH_MAX_PLOTS)
        try:
            if color is None:
                c = -1
            elif isinstance(color, str) and color.startswith("#") and _reHexColor.match(color):
                c = int(color[1:3], 16) + 256 * int(color[3:5], 16) + 65536 * int(color[5:7], 16)
            elif not isinstance(color, str) and len(color) == 3:
                rgb = [abs(int(v)) % 256 for v in color]
                c = rgb[0] + 256 * rgb[1] + 65536 * rgb[2]
            else:
                c = None
        except Exception:
            c = None
        if c is None or c < -1 or c > 16777215:
            raise VqxException(_VQX_ERROR_GRAPH_COLOR)
        styles = {"-": 0, "--": 1, ".": 2, "-.": 3, "-..": 4}
        if not isinstance(linestyle, str) or linestyle not in styles:
            raise VqxException(_VQX_ERROR_GRAPH_LINESTYLE)
        ls = styles[linestyle]
        markers = {"+": 0, "o": 1, "0": 1, "x": 2, "^": 3, "v": 4, "s": 5, "d": 6, "8": 7, "~": 8,
                   "": 9, "a": 10}
        if marker is None:
            mk = 9
        else:
            try:
                mk = markers[str(marker).lower()]
            except Exception:
                raise VqxException(_VQX_ERROR_GRAPH_MARKER)
        types = {"h": 0, "hist": 0, "c": 1, "curve": 1, "p": 2, "points": 2, "b": 3, "both": 3}
        try:
            gt = types[str(graphtype).lower()]
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_TYPE)
        try:
            interp = str(interpolation).lower()
        except Exception:
            interp = None
        if interp not in ("linear", "akima"):
            raise VqxException(_VQX_ERROR_GRAPH_INTERPOLATION)
        try:
            report["graph"].append({"name": name, "x": xl, "y": yl, "yaxis": not yyaxis, "color": c,
                                    "linestyle": ls, "marker": mk, "graphtype": gt,
                                    "lininterp": interp == "linear"})
        except Exception:
            raise VqxException(_VQX_ERROR_GRAPH_ACCESS)
        return graph

    @staticmethod
    def addyy(name, xx, yy):
        graph.add(name, xx, yy, True)
        return graph


class table(object):
    """Tabular reports: table(...) starts one, addtable a table, addcolumn a column."""

    def __init__(self, title='User Table'):
        try:
            if title is None or (isinstance(title, str) and title == ''):
                title = 'User Table'
            title = str(title)
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_DATATYPE)
        if len(_table) >= _MAX_TABLES:
            raise VqxException(_VQX_ERROR_TABLE_MAX)
        try:
            _table.append({"title": title, "tables": []})
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_CREATE)

    @staticmethod
    def addtable(name):
        if len(_table) == 0:
            raise VqxException(_VQX_ERROR_TABLE_ACCESS)
        report = _table[-1]
        try:
            if name is None or (isinstance(name, str) and name == ''):
                name = "Table %d" % (len(report["tables"]) + 1)
            name = str(name)
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_DATATYPE)
        try:
            report["tables"].append({"name": name, "columns": []})
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_ACCESS)
        return table

    @staticmethod
    def addcolumn(header, values, align='r'):
        if not (isinstance(align, str) and len(align) == 1 and align.lower() in ("r", "l", "c")):
            align = 'r'
        align = align.lower()
        if len(_table) == 0:
            raise VqxException(_VQX_ERROR_TABLE_COLUMN_REPORT)
        if len(_table[-1]["tables"]) == 0:
            raise VqxException(_VQX_ERROR_TABLE_COLUMN_ACCESS)
        section = _table[-1]["tables"][-1]
        if len(section["columns"]) >= _MAX_TABLE_COL:
            raise VqxException(_VQX_ERROR_TABLE_MAX_COL)
        try:
            va = _Flatten(values)
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_COLUMN_CONVERT)
        try:
            if header is None or (isinstance(header, str) and header == ''):
                header = "Column %d" % (len(section["columns"]) + 1)
            column = [str(header), align] + [str(v) for v in va]
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_DATATYPE)
        n = len(column) - 2
        if n == 0 or (len(section["columns"]) > 0 and n != len(section["columns"][-1]) - 2):
            raise VqxException(_VQX_ERROR_TABLE_COLUMN_LENGTH)
        if n > _MAX_TABLE_COL_LEN:
            raise VqxException(_VQX_ERROR_TABLE_MAX_COL_LEN)
        try:
            section["columns"].append(column)
        except Exception:
            raise VqxException(_VQX_ERROR_TABLE_COLUMN_ACCESS)
        return table


class summary(object):
    """Summary reports: summary(...) starts one, summary.add(...) a section."""

    def __init__(self, title='User Summary'):
        try:
            if title is None or (isinstance(title, str) and title == ''):
                title = 'Summary'
            title = str(title)
        except Exception:
            raise VqxException(_VQX_ERROR_SUMMARY_DATATYPE)
        if len(_summary) >= _MAX_SUMMARIES:
            raise VqxException(_VQX_ERROR_SUMMARY_MAX)
        try:
            _summary.append({"title": title, "summaries": []})
        except Exception:
            raise VqxException(_VQX_ERROR_SUMMARY_CREATE)

    @staticmethod
    def add(name, labels, values):
        if len(_summary) == 0:
            raise VqxException(_VQX_ERROR_SUMMARY_ACCESS)
        report = _summary[-1]
        try:
            la = _Flatten(labels)
            va = _Flatten(values)
        except Exception:
            raise VqxException(_VQX_ERROR_SUMMARY_CONVERT)
        try:
            if name is None or (isinstance(name, str) and name == ''):
                name = "Section %d" % (len(report["summaries"]) + 1)
            name = str(name)
            ll = [str(v) for v in la]
            vl = [str(v) for v in va]
        except Exception:
            raise VqxException(_VQX_ERROR_SUMMARY_DATATYPE)
        if len(ll) == 0 or len(ll) != len(vl):
            raise VqxException(_VQX_ERROR_SUMMARY_LENGTH)
        if len(ll) > _MAX_SUMMARY_LEN:
            raise VqxException(_VQX_ERROR_SUMMARY_MAX_LEN)
        try:
            report["summaries"].append({"name": name, "labels": ll, "values": vl})
        except Exception:
            raise VqxException(_VQX_ERROR_SUMMARY_CREATE)
        return summary
)PY";

}  // namespace NVqx

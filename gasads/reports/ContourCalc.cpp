#include "gasads/reports/ContourCalc.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <memory>

#include "core/Log.h"

namespace {

// From matplotlib 3.8 on a contour set is itself a collection holding one
// path per filled band (its per-band collections went in 3.10); before, each
// band was a collection of paths of its own. Both give the same outlines,
// told apart by the move-to (1) and close-polygon (79) codes.
const char kContourSource[] =
    "import vqxSimple\n"
    "import numpy as np\n"
    "import matplotlib\n"
    "matplotlib.use('Agg')\n"
    "import matplotlib.pyplot as plt\n"
    "import matplotlib.collections\n"
    "x = vqxSimple._inData['x']\n"
    "y = vqxSimple._inData['y']\n"
    "z = vqxSimple._inData['z']\n"
    "fig, ax = plt.subplots()\n"
    "cs = ax.contourf(x, y, z, levels=100)\n"
    "if isinstance(cs, matplotlib.collections.Collection):\n"
    "    bands = [[path] for path in cs.get_paths()]\n"
    "else:\n"
    "    bands = [collection.get_paths() for collection in cs.collections]\n"
    "polygons = []\n"
    "indices = []\n"
    "for iC, paths in enumerate(bands):\n"
    "    for path in paths:\n"
    "        v = path.vertices\n"
    "        codes = path.codes\n"
    "        if codes is None:\n"
    "            continue\n"
    "        starts = [i for i, c in enumerate(codes) if c == 1]\n"
    "        ends = [i for i, c in enumerate(codes) if c == 79]\n"
    "        for s, e in zip(starts, ends):\n"
    "            polygons.append([[float(p[0]), float(p[1])] for p in v[s:e + 1]])\n"
    "            indices.append(iC)\n"
    "plt.close(fig)\n"
    "vqxSimple._outData['polygons'] = polygons\n"
    "vqxSimple._outData['levels'] = [float(l) for l in cs.levels]\n"
    "vqxSimple._outData['polygon level indices'] = indices\n";

// The first column's rule: the first value stays, each later one becomes the
// mean of itself and the value read before it (while that is not negative).
std::vector<double> Midpoints(const CDataSetColumn::Ptr& column) {
  std::vector<double> out;
  if (!column) return out;
  double previous = -1;
  for (double v : column->GetNumbers()) {
    out.push_back(previous < 0 ? v : (v + previous) / 2.0);
    previous = v;
  }
  return out;
}

PyObject* FloatList(const std::vector<double>& v) {
  PyObject* list = PyList_New(static_cast<Py_ssize_t>(v.size()));
  if (!list) return nullptr;
  for (size_t i = 0; i < v.size(); ++i) {
    PyObject* f = PyFloat_FromDouble(v[i]);
    if (!f) {
      Py_DECREF(list);
      return nullptr;
    }
    PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), f);
  }
  return list;
}

bool SetItem(CPyDict d, const char* key, PyObject* value) {
  if (!value) return false;
  const bool ok = PyDict_SetItemString(d.Handle(), key, value) == 0;
  Py_DECREF(value);
  return ok;
}

}  // namespace

const char* CContourCalc::Source() { return kContourSource; }

CContourCalc::CContourCalc(const CReportGraphExtraData& extra) : CContourCalc(extra, kContourSource) {}

CContourCalc::CContourCalc(const CReportGraphExtraData& extra, std::string source)
    : CSimplePyScript(std::move(source)) {
  x_ = Midpoints(extra.GetFirstColumn());
  y_ = Midpoints(extra.GetSecondColumn());
  for (size_t i = 0; i < extra.GetColumnCount(); ++i)
    z_.push_back(extra.GetColumn(i) ? extra.GetColumn(i)->GetNumbers() : std::vector<double>());
}

bool CContourCalc::FillInput(CPyDict input) {
  if (!SetItem(input, "x", FloatList(x_)) || !SetItem(input, "y", FloatList(y_))) return false;
  PyObject* rows = PyList_New(0);
  if (!rows) return false;
  for (const auto& row : z_) {
    PyObject* r = FloatList(row);
    if (!r || PyList_Append(rows, r) != 0) {
      Py_XDECREF(r);
      Py_DECREF(rows);
      return false;
    }
    Py_DECREF(r);
  }
  return SetItem(input, "z", rows);
}

bool CContourCalc::ReadOutput(CPyDict output) {
  levels_.clear();
  polygons_.clear();
  PyObject* out = output.Handle();
  if (!out || !PyDict_Check(out) || PyDict_Size(out) == 0) return false;
  // A script that answered but left a key out, or put something else than a
  // list there, is broken: that is said (the runner turns the pending error
  // into the script's error text), not drawn as an empty map.
  auto list = [out](const char* key) -> PyObject* {
    PyObject* v = PyDict_GetItemString(out, key);
    if (!v) PyErr_Format(PyExc_KeyError, "'%s'", key);
    else if (!PyList_Check(v)) PyErr_Format(PyExc_TypeError, "'%s' is not a list", key);
    else return v;
    return nullptr;
  };
  PyObject* levels = list("levels");
  PyObject* indices = levels ? list("polygon level indices") : nullptr;
  PyObject* polygons = indices ? list("polygons") : nullptr;
  if (!polygons) return false;
  std::vector<double> bounds;
  for (Py_ssize_t i = 0; i < PyList_Size(levels); ++i) bounds.push_back(PyFloat_AsDouble(PyList_GetItem(levels, i)));
  if (PyErr_Occurred() || bounds.size() < 2) return false;
  std::vector<double> bands;
  for (size_t i = 1; i < bounds.size(); ++i) bands.push_back((bounds[i - 1] + bounds[i]) / 2.0);
  std::vector<uint16_t> index;
  for (Py_ssize_t i = 0; i < PyList_Size(indices); ++i)
    index.push_back(static_cast<uint16_t>(PyLong_AsLong(PyList_GetItem(indices, i))));
  if (PyErr_Occurred() || static_cast<size_t>(PyList_Size(polygons)) != index.size()) return false;
  for (size_t q = 0; q < index.size(); ++q) {
    PyObject* items = PyList_GetItem(polygons, static_cast<Py_ssize_t>(q));
    PyObject* seq = items ? PySequence_Fast(items, "polygon") : nullptr;
    if (!seq) return false;
    Polygon points;
    for (Py_ssize_t k = 0; k < PySequence_Fast_GET_SIZE(seq); ++k) {
      PyObject* item = PySequence_Fast_GET_ITEM(seq, k);
      if (!PySequence_Check(item) || PySequence_Size(item) != 2) {
        PyErr_Clear();
        continue;
      }
      PyObject* a = PySequence_GetItem(item, 0);
      PyObject* b = PySequence_GetItem(item, 1);
      SContourPoint p;
      p.x = a ? PyFloat_AsDouble(a) : 0;
      p.y = b ? PyFloat_AsDouble(b) : 0;
      Py_XDECREF(a);
      Py_XDECREF(b);
      if (PyErr_Occurred()) {
        Py_DECREF(seq);
        levels_.clear();
        polygons_.clear();
        return false;
      }
      points.push_back(p);
    }
    Py_DECREF(seq);
    if (index[q] < bands.size()) {
      polygons_.push_back(std::move(points));
      levels_.push_back(bands[index[q]]);
    }
  }
  return true;
}

bool FillContourMap(CReportGraphExtraData& extra, CStr* error) {
  auto calc = std::make_shared<CContourCalc>(extra);
  const bool ended = GetPyManager().RunTask(calc);
  CStr text = calc->GetErrorText();
  if (!ended && text.IsEmpty()) text = CStr(static_cast<unsigned>(IDS_PY_BUSY));
  if (!text.IsEmpty()) {
    if (error) *error = text;
    return false;
  }
  for (size_t i = 0; i < calc->GetPolygons().size(); ++i)
    extra.AddContour(calc->GetPolygonLevels()[i], calc->GetPolygons()[i]);
  return true;
}

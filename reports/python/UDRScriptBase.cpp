#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/UDRScriptBase.h"

#include "core/Log.h"
#include "reports/framework/Report.h"
#include "reports/python/VqxModule.h"

namespace {

struct SRef {
  PyObject* p;
  explicit SRef(PyObject* o = nullptr) : p(o) {}
  ~SRef() { Py_XDECREF(p); }
  SRef(const SRef&) = delete;
  SRef& operator=(const SRef&) = delete;
};

// Readers of the script's lists. A value of the wrong type sets a Python
// TypeError and answers false, which ends the run on the exception path.
bool Fail(const char* what) {
  if (!PyErr_Occurred()) PyErr_Format(PyExc_TypeError, "vqx output: %s has the wrong type", what);
  return false;
}

// Borrowed item of a dict; a missing key is an error.
PyObject* Item(PyObject* dict, const char* key) {
  if (!PyDict_Check(dict)) {
    Fail("an output entry");
    return nullptr;
  }
  PyObject* v = PyDict_GetItemString(dict, key);
  if (!v) PyErr_Format(PyExc_KeyError, "vqx output: '%s' is missing", key);
  return v;
}

bool TextOf(PyObject* v, CStr& out) {
  if (!PyUnicode_Check(v)) return Fail("a text");
  const char* u = PyUnicode_AsUTF8(v);
  if (u) out = CStr::FromUtf8(u);
  return u != nullptr;
}

bool Text(PyObject* dict, const char* key, CStr& out) {
  PyObject* v = Item(dict, key);
  if (!v) return false;
  if (!PyUnicode_Check(v)) return Fail(key);
  return TextOf(v, out);
}

bool Flag(PyObject* dict, const char* key, uint8_t& out) {
  PyObject* v = Item(dict, key);
  if (!v) return false;
  int t = PyObject_IsTrue(v);
  if (t < 0) return false;
  out = t ? 1 : 0;
  return true;
}

bool Int(PyObject* dict, const char* key, int32_t& out) {
  PyObject* v = Item(dict, key);
  if (!v) return false;
  if (!PyLong_Check(v)) return Fail(key);
  long long n = PyLong_AsLongLong(v);
  if (n == -1 && PyErr_Occurred()) return false;
  out = n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
  return true;
}

bool Range(PyObject* dict, const char* key, SUDRRange& r) {
  PyObject* v = Item(dict, key);
  if (!v) return false;
  if (!PyTuple_Check(v) || PyTuple_Size(v) < 2) return Fail(key);
  for (int i = 0; i < 2; ++i) {
    PyObject* end = PyTuple_GET_ITEM(v, i);
    double d = 0;
    bool given = false;
    if (end != Py_None) {
      d = PyFloat_AsDouble(end);
      if (d == -1.0 && PyErr_Occurred())
        PyErr_Clear();  // not a number: the end stays automatic
      else
        given = true;
    }
    if (i == 0) {
      r.minAuto = given ? 0 : 1;
      r.min = given ? d : 0;
    } else {
      r.maxAuto = given ? 0 : 1;
      r.max = given ? d : 0;
    }
  }
  return true;
}

PyObject* List(PyObject* dict, const char* key) {
  PyObject* v = Item(dict, key);
  if (!v) return nullptr;
  if (!PyList_Check(v)) {
    Fail(key);
    return nullptr;
  }
  return v;
}

bool Floats(PyObject* list, std::vector<double>& out) {
  const size_t n = static_cast<size_t>(PyList_Size(list));
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double d = PyFloat_AsDouble(PyList_GET_ITEM(list, static_cast<Py_ssize_t>(i)));
    if (d == -1.0 && PyErr_Occurred()) return false;
    out[i] = d;
  }
  return true;
}

// Truth of a list element (an empty element is skipped).
int Truth(PyObject* o) { return PyObject_IsTrue(o); }

}  // namespace

CUDRScriptBase::CUDRScriptBase(CUDRSubReport::Ptr outputs, const CStr& titlePrefix, const CStr& scriptText)
    : outputs_(std::move(outputs)),
      titlePrefix_(titlePrefix),
      scriptText_(scriptText),
      moduleSource_(&BuildUDRModuleSource) {}

CUDRScriptBase::~CUDRScriptBase() = default;

void CUDRScriptBase::OnRunSucceeded() {}
void CUDRScriptBase::OnRunFailed() {}

CStr CUDRScriptBase::GetTaskName() const {
  if (!taskName_.IsEmpty()) return taskName_;
  CStr t = titlePrefix_;
  t.ReplaceAll(CStr(u" : "), CStr());
  return t.IsEmpty() ? CStr(IDS_UDR_DEFAULT_SCRIPT) : t;
}

CStr CUDRScriptBase::GetErrorText() {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return errorText_;
}

void CUDRScriptBase::TakeOver(const CUDRSubReport& local) {
  // Under the task's lock: a task its waiter gave up on writes nothing.
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  if (IsGivenUp() || !outputs_) return;
  outputs_->Append(local);
}

bool CUDRScriptBase::ReadLists(PyObject* graphs, PyObject* tables, PyObject* summaries, PyObject* controls,
                               CUDRSubReport& into) {
  // Graphs.
  for (Py_ssize_t gi = 0; gi < PyList_Size(graphs); ++gi) {
    PyObject* gd = PyList_GET_ITEM(graphs, gi);
    int t = Truth(gd);
    if (t < 0) return false;
    if (!t) continue;
    auto g = std::make_shared<SUDRGraph>();
    CStr title;
    if (!Text(gd, "title", title) || !Text(gd, "xlabel", g->xLabel) || !Text(gd, "ylabel", g->yLabel) ||
        !Text(gd, "yylabel", g->yyLabel) || !Text(gd, "xbars_id", g->xBarsId) || !Flag(gd, "xlinear", g->xLinear) ||
        !Flag(gd, "ylinear", g->yLinear) || !Flag(gd, "yylinear", g->yyLinear) ||
        !Flag(gd, "xinvert", g->xInverted) || !Flag(gd, "yinvert", g->yInverted) ||
        !Flag(gd, "yyinvert", g->yyInverted) || !Range(gd, "xrange", g->xRange) || !Range(gd, "yrange", g->yRange) ||
        !Range(gd, "yyrange", g->yyRange))
      return false;
    PyObject* curves = List(gd, "graph");
    if (!curves) return false;
    // The module gives every graph a title and axis labels; a script that
    // empties one of them has asked for no graph.
    if (title.IsEmpty() || g->xLabel.IsEmpty() || g->yLabel.IsEmpty() || PyList_Size(curves) == 0) continue;
    g->title = titlePrefix_ + title;
    for (Py_ssize_t ci = 0; ci < PyList_Size(curves); ++ci) {
      PyObject* cd = PyList_GET_ITEM(curves, ci);
      int ct = Truth(cd);
      if (ct < 0) return false;
      if (!ct) continue;
      SUDRCurve c;
      uint8_t onY = 1, lin = 0;
      int32_t color = -1, style = 0, marker = 10, type = 3;
      if (!Text(cd, "name", c.name)) return false;
      PyObject* x = List(cd, "x");
      PyObject* y = x ? List(cd, "y") : nullptr;
      if (!y || !Flag(cd, "yaxis", onY) || !Int(cd, "color", color) || !Int(cd, "linestyle", style) ||
          !Int(cd, "marker", marker) || !Int(cd, "graphtype", type) || !Flag(cd, "lininterp", lin))
        return false;
      std::vector<double> xs, ys;
      if (!Floats(x, xs) || !Floats(y, ys)) return false;
      if (c.name.IsEmpty() || xs.empty() || ys.empty()) continue;
      c.onYAxis = onY != 0;
      c.color = color;
      c.smooth = lin == 0;
      if (style >= 0 && style <= 4) c.penStyle = style;
      if (marker >= 0 && marker <= 10) c.symbol = UDRSymbolOfMarker(marker);
      if (type >= 0 && type <= 3) c.drawMode = type;
      const size_t n = std::min(xs.size(), ys.size());
      c.points.reserve(n);
      for (size_t i = 0; i < n; ++i) c.points.emplace_back(xs[i], ys[i]);
      g->curves.push_back(std::move(c));
    }
    if (!g->curves.empty()) into.AddGraph(g);
  }

  // Tables.
  for (Py_ssize_t ti = 0; ti < PyList_Size(tables); ++ti) {
    PyObject* td = PyList_GET_ITEM(tables, ti);
    int t = Truth(td);
    if (t < 0) return false;
    if (!t) continue;
    auto table = std::make_shared<SUDRTable>();
    CStr title;
    if (!Text(td, "title", title)) return false;
    PyObject* sections = List(td, "tables");
    if (!sections) return false;
    if (title.IsEmpty() || PyList_Size(sections) == 0) continue;
    table->title = titlePrefix_ + title;
    size_t cells = 0;
    for (Py_ssize_t si = 0; si < PyList_Size(sections); ++si) {
      PyObject* sd = PyList_GET_ITEM(sections, si);
      int st = Truth(sd);
      if (st < 0) return false;
      if (!st) continue;
      SUDRTable::SSection section;
      if (!Text(sd, "name", section.name)) return false;
      PyObject* columns = List(sd, "columns");
      if (!columns) return false;
      if (section.name.IsEmpty() || PyList_Size(columns) == 0) continue;
      for (Py_ssize_t k = 0; k < PyList_Size(columns); ++k) {
        PyObject* col = PyList_GET_ITEM(columns, k);
        int kt = Truth(col);
        if (kt < 0) return false;
        if (!kt) continue;
        if (!PyList_Check(col)) return Fail("a table column");
        const size_t n = static_cast<size_t>(PyList_Size(col));
        std::vector<CStr> cellsOf(n);
        for (size_t i = 0; i < n; ++i)
          if (!TextOf(PyList_GET_ITEM(col, static_cast<Py_ssize_t>(i)), cellsOf[i])) return false;
        cells += n;
        section.columns.push_back(std::move(cellsOf));
      }
      table->sections.push_back(std::move(section));
    }
    if (cells > 0) into.AddTable(table);
  }

  // Summaries.
  for (Py_ssize_t ui = 0; ui < PyList_Size(summaries); ++ui) {
    PyObject* ud = PyList_GET_ITEM(summaries, ui);
    int t = Truth(ud);
    if (t < 0) return false;
    if (!t) continue;
    auto summary = std::make_shared<SUDRSummary>();
    CStr title;
    if (!Text(ud, "title", title)) return false;
    PyObject* sections = List(ud, "summaries");
    if (!sections) return false;
    if (title.IsEmpty() || PyList_Size(sections) == 0) continue;
    summary->title = titlePrefix_ + title;
    size_t pairs = 0;
    for (Py_ssize_t si = 0; si < PyList_Size(sections); ++si) {
      PyObject* sd = PyList_GET_ITEM(sections, si);
      int st = Truth(sd);
      if (st < 0) return false;
      if (!st) continue;
      SUDRSummary::SSection section;
      if (!Text(sd, "name", section.name)) return false;
      PyObject* labels = List(sd, "labels");
      PyObject* values = labels ? List(sd, "values") : nullptr;
      if (!values) return false;
      const size_t n = static_cast<size_t>(std::min(PyList_Size(labels), PyList_Size(values)));
      if (section.name.IsEmpty() || n == 0) continue;
      for (size_t i = 0; i < n; ++i) {
        CStr l, v;
        if (!TextOf(PyList_GET_ITEM(labels, static_cast<Py_ssize_t>(i)), l) ||
            !TextOf(PyList_GET_ITEM(values, static_cast<Py_ssize_t>(i)), v))
          return false;
        section.pairs.emplace_back(std::move(l), std::move(v));
      }
      pairs += n;
      summary->sections.push_back(std::move(section));
    }
    if (pairs > 0) into.AddSummary(summary);
  }

  // Controls: the entry at index 0 fills the main set, every later one the
  // second set; a skipped entry still counts, so an empty first entry leaves
  // the main set as it was.
  for (Py_ssize_t i = 0; i < PyList_Size(controls); ++i) {
    const bool first = i == 0;
    PyObject* cd = PyList_GET_ITEM(controls, i);
    int t = Truth(cd);
    if (t < 0) return false;
    if (!t) continue;
    PyObject* set = List(cd, "control set");
    if (!set) return false;
    if (PyList_Size(set) > 0) {
      CStr id;
      PyObject* idObj = Item(cd, "set id");
      if (!idObj) return false;
      if (PyUnicode_Check(idObj)) {
        if (!TextOf(idObj, id)) return false;
      } else if (SRef s(PyObject_Str(idObj)); s.p) {
        if (!TextOf(s.p, id)) return false;
      } else {
        return false;
      }
      if (!ReadControlSet(first, set, id)) return false;
    }
  }
  return true;
}

bool CUDRScriptBase::ReadControlSet(bool mainSet, _object* controlList, const CStr& setId) {
  return (mainSet ? mainSet_ : secondSet_).ReadControls(controlList, setId);
}

bool CUDRScriptBase::Run() {
  {
    // A task that runs again (the unified method's) starts without the
    // error of its previous run.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    errorText_.Empty();
  }
  SRef graphs(PyList_New(0)), tables(PyList_New(0)), summaries(PyList_New(0)), controls(PyList_New(0));
  SRef params(PyDict_New());
  if (!graphs.p || !tables.p || !summaries.p || !controls.p || !params.p) {
    PyErr_Clear();
    return false;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    CPyDict p(params.p);
    p.SetText("DataType", GetDataType());
    if (!FillParams(p)) {
      PyErr_Clear();
      return false;
    }
  }
  CUDRSubReport local;
  bool listsRead = false;
  do {
    const std::string source = moduleSource_ ? moduleSource_() : BuildUDRModuleSource();
    SRef module(NPyBridge::ExecFreshModule("vqx", source));
    if (!module.p) break;
    SRef r(PyObject_CallMethod(module.p, "_Initialize", "OOOOO", graphs.p, tables.p, summaries.p, controls.p,
                               params.p));
    if (!r.p) break;
    if (PyLong_Check(r.p) && !PyBool_Check(r.p) && PyLong_AsLong(r.p) == 0) return false;
    if (PyErr_Occurred()) return false;
    if (!NPyBridge::ExecInClean(module.p, scriptText_.ToUtf8())) break;

    std::lock_guard<std::recursive_mutex> lock(Mutex());
    const CStr out = NPyBridge::ReadCapturedText(module.p, "_stdout");
    const CStr err = NPyBridge::ReadCapturedText(module.p, "_stderr");
    CStr lastError;
    if (PyErr_Occurred()) {
      SRef le(PyObject_GetAttrString(module.p, "_lastError"));
      if (le.p && PyUnicode_Check(le.p)) lastError = CStr::FromUtf8(PyUnicode_AsUTF8(le.p));
    }
    if (!PyErr_Occurred() && err.IsEmpty() && lastError.IsEmpty()) {
      const bool ok = ReadLists(graphs.p, tables.p, summaries.p, controls.p, local);
      listsRead = true;
      if (!ok) break;
      TakeOver(local);
      return true;
    }
    auto o = std::make_shared<SUDROutput>();
    o->title = titlePrefix_ + CStr(IDS_UDR_OUTPUT_TITLE);
    o->stdOut = out;
    o->stdErr = err;
    o->message = out + err + lastError;
    CUDRSubReport failed;
    failed.AddOutput(o);
    TakeOver(failed);
    PyErr_Clear();
    return false;
  } while (false);

  // The exception path.
  if (listsRead) TakeOver(local);  // what was read before the bad value stays
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  CStr text;
  if (GetStopReason() != EPyStop::kNone) {
    text = CStr(GetStopReason() == EPyStop::kUser ? IDS_PY_STOPPED : IDS_PY_TIME_LIMIT);
    text.ReplaceAll(CStr(u"%1%"), CStr::FromUtf8(std::to_string(CPyManager::GetTimeLimitSeconds())));
    // The script's page says it was stopped, beside what it gave before:
    // a page of half the results would otherwise pass for the whole.
    PyErr_Clear();
    if (!listsRead) {
      CUDRSubReport given;
      if (ReadLists(graphs.p, tables.p, summaries.p, controls.p, given)) TakeOver(given);
      PyErr_Clear();
    }
    auto o = std::make_shared<SUDROutput>();
    o->title = titlePrefix_ + CStr(IDS_UDR_OUTPUT_TITLE);
    o->message = text;
    CUDRSubReport stopped;
    stopped.AddOutput(o);
    TakeOver(stopped);
    text += CStr(u"\r\n");
    PyErr_Clear();
  } else if (PyErr_Occurred()) {
    if (!NPyBridge::FormatPendingError(CStr(IDS_UDR_DEFAULT_SCRIPT), text))
      text = CStr(u"UDR - Error while attempting to create error message.");
  } else {
    PyErr_Clear();
    return false;
  }
  if (!IsGivenUp()) errorText_ = text;
  PyErr_Clear();
  return false;
}

// ---------------------------------------------------------------------------

bool RunPyScriptTask(CReport& report, std::shared_ptr<CUDRScriptBase> task) {
  if (!IsPythonUsable()) {
    report.AddMessageId(IDS_PY_UNAVAILABLE);
    return false;
  }
  if (!task) return false;
  CPyManager& m = GetPyManager();
  if (m.IsBusy()) {
    report.AddMessageId(IDS_PY_BUSY);
    return false;
  }
  m.RunTask(task);
  const CStr error = task->GetErrorText();
  if (!error.IsEmpty()) LogMessageBox(error, nullptr, 2);
  if (m.IsBusy()) report.AddMessageId(IDS_PY_BUSY);
  return true;
}

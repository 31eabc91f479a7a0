#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/UDRControlSet.h"

#include <algorithm>

#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ScriptParameters.h"
#include "platform/Text.h"

namespace {

struct SRef {
  PyObject* p;
  explicit SRef(PyObject* o = nullptr) : p(o) {}
  ~SRef() { Py_XDECREF(p); }
  SRef(const SRef&) = delete;
  SRef& operator=(const SRef&) = delete;
};

const char* const kTypeTexts[] = {"",        "text",   "sample",    "file select", "xbar",     "numeric",
                                  "static",  "subdialog", "checkbox", "listbox",     "dft model"};

// Readers of a declaration. A missing key raises KeyError, a value of the
// wrong type TypeError; both answer false and end the run.
PyObject* Item(PyObject* dict, const char* key) {
  PyObject* v = PyDict_GetItemString(dict, key);
  if (!v && !PyErr_Occurred()) PyErr_Format(PyExc_KeyError, "control: '%s' is missing", key);
  return v;
}

bool TextOf(PyObject* v, CStr& out, const char* what) {
  if (!PyUnicode_Check(v)) {
    PyErr_Format(PyExc_TypeError, "control: '%s' must be a text", what);
    return false;
  }
  const char* u = PyUnicode_AsUTF8(v);
  if (!u) return false;
  out = CStr::FromUtf8(u);
  return true;
}

bool Text(PyObject* dict, const char* key, CStr& out) {
  PyObject* v = Item(dict, key);
  return v && TextOf(v, out, key);
}

bool IsNumber(PyObject* v) { return PyFloat_Check(v) || PyLong_Check(v); }

bool NumberOf(PyObject* v, double& out, const char* what) {
  if (!IsNumber(v)) {
    PyErr_Format(PyExc_TypeError, "control: '%s' must be a number", what);
    return false;
  }
  out = PyFloat_AsDouble(v);
  return !PyErr_Occurred();
}

bool Number(PyObject* dict, const char* key, double& out) {
  PyObject* v = Item(dict, key);
  return v && NumberOf(v, out, key);
}

bool BoolOf(PyObject* v, bool& out) {
  const int t = PyObject_IsTrue(v);
  if (t < 0) return false;
  out = t != 0;
  return true;
}

bool NumberList(PyObject* dict, const char* key, std::vector<double>& out) {
  PyObject* v = Item(dict, key);
  if (!v) return false;
  if (!PyList_Check(v)) {
    PyErr_Format(PyExc_TypeError, "control: '%s' must be a list", key);
    return false;
  }
  std::vector<double> read;
  read.reserve(static_cast<size_t>(PyList_Size(v)));
  for (Py_ssize_t i = 0; i < PyList_Size(v); ++i) {
    double d = 0;
    if (!NumberOf(PyList_GET_ITEM(v, i), d, key)) return false;
    read.push_back(d);
  }
  out = std::move(read);
  return true;
}

PyObject* Utf8Object(const CStr& s) {
  const std::string u = s.ToUtf8();
  return PyUnicode_DecodeUTF8(u.data(), static_cast<Py_ssize_t>(u.size()), "replace");
}

PyObject* FloatListObject(const std::vector<double>& v) {
  PyObject* l = PyList_New(static_cast<Py_ssize_t>(v.size()));
  if (!l) return nullptr;
  for (size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(l, static_cast<Py_ssize_t>(i), PyFloat_FromDouble(v[i]));
  return l;
}

void PutNew(PyObject* dict, const char* key, PyObject* value) {
  if (dict && value) PyDict_SetItemString(dict, key, value);
  Py_XDECREF(value);
}

void PutNew(PyObject* dict, const std::string& key, PyObject* value) {
  SRef k(PyUnicode_DecodeUTF8(key.data(), static_cast<Py_ssize_t>(key.size()), "replace"));
  if (dict && k.p && value) PyDict_SetItem(dict, k.p, value);
  Py_XDECREF(value);
}

template <class T>
T* FindIn(std::deque<T>& list, const CStr& id) {
  for (T& c : list)
    if (c.id == id) return &c;
  return nullptr;
}

CUDRSampleFileOpener& SampleOpener() {
  static CUDRSampleFileOpener opener;
  return opener;
}

}  // namespace

CStr UDRControlTypeText(int32_t kind) {
  if (kind < UDR_CONTROL_TEXT || kind > UDR_CONTROL_DFT_MODEL) return CStr();
  return CStr::FromUtf8(kTypeTexts[kind]);
}

int32_t UDRControlKindOf(const CStr& typeText) {
  const std::string t = typeText.ToUtf8();
  for (int32_t k = UDR_CONTROL_TEXT; k <= UDR_CONTROL_DFT_MODEL; ++k)
    if (t == kTypeTexts[k]) return k;
  return 0;
}

// ---------------------------------------------------------------------------
// Sample and DFT-model values.

bool CUDRSample::ReadData(_object* dict, const CStr& labelText, const CStr& defaultDescriptionText) {
  filePath.Empty();
  label = labelText;
  description = defaultDescriptionText;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  Py_ssize_t pos = 0;
  while (PyDict_Next(dict, &pos, &key, &value)) {
    CStr keyText;
    if (!TextOf(key, keyText, "sample key")) return false;
    const std::string k = keyText.ToUtf8();
    if (PyUnicode_Check(value)) {
      CStr v;
      if (!TextOf(value, v, "sample text")) return false;
      texts[k] = v;
      if (k == "sample description" && !v.IsEmpty()) description = v;
    } else if (IsNumber(value)) {
      double d = 0;
      if (!NumberOf(value, d, "sample number")) return false;
      numbers[k] = d;
    } else if (PyList_Check(value)) {
      auto it = lists.find(k);
      if (it != lists.end()) it->second.clear();
      for (Py_ssize_t i = 0; i < PyList_Size(value); ++i) {
        double d = 0;
        if (!NumberOf(PyList_GET_ITEM(value, i), d, "sample list")) return false;
        lists[k].push_back(d);
      }
    }
  }
  return true;
}

void CUDRSample::SetFileOpenerForTests(CUDRSampleFileOpener opener) { SampleOpener() = std::move(opener); }

void CUDRSample::WriteData(CPyDict dict) const {
  PyObject* d = dict.Handle();
  if (!d) return;
  if (!filePath.IsEmpty()) {
    const CFileSpec path(filePath);
    if (!path.FileExists() && !path.SameExtension(CFileSpec(CStr(u"*.SMP")))) return;
    CScriptParameters exported;
    bool ok = false;
    if (SampleOpener()) {
      ok = SampleOpener()(path, exported);
    } else {
      // On the interpreter thread: no message box; a file that does not
      // open gives the script an empty dict.
      std::unique_ptr<CCoordSubset> record = OpenSampleFile(path, HRX_READER, false);
      if (auto* sample = dynamic_cast<CSampleBase*>(record.get())) ok = sample->ExportToDict(exported);
    }
    if (!ok) return;
    for (const auto& [key, v] : exported.Items()) {
      if (const auto* s = std::get_if<std::string>(&v))
        PutNew(d, key, Utf8Object(CStr(plat::AnsiToUtf16(*s))));
      else if (const auto* f = std::get_if<double>(&v))
        PutNew(d, key, PyFloat_FromDouble(*f));
      else if (const auto* u = std::get_if<uint64_t>(&v))
        PutNew(d, key, PyLong_FromUnsignedLongLong(*u));
      else if (const auto* l = std::get_if<std::vector<double>>(&v))
        PutNew(d, key, FloatListObject(*l));
    }
    return;
  }
  for (const auto& [k, v] : numbers) PutNew(d, k, PyFloat_FromDouble(v));
  for (const auto& [k, v] : texts) PutNew(d, k, Utf8Object(v));
  for (const auto& [k, v] : lists) PutNew(d, k, FloatListObject(v));
}

bool CUDRDFTModel::ReadModel(_object* dict) {
  spec.Reset();
  PyObject* rho = PyDict_GetItemString(dict, "rho min");
  if (!rho) return !PyErr_Occurred();
  CStr identifier, gas, type, geometry;
  double bath = 0;
  if (!Text(dict, "identifier", identifier) || !Text(dict, "gas", gas) || !Number(dict, "bath temperature", bath) ||
      !Text(dict, "type", type) || !Text(dict, "geometry", geometry))
    return false;
  spec.Set(DFTPoreSize, type.ToUtf8() != "dft" ? 0 : 1, geometry.ToUtf8() != "slit" ? DFTCylinder : DFTSlit, bath,
           gas, identifier);
  if (!NumberOf(rho, rhoMin, "rho min")) return false;
  if (!NumberList(dict, "pressures", pressures) || !NumberList(dict, "widths", widths)) return false;
  PyObject* rows = Item(dict, "kernel");
  if (!rows) return false;
  if (!PyList_Check(rows)) {
    PyErr_SetString(PyExc_TypeError, "control: 'kernel' must be a list of rows");
    return false;
  }
  const Py_ssize_t n = PyList_Size(rows);
  std::vector<std::vector<double>> read;
  Py_ssize_t m = 0;
  for (Py_ssize_t j = 0; j < n; ++j) {
    PyObject* row = PyList_GET_ITEM(rows, j);
    if (!PyList_Check(row)) {
      PyErr_SetString(PyExc_TypeError, "control: a kernel row must be a list");
      return false;
    }
    if (j == 0) m = PyList_Size(row);
    if (PyList_Size(row) < m) {
      PyErr_SetString(PyExc_IndexError, "control: a kernel row is shorter than the first");
      return false;
    }
    std::vector<double> r(static_cast<size_t>(m));
    for (Py_ssize_t k = 0; k < m; ++k)
      if (!NumberOf(PyList_GET_ITEM(row, k), r[static_cast<size_t>(k)], "kernel")) return false;
    read.push_back(std::move(r));
  }
  kernel = std::move(read);
  return true;
}

void CUDRDFTModel::WriteModel(CPyDict dict) const {
  PyObject* d = dict.Handle();
  if (!d) return;
  PutNew(d, "identifier", Utf8Object(spec.name));
  PutNew(d, "bath temperature", PyFloat_FromDouble(spec.temperature));
  PutNew(d, "gas", Utf8Object(spec.adsorptive));
  PutNew(d, "geometry", PyUnicode_FromString(spec.geometry == DFTCylinder ? "cylinder" : "slit"));
  PutNew(d, "type", PyUnicode_FromString(spec.type == 0 ? "classical" : "dft"));
  PutNew(d, "category", PyUnicode_FromString("porosity"));
  PutNew(d, "pressures", FloatListObject(pressures));
  PutNew(d, "widths", FloatListObject(widths));
  PutNew(d, "rho min", PyFloat_FromDouble(rhoMin));
  PyObject* rows = PyList_New(static_cast<Py_ssize_t>(kernel.size()));
  if (rows)
    for (size_t j = 0; j < kernel.size(); ++j)
      PyList_SET_ITEM(rows, static_cast<Py_ssize_t>(j), FloatListObject(kernel[j]));
  PutNew(d, "kernel", rows);
}

// ---------------------------------------------------------------------------
// The set.

CUDRControlSet::CUDRControlSet(const CUDRControlSet& o) { *this = o; }

CUDRControlSet& CUDRControlSet::operator=(const CUDRControlSet& o) {
  if (this == &o) return *this;
  nextButtonId = o.nextButtonId;
  nextEditId = o.nextEditId;
  nextLabelId = o.nextLabelId;
  nextStaticId = o.nextStaticId;
  nextDftId = o.nextDftId;
  nextCheckBoxId = o.nextCheckBoxId;
  nextListBoxId = o.nextListBoxId;
  // Element-wise assignment keeps the controls' addresses where both sets
  // hold them, so fields bound to them stay valid.
  samples = o.samples;
  textFields = o.textFields;
  numericFields = o.numericFields;
  staticFields = o.staticFields;
  fileSelects = o.fileSelects;
  graphBars = o.graphBars;
  subDialogs = o.subDialogs;
  checkBoxes = o.checkBoxes;
  listBoxes = o.listBoxes;
  dftModels = o.dftModels;
  order_ = o.order_;
  setId_ = o.setId_;
  container_ = nullptr;
  editor_ = nullptr;
  Rebind();
  return *this;
}

void CUDRControlSet::Rebind() {
  auto point = [this](auto& list) {
    for (auto& c : list) c.set = this;
  };
  point(samples);
  point(textFields);
  point(numericFields);
  point(staticFields);
  point(fileSelects);
  point(graphBars);
  point(subDialogs);
  point(checkBoxes);
  point(listBoxes);
  point(dftModels);
}

CUDRControl* CUDRControlSet::FindControl(const CStr& id) {
  if (auto* c = FindIn(graphBars, id)) return c;
  if (auto* c = FindIn(staticFields, id)) return c;
  if (auto* c = FindIn(fileSelects, id)) return c;
  if (auto* c = FindIn(samples, id)) return c;
  if (auto* c = FindIn(numericFields, id)) return c;
  if (auto* c = FindIn(subDialogs, id)) return c;
  if (auto* c = FindIn(checkBoxes, id)) return c;
  if (auto* c = FindIn(listBoxes, id)) return c;
  if (auto* c = FindIn(textFields, id)) return c;
  if (auto* c = FindIn(dftModels, id)) return c;
  return nullptr;
}

const CUDRControl* CUDRControlSet::FindControl(const CStr& id) const {
  return const_cast<CUDRControlSet*>(this)->FindControl(id);
}

std::vector<CUDRControl*> CUDRControlSet::OrderedControls() {
  std::vector<CUDRControl*> out;
  for (const CStr& id : order_)
    if (CUDRControl* c = FindControl(id)) out.push_back(c);
  return out;
}

CUDRControl* CUDRControlSet::Create(int32_t kind, const CStr& id, const CStr& subtype) {
  switch (kind) {
    case UDR_CONTROL_TEXT:
      return &textFields.emplace_back(this, UDR_CONTROL_TEXT, id, nextEditId++);
    case UDR_CONTROL_STATIC:
      return &staticFields.emplace_back(this, UDR_CONTROL_STATIC, id, nextStaticId++);
    case UDR_CONTROL_FILE_SELECT: {
      const int32_t button = nextButtonId++;
      return &fileSelects.emplace_back(this, id, button, nextStaticId++);
    }
    case UDR_CONTROL_SAMPLE: {
      const int32_t button = nextButtonId++;
      CUDRSample& s = samples.emplace_back(this, id, button, nextStaticId++);
      s.subtype = subtype;
      return &s;
    }
    case UDR_CONTROL_XBAR:
      return &graphBars.emplace_back(this, id);
    case UDR_CONTROL_NUMERIC: {
      const int32_t edit = nextEditId++;
      return &numericFields.emplace_back(this, id, edit, nextLabelId++);
    }
    case UDR_CONTROL_SUBDIALOG:
      return &subDialogs.emplace_back(this, id, nextButtonId++);
    case UDR_CONTROL_CHECKBOX:
      return &checkBoxes.emplace_back(this, id, nextCheckBoxId++);
    case UDR_CONTROL_LISTBOX: {
      const int32_t list = nextListBoxId++;
      ++nextStaticId;  // consumed, not bound
      return &listBoxes.emplace_back(this, id, list);
    }
    case UDR_CONTROL_DFT_MODEL: {
      const int32_t first = nextDftId++;
      const int32_t second = nextDftId++;
      return &dftModels.emplace_back(this, id, first, nextStaticId++, second);
    }
    default:
      return nullptr;
  }
}

bool CUDRControlSet::AddControl(_object* dict) {
  CStr typeText, id;
  if (!Text(dict, "type", typeText)) return false;
  const int32_t kind = UDRControlKindOf(typeText);
  if (kind == 0) return false;
  if (!Text(dict, "id", id)) return false;
  CUDRControl* found = FindControl(id);
  CStr subtype;
  if (kind == UDR_CONTROL_SAMPLE && !Text(dict, "subtype", subtype)) return false;

  bool isNew = false;
  if (!found) {
    found = Create(kind, id, subtype);
    isNew = true;
  }
  // A control of another kind under this id: the declaration's keys are
  // still read and checked, into a scratch control, and the control stays.
  CUDRTextField scratchText(nullptr, UDR_CONTROL_TEXT, id, 0);
  CUDRStaticField scratchStatic(nullptr, UDR_CONTROL_STATIC, id, 0);
  CUDRFileSelect scratchFile(nullptr, id, 0, 0);
  CUDRNumericField scratchNumeric(nullptr, id, 0, 0);
  CUDRCheckBoxField scratchCheck(nullptr, id, 0);
  CUDRGraphBars scratchBars(nullptr, id);
  CUDRSubDialog scratchSub(nullptr, id, 0);
  CUDRListBox scratchList(nullptr, id, 0);
  CUDRSample scratchSample(nullptr, id, 0, 0);
  CUDRDFTModel scratchModel(nullptr, id, 0, 0, 0);
  auto target = [found](auto& scratch) {
    using T = std::remove_reference_t<decltype(scratch)>;
    // The class decides, not only the kind code.
    if (auto* c = dynamic_cast<T*>(found); c && typeid(*c) == typeid(T)) return c;
    return &scratch;
  };

  switch (kind) {
    case UDR_CONTROL_TEXT: {
      auto* c = target(scratchText);
      if (!Text(dict, "value", c->value)) return false;
      break;
    }
    case UDR_CONTROL_STATIC: {
      auto* c = target(scratchStatic);
      if (!Text(dict, "value", c->value)) return false;
      break;
    }
    case UDR_CONTROL_FILE_SELECT: {
      auto* c = target(scratchFile);
      CStr value, label, def;
      if (!Text(dict, "value", value) || !Text(dict, "label", label) || !Text(dict, "default description", def))
        return false;
      c->value = value;
      c->label = label;
      c->defaultDescription = def;
      break;
    }
    case UDR_CONTROL_NUMERIC: {
      auto* c = target(scratchNumeric);
      PyObject* v = Item(dict, "value");
      if (!v) return false;
      if (!IsNumber(v)) return false;  // rejected
      const double value = PyFloat_AsDouble(v);
      if (PyErr_Occurred()) return false;
      PyObject* mn = Item(dict, "min");
      if (!mn) return false;
      PyObject* mx = Item(dict, "max");
      if (!mx) return false;
      CStr label;
      if (!Text(dict, "label", label)) return false;
      c->value = value;
      if (IsNumber(mn) && IsNumber(mx)) {
        c->minimum = PyFloat_AsDouble(mn);
        c->maximum = PyFloat_AsDouble(mx);
        if (PyErr_Occurred()) return false;
      } else {
        c->minimum = CUDRNumericField::kDefaultMin;
        c->maximum = CUDRNumericField::kDefaultMax;
      }
      c->label = label;
      break;
    }
    case UDR_CONTROL_CHECKBOX: {
      auto* c = target(scratchCheck);
      PyObject* v = Item(dict, "value");
      if (!v || !BoolOf(v, c->value)) return false;
      break;
    }
    case UDR_CONTROL_XBAR: {
      auto* c = target(scratchBars);
      PyObject* v = Item(dict, "value");
      if (!v) return false;
      if (!PyTuple_Check(v)) {
        PyErr_SetString(PyExc_TypeError, "control: an x-bar value must be a tuple");
        return false;
      }
      PyObject* a = PyTuple_GetItem(v, 0);
      if (!a) return false;
      if (IsNumber(a)) {
        PyObject* b = PyTuple_GetItem(v, 1);
        if (!b) return false;
        const double x = PyFloat_AsDouble(a);
        if (IsNumber(b)) {
          const double y = PyFloat_AsDouble(b);
          c->minimum = std::min(x, y);
          c->maximum = std::max(x, y);
          c->mode = CUDRGraphBars::kRange;
        } else {
          c->minimum = x;
          c->mode = CUDRGraphBars::kPosition;
        }
        if (PyErr_Occurred()) return false;
      }
      break;
    }
    case UDR_CONTROL_SUBDIALOG: {
      auto* c = target(scratchSub);
      CStr label, controls;
      if (!Text(dict, "label", label) || !Text(dict, "controls", controls)) return false;
      c->label = label;
      c->setName = controls;
      break;
    }
    case UDR_CONTROL_LISTBOX: {
      auto* c = target(scratchList);
      PyObject* v = Item(dict, "value");
      if (!v) return false;
      if (!PyList_Check(v)) return false;  // rejected
      CStr label;
      if (!Text(dict, "label", label)) return false;
      c->label = label;
      c->entries.clear();
      for (Py_ssize_t i = 0; i < PyList_Size(v); ++i) {
        PyObject* e = PyList_GET_ITEM(v, i);
        if (!PyTuple_Check(e)) continue;
        PyObject* text = PyTuple_GetItem(e, 0);
        if (!text) return false;
        PyObject* checked = PyTuple_GetItem(e, 1);
        if (!checked) return false;
        CUDRListBox::SEntry entry;
        if (!TextOf(text, entry.text, "list entry") || !BoolOf(checked, entry.checked)) return false;
        c->entries.push_back(std::move(entry));
      }
      break;
    }
    case UDR_CONTROL_SAMPLE: {
      auto* c = target(scratchSample);
      PyObject* v = Item(dict, "value");
      if (!v) return false;
      if (!PyDict_Check(v)) return false;  // rejected
      CStr label, def;
      if (!Text(dict, "label", label) || !Text(dict, "default description", def)) return false;
      if (!c->ReadData(v, label, def)) return false;
      break;
    }
    case UDR_CONTROL_DFT_MODEL: {
      auto* c = target(scratchModel);
      PyObject* v = Item(dict, "value");
      if (!v) return false;
      if (!PyDict_Check(v)) return false;  // rejected
      if (!c->ReadModel(v)) return false;
      if (!Text(dict, "sample id", c->sampleId)) return false;
      break;
    }
    default:
      return false;
  }
  if (isNew) order_.push_back(id);
  return true;
}

bool CUDRControlSet::ReadControls(_object* list, const CStr& setId) {
  setId_ = setId;
  if (!PyList_Check(list)) {
    PyErr_SetString(PyExc_TypeError, "control: a control set must be a list");
    return false;
  }
  for (Py_ssize_t i = 0; i < PyList_Size(list); ++i) {
    PyObject* d = PyList_GET_ITEM(list, i);
    if (!PyDict_Check(d)) {
      PyErr_SetString(PyExc_TypeError, "control: a control description must be a dict");
      return false;
    }
    if (PyDict_Size(d) == 0) continue;
    AddControl(d);
    if (PyErr_Occurred()) return false;
  }
  return true;
}

void CUDRControlSet::WriteToDict(CPyDict dict) const {
  PyObject* d = dict.Handle();
  if (!d) return;
  SRef controls(PyList_New(0));
  if (!controls.p) return;
  for (const CStr& id : order_) {
    const CUDRControl* c = FindControl(id);
    if (!c) continue;
    SRef cd(PyDict_New());
    if (!cd.p) return;
    PutNew(cd.p, "id", Utf8Object(c->id));
    PutNew(cd.p, "type", PyUnicode_FromString(kTypeTexts[c->kind]));
    if (auto* s = dynamic_cast<const CUDRSample*>(c)) PutNew(cd.p, "subtype", Utf8Object(s->subtype));
    PyObject* value = nullptr;
    if (auto* f = dynamic_cast<const CUDRStringField*>(c)) {
      value = Utf8Object(f->value);
    } else if (auto* sd = dynamic_cast<const CUDRSubDialog*>(c)) {
      value = Utf8Object(sd->label);
    } else if (auto* n = dynamic_cast<const CUDRNumericField*>(c)) {
      value = PyFloat_FromDouble(n->value);
    } else if (auto* cb = dynamic_cast<const CUDRCheckBoxField*>(c)) {
      value = PyBool_FromLong(cb->value ? 1 : 0);
    } else if (auto* xb = dynamic_cast<const CUDRGraphBars*>(c)) {
      value = Py_BuildValue("(dd)", xb->minimum, xb->maximum);
    } else if (auto* lb = dynamic_cast<const CUDRListBox*>(c)) {
      value = PyList_New(0);
      if (value)
        for (const auto& e : lb->entries) {
          SRef t(Py_BuildValue("(NO)", Utf8Object(e.text), e.checked ? Py_True : Py_False));
          if (t.p) PyList_Append(value, t.p);
        }
    } else if (auto* s = dynamic_cast<const CUDRSample*>(c)) {
      value = PyDict_New();
      s->WriteData(CPyDict(value));
    } else if (auto* m = dynamic_cast<const CUDRDFTModel*>(c)) {
      value = PyDict_New();
      m->WriteModel(CPyDict(value));
    }
    PutNew(cd.p, "value", value);
    PyList_Append(controls.p, cd.p);
  }
  PutNew(d, "set id", Utf8Object(setId_));
  Py_INCREF(controls.p);
  PutNew(d, "control set", controls.p);
}

void WriteControlSets(CPyDict params, const CUDRControlSet& mainSet, const CUDRControlSet& secondSet) {
  CPyList sets = params.AddList("control");
  if (!sets.IsValid()) return;
  mainSet.WriteToDict(sets.AppendDict());
  secondSet.WriteToDict(sets.AppendDict());
}

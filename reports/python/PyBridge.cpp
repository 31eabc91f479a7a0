#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/PyBridge.h"

#include <map>

namespace {
PyObject* FromText(const CStr& s) {
  const std::u16string& u = s.Std();
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(u.data()), static_cast<Py_ssize_t>(u.size() * 2),
                               "replace", nullptr);
}
PyObject* FromUtf8(const std::string& s) {
  return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
}
PyObject* FloatList(const std::vector<double>& v) {
  PyObject* l = PyList_New(static_cast<Py_ssize_t>(v.size()));
  if (!l) return nullptr;
  for (size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(l, static_cast<Py_ssize_t>(i), PyFloat_FromDouble(v[i]));
  return l;
}
// Stores a new reference under a key and gives it up.
void Put(PyObject* dict, const char* key, PyObject* value) {
  if (!dict || !value) {
    Py_XDECREF(value);
    return;
  }
  PyDict_SetItemString(dict, key, value);
  Py_DECREF(value);
}
void PutObj(PyObject* dict, PyObject* key, PyObject* value) {
  if (dict && key && value) PyDict_SetItem(dict, key, value);
  Py_XDECREF(key);
  Py_XDECREF(value);
}
void Append(PyObject* list, PyObject* value) {
  if (list && value) PyList_Append(list, value);
  Py_XDECREF(value);
}
}  // namespace

void CPyDict::SetFloat(const char* key, double v) { Put(dict_, key, PyFloat_FromDouble(v)); }
void CPyDict::SetInt(const char* key, int64_t v) { Put(dict_, key, PyLong_FromLongLong(v)); }
void CPyDict::SetBool(const char* key, bool v) { Put(dict_, key, PyBool_FromLong(v ? 1 : 0)); }
void CPyDict::SetText(const char* key, const CStr& v) { Put(dict_, key, FromText(v)); }
void CPyDict::SetUtf8(const char* key, const std::string& v) { Put(dict_, key, FromUtf8(v)); }
void CPyDict::SetFloatList(const char* key, const std::vector<double>& v) { Put(dict_, key, FloatList(v)); }
void CPyDict::SetNone(const char* key) {
  Py_INCREF(Py_None);
  Put(dict_, key, Py_None);
}
void CPyDict::SetFloat(const CStr& key, double v) { PutObj(dict_, FromText(key), PyFloat_FromDouble(v)); }
void CPyDict::SetText(const CStr& key, const CStr& v) { PutObj(dict_, FromText(key), FromText(v)); }
CPyDict CPyDict::AddDict(const char* key) {
  PyObject* d = PyDict_New();
  if (!d || !dict_) {
    Py_XDECREF(d);
    return CPyDict(nullptr);
  }
  PyDict_SetItemString(dict_, key, d);
  Py_DECREF(d);
  return CPyDict(d);
}
CPyDict CPyDict::AddDict(const CStr& key) {
  PyObject* d = PyDict_New();
  if (d) Py_INCREF(d);
  PutObj(dict_, FromText(key), d);
  if (d) Py_DECREF(d);
  return CPyDict(d);
}
CPyDict CPyDict::AddDictAt(int64_t key) {
  PyObject* d = PyDict_New();
  if (d) Py_INCREF(d);
  PutObj(dict_, PyLong_FromLongLong(key), d);
  if (d) Py_DECREF(d);
  return CPyDict(d);
}
CPyList CPyDict::AddList(const char* key) {
  PyObject* l = PyList_New(0);
  if (l) Py_INCREF(l);
  Put(dict_, key, l);
  if (l) Py_DECREF(l);
  return CPyList(l);
}
CPyList CPyDict::AddList(const CStr& key) {
  PyObject* l = PyList_New(0);
  if (l) Py_INCREF(l);
  PutObj(dict_, FromText(key), l);
  if (l) Py_DECREF(l);
  return CPyList(l);
}

void CPyList::AppendFloat(double v) { Append(list_, PyFloat_FromDouble(v)); }
void CPyList::AppendInt(int64_t v) { Append(list_, PyLong_FromLongLong(v)); }
void CPyList::AppendBool(bool v) { Append(list_, PyBool_FromLong(v ? 1 : 0)); }
void CPyList::AppendText(const CStr& v) { Append(list_, FromText(v)); }
void CPyList::AppendUtf8(const std::string& v) { Append(list_, FromUtf8(v)); }
void CPyList::AppendFloatList(const std::vector<double>& v) { Append(list_, FloatList(v)); }
void CPyList::AppendNone() {
  Py_INCREF(Py_None);
  Append(list_, Py_None);
}
CPyDict CPyList::AppendDict() {
  PyObject* d = PyDict_New();
  if (d) Py_INCREF(d);
  Append(list_, d);
  if (d) Py_DECREF(d);
  return CPyDict(d);
}
CPyList CPyList::AppendList() {
  PyObject* l = PyList_New(0);
  if (l) Py_INCREF(l);
  Append(list_, l);
  if (l) Py_DECREF(l);
  return CPyList(l);
}

namespace NPyBridge {

bool ErrorPending() { return PyErr_Occurred() != nullptr; }
void ClearError() { PyErr_Clear(); }

bool PendingIsStop() { return PyErr_Occurred() && PyErr_ExceptionMatches(PyExc_KeyboardInterrupt); }

bool FormatPendingError(const CStr& scriptName, CStr& text) {
  if (!PyErr_Occurred()) return false;
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  PyErr_NormalizeException(&type, &value, &tb);
  if (tb && value) PyException_SetTraceback(value, tb);
  bool ok = false;
  PyObject* mod = PyImport_ImportModule("traceback");
  if (mod) {
    PyObject* lines = PyObject_CallMethod(mod, "format_exception", "OOO", type ? type : Py_None,
                                          value ? value : Py_None, tb ? tb : Py_None);
    if (lines) {
      PyObject* empty = PyUnicode_FromString("");
      PyObject* joined = empty ? PyUnicode_Join(empty, lines) : nullptr;
      if (joined) {
        if (const char* u = PyUnicode_AsUTF8(joined)) {
          CStr t = CStr::FromUtf8(u);
          t.ReplaceAll(CStr(u"\\n"), CStr(u"\n"));
          t.ReplaceAll(CStr(u"\n"), CStr(u"\r\n"));
          t.ReplaceAll(CStr(u"\\'"), CStr(u"'"));
          t.ReplaceAll(CStr(u"  File \"<string>\""), scriptName);
          text = t;
          ok = true;
        }
        Py_DECREF(joined);
      }
      Py_XDECREF(empty);
      Py_DECREF(lines);
    }
    Py_DECREF(mod);
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(tb);
  PyErr_Clear();
  return ok;
}

PyObject* ExecFreshModule(const char* name, const std::string& source) {
  PyObject* modules = PyImport_GetModuleDict();  // borrowed
  if (modules && PyDict_GetItemString(modules, name)) PyDict_DelItemString(modules, name);
  // The compiled code of the last source of each name is kept: executing it
  // again still gives a new module with fresh state, without compiling the
  // same text on every run.
  struct SCached {
    std::string source;
    PyObject* code = nullptr;
  };
  static std::map<std::string, SCached> cache;
  SCached& c = cache[name];
  if (!c.code || c.source != source) {
    PyObject* code = Py_CompileStringExFlags(source.c_str(), name, Py_file_input, nullptr, -1);
    if (!code) return nullptr;
    Py_XDECREF(c.code);
    c.code = code;
    c.source = source;
  }
  return PyImport_ExecCodeModule(name, c.code);
}

bool ExecInClean(PyObject* module, const std::string& source) {
  PyObject* md = PyModule_GetDict(module);  // borrowed
  PyObject* builtins = md ? PyDict_GetItemString(md, "__builtins__") : nullptr;
  PyObject* globals = PyDict_New();
  if (!globals) return false;
  if (builtins) PyDict_SetItemString(globals, "__builtins__", builtins);
  PyObject* r = PyRun_String(source.c_str(), Py_file_input, globals, globals);
  Py_DECREF(globals);
  if (!r) return false;
  Py_DECREF(r);
  return true;
}

CStr ReadCapturedText(PyObject* module, const char* attr) {
  CStr out;
  PyObject* buf = PyObject_GetAttrString(module, attr);
  if (!buf) {
    PyErr_Clear();
    return out;
  }
  if (PyObject_IsTrue(buf) == 1 || PyObject_HasAttrString(buf, "getvalue")) {
    PyObject* r = PyObject_CallMethod(buf, "getvalue", nullptr);
    if (r) {
      if (PyUnicode_Check(r)) {
        if (const char* u = PyUnicode_AsUTF8(r)) out = CStr::FromUtf8(u);
      }
      Py_DECREF(r);
    }
  }
  Py_DECREF(buf);
  return out;
}

}  // namespace NPyBridge

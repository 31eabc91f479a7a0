#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/SimplePyScript.h"

#include <boost/format.hpp>

namespace {
struct SRef {
  PyObject* p;
  explicit SRef(PyObject* o) : p(o) {}
  ~SRef() { Py_XDECREF(p); }
  SRef(const SRef&) = delete;
  SRef& operator=(const SRef&) = delete;
};
}  // namespace

const char* CSimplePyScript::ModuleSource() {
  return "import sys\n"
         "import io\n"
         "_inData = {}\n"
         "_outData = {}\n"
         "_stdout = io.StringIO()\n"
         "_stderr = io.StringIO()\n"
         "def _Initialize( inData, outData ):\n"
         "    global _inData,_outData\n"
         "    _outData = outData\n"
         "    for k, v in inData.items() :\n"
         "        _inData[k] = v\n"
         "    sys.stdout = _stdout\n"
         "    sys.stderr = _stderr\n";
}

CSimplePyScript::CSimplePyScript(std::string source) : source_(std::move(source)) {}
CSimplePyScript::~CSimplePyScript() = default;

void CSimplePyScript::OnRunSucceeded() {}
void CSimplePyScript::OnRunFailed() {}

int CSimplePyScript::WaitForCompletion() {
  int r = completion_.Wait();
  if (r == 0) completion_.Release();  // a later wait sees it too
  return r;
}

CStr CSimplePyScript::GetErrorText() {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return errorText_;
}
CStr CSimplePyScript::GetOutputText() {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return outputText_;
}
CStr CSimplePyScript::GetErrorOutputText() {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return errorOutputText_;
}

bool CSimplePyScript::Run() {
  SRef input(PyDict_New());
  SRef output(PyDict_New());
  if (!input.p || !output.p) {
    PyErr_Clear();
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    errorText_ = CStr(boost::wformat(L"Error: %s") % GetScriptName().ToWide());
    return false;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (!FillInput(CPyDict(input.p))) {
      PyErr_Clear();
      return false;
    }
  }
  bool failed = false;
  {
    SRef module(NPyBridge::ExecFreshModule("vqxSimple", ModuleSource()));
    if (!module.p) {
      failed = true;
    } else {
      SRef r(PyObject_CallMethod(module.p, "_Initialize", "OO", input.p, output.p));
      if (r.p && PyLong_Check(r.p) && PyLong_AsLong(r.p) == 0) return false;
      if (!r.p || PyErr_Occurred()) {
        failed = true;
      } else if (!NPyBridge::ExecInClean(module.p, source_)) {
        failed = true;
      } else {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        CStr out = NPyBridge::ReadCapturedText(module.p, "_stdout");
        CStr err = NPyBridge::ReadCapturedText(module.p, "_stderr");
        if (IsGivenUp()) return false;
        outputText_ = out;
        errorOutputText_.Empty();
        if (!PyErr_Occurred() && err.IsEmpty()) {
          ReadOutput(CPyDict(output.p));
          if (!PyErr_Occurred()) return true;
          failed = true;
        } else if (!PyErr_Occurred()) {
          errorOutputText_ = err;
          return false;
        } else {
          failed = true;
        }
      }
    }
  }
  if (failed) {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    CStr text;
    if (GetStopReason() != EPyStop::kNone) {
      PyErr_Clear();
      text = CStr(GetStopReason() == EPyStop::kUser ? IDS_PY_STOPPED : IDS_PY_TIME_LIMIT);
      text.ReplaceAll(CStr(u"%1%"), CStr::FromUtf8(std::to_string(CPyManager::GetTimeLimitSeconds())));
    } else if (!NPyBridge::FormatPendingError(GetScriptName(), text)) {
      text = CStr(boost::wformat(L"Error: %s") % GetScriptName().ToWide());
    }
    if (!IsGivenUp()) errorText_ = text;
    PyErr_Clear();
  }
  return false;
}

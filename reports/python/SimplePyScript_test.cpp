#include "reports/python/SimplePyScript.h"

#include <gtest/gtest.h>

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace {

// A simple script whose hooks record what they saw.
class CTestScript : public CSimplePyScript {
 public:
  CTestScript(std::string src, bool fill = true) : CSimplePyScript(std::move(src)), fill_(fill) {}
  CStr GetScriptName() const override { return CStr(u"Test script"); }
  bool FillInput(CPyDict in) override {
    in.SetFloat("a", 2.5);
    in.SetUtf8("tag", "x");
    return fill_;
  }
  bool ReadOutput(CPyDict out) override {
    readCalled = true;
    PyObject* keys = PyDict_Keys(out.Handle());
    outKeys = keys ? static_cast<int>(PyList_Size(keys)) : -1;
    Py_XDECREF(keys);
    if (PyObject* r = PyDict_GetItemString(out.Handle(), "result")) result = PyFloat_AsDouble(r);
    if (PyObject* r = PyDict_GetItemString(out.Handle(), "seen")) seen = static_cast<int>(PyLong_AsLong(r));
    return true;
  }
  bool fill_;
  bool readCalled = false;
  int outKeys = -1;
  double result = 0;
  int seen = -1;
};

std::shared_ptr<CTestScript> RunOne(const std::string& src, bool fill = true) {
  auto s = std::make_shared<CTestScript>(src, fill);
  EXPECT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  GetPyManager().RunTask(s);
  return s;
}

TEST(SimplePyScript, ReadsInputsAndHandsBackOutputs) {
  auto s = RunOne(
      "import vqxSimple\n"
      "print('hello')\n"
      "vqxSimple._outData['result'] = vqxSimple._inData['a'] * 2\n");
  EXPECT_TRUE(s->GetErrorText().IsEmpty()) << s->GetErrorText();
  EXPECT_TRUE(s->readCalled);
  EXPECT_DOUBLE_EQ(s->result, 5.0);
  EXPECT_EQ(s->GetOutputText(), CStr(u"hello\n"));
}

TEST(SimplePyScript, RefusedInputRunsNothingAndStillCompletes) {
  auto s = RunOne("import vqxSimple\nvqxSimple._outData['result'] = 1\n", false);
  EXPECT_FALSE(s->readCalled);
  EXPECT_TRUE(s->GetErrorText().IsEmpty());
  EXPECT_TRUE(s->GetOutputText().IsEmpty());
  EXPECT_EQ(s->WaitForCompletion(), 0);
}

TEST(SimplePyScript, ExceptionOnThirdLineGivesTracebackNamingTheScript) {
  auto s = RunOne("x = 1\ny = 0\nz = x / y\n");
  CStr e = s->GetErrorText();
  EXPECT_FALSE(s->readCalled);
  EXPECT_NE(e.Find(CStr(u"Test script, line 3")), -1) << e;
  EXPECT_NE(e.Find(CStr(u"ZeroDivisionError")), -1);
  EXPECT_NE(e.Find(CStr(u"\r\n")), -1);
  EXPECT_EQ(e.Find(CStr(u"<string>")), -1);
}

TEST(SimplePyScript, StandardErrorFailsWithoutErrorText) {
  auto s = RunOne("import sys, vqxSimple\nsys.stderr.write('careful\\n')\nvqxSimple._outData['result'] = 1\n");
  EXPECT_FALSE(s->readCalled);
  EXPECT_TRUE(s->GetErrorText().IsEmpty());
  EXPECT_EQ(s->GetErrorOutputText(), CStr(u"careful\n"));
}

TEST(SimplePyScript, EachRunSeesOnlyItsOwnInputs) {
  auto first = RunOne("import vqxSimple\nvqxSimple._inData['extra'] = 1\n");
  auto second = RunOne("import vqxSimple\nvqxSimple._outData['seen'] = len(vqxSimple._inData)\n");
  EXPECT_EQ(second->seen, 2);
}

TEST(SimplePyScript, ScriptWithoutModuleProducesNoOutputs) {
  auto s = RunOne("q = len([1, 2])\n");
  EXPECT_TRUE(s->readCalled);
  EXPECT_EQ(s->outKeys, 0);
}

}  // namespace

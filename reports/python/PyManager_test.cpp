#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/PyManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "reports/python/ScriptApproval.h"
#include "reports/python/UDRSubReport.h"
#include "reports/python/UserDefReportType.h"

namespace {

// A task that records the order of its steps in a shared log.
struct SLog {
  std::mutex mutex;
  std::vector<std::string> steps;
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> lock(mutex);
    steps.push_back(s);
  }
};

class CStepTask : public CPyScriptBase {
 public:
  CStepTask(SLog& log, std::string name, bool result, const char* code = nullptr)
      : log_(log), name_(std::move(name)), result_(result), code_(code) {}
  bool Run() override {
    log_.Add(name_ + " run");
    pendingAtStart = PyErr_Occurred() != nullptr;
    if (code_) {
      PyObject* r = PyRun_String(code_, Py_file_input, PyEval_GetBuiltins(), nullptr);
      Py_XDECREF(r);  // an error, if any, stays pending on purpose
    }
    return result_;
  }
  void OnRunSucceeded() override { log_.Add(name_ + " succeeded"); }
  void OnRunFailed() override { log_.Add(name_ + " failed"); }
  NThread::CSemaphore* GetCompletion() override { return &done_; }
  bool pendingAtStart = false;

 private:
  SLog& log_;
  std::string name_;
  bool result_;
  const char* code_;
  NThread::CSemaphore done_{0, 1};
};

TEST(PyManager, TasksRunInPostingOrderAndEveryWaiterIsReleased) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  EXPECT_TRUE(GetPyManager().IsInitialized());
  SLog log;
  // The first leaves a Python error pending; the second must not see it.
  auto first = std::make_shared<CStepTask>(log, "first", false, "1/0\n");
  auto second = std::make_shared<CStepTask>(log, "second", true);
  GetPyManager().Post(first);
  GetPyManager().Post(second);
  EXPECT_TRUE(GetPyManager().WaitForTask(first));  // it ended by itself (its Run failed)
  EXPECT_TRUE(GetPyManager().WaitForTask(second));
  const std::vector<std::string> expected = {"first run", "first failed", "second run", "second succeeded"};
  EXPECT_EQ(log.steps, expected);
  EXPECT_FALSE(second->pendingAtStart);
}

TEST(PyManager, WaitInsideAWaitIsRefusedWithoutPosting) {
  SLog log;
  auto inner = std::make_shared<CStepTask>(log, "inner", true);
  bool innerResult = true;
  CPyManager::SetWaitHook([&](CPyScriptBase&, NThread::CSemaphore& done, int) {
    innerResult = GetPyManager().WaitForTask(inner);
    done.Wait();
    done.Release();
  });
  auto outer = std::make_shared<CStepTask>(log, "outer", true);
  EXPECT_TRUE(GetPyManager().RunTask(outer));
  CPyManager::SetWaitHook(nullptr);
  EXPECT_FALSE(innerResult);
  EXPECT_TRUE(inner->WasRefused());
  EXPECT_TRUE(inner->IsGivenUp());
}

TEST(PyManager, PythonHomeIsSetOnce) {
  CPyManager::ResetForTests();
  EXPECT_FALSE(CPyManager::IsPythonHomeSet());
  EXPECT_TRUE(CPyManager::SetPythonHome(CFileSpec()));
  EXPECT_FALSE(CPyManager::SetPythonHome(CFileSpec(CStr(u"C:\\elsewhere\\"))));
  EXPECT_TRUE(CPyManager::GetPythonHome().IsEmpty());
  CPyManager::ResetForTests();
}

TEST(PyManager, TimeLimitComesFromTheSettings) {
  EXPECT_EQ(CPyManager::GetTimeLimitSeconds(), 600);
  NPyTesting::SetTimeLimitOverride(3);
  EXPECT_EQ(CPyManager::GetTimeLimitSeconds(), 3);
  NPyTesting::SetTimeLimitOverride(0);
}

TEST(PyResources, EveryIdTheFolderUsesExists) {
  const unsigned strings[] = {IDS_UDR_WORD_DELIMITER, IDS_PY_UNAVAILABLE, IDS_APPROVAL_QUESTION, IDS_APPROVAL_DISABLED,
                              IDS_APPROVAL_NOT_RUN,   IDS_PY_START_FAILED, IDS_APPROVAL_ITEM,
                              IDS_UDR_KIND_TABLE,     IDS_UDR_KIND_SUMMARY, IDS_UDR_KIND_GRAPH,  IDS_UDR_DEFAULT_SCRIPT,
                              IDS_UDR_NUMBERED_SCRIPT, 3064,               3065,                 IDS_PY_STOPPED,
                              IDS_PY_TIME_LIMIT,      IDS_UDR_OUTPUT_TITLE, IDS_PY_BUSY,         IDS_PY_RUNNING,
                              IDS_UDR_SCRIPTS_LABEL};
  for (unsigned id : strings) EXPECT_FALSE(CStr(id).IsEmpty()) << id;
  EXPECT_EQ(CStr(IDS_UDR_WORD_DELIMITER), CStr(u"'"));
  for (int64_t id : {int64_t(IDD_PY_PROGRESS), int64_t(IDD_SCRIPT_APPROVAL), int64_t(1259)})
    EXPECT_TRUE(plat::FindDialogTemplate(id)) << id;
}

}  // namespace

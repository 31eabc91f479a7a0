// CUDRScriptBase: the task that runs one user-defined report script against
// a sample's data. Run (on the interpreter thread) builds the parameter
// dictionary through the family's FillParams, rebuilds the module "vqx",
// hands it four empty output lists, executes the script in a clean namespace
// and reads the lists into the slot's sub-report, or records why the script
// failed: a Python exception as the error text (the formatted traceback), a
// script that wrote to its error stream as one output entry.
//
// The lists are read back whole: the module's functions keep a script within
// their own limits, and entries a script puts into the lists itself are
// taken as they are (they already lie in the script's memory, so a copy
// cannot multiply it). The module keeps 65,536 characters of each of the
// script's standard output and error and notes how much more was written.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Str.h"
#include "reports/python/PyBridge.h"
#include "reports/python/PyManager.h"
#include "reports/python/UDRControlSet.h"
#include "reports/python/UDRSubReport.h"

class CUDRScriptBase : public CPyScriptBase {
 public:
  CUDRScriptBase(CUDRSubReport::Ptr outputs, const CStr& titlePrefix, const CStr& scriptText);
  ~CUDRScriptBase() override;

  bool Run() override;
  void OnRunSucceeded() override;
  void OnRunFailed() override;
  NThread::CSemaphore* GetCompletion() override { return &completion_; }
  CStr GetTaskName() const override;

  virtual CStr GetDataType() const = 0;
  // Fills the family's keys; false cancels the run silently.
  virtual bool FillParams(CPyDict params) = 0;
  // One script control list entry read into the main set (the list's first
  // entry) or the second set (every later one). False with a Python error
  // pending ends the run.
  virtual bool ReadControlSet(bool mainSet, _object* controlList, const CStr& setId);

  // The controls the script declared, kept from run to run. Read and written
  // only inside Run or while no run is under way (the UI thread waits for it).
  CUDRControlSet& GetMainSet() { return mainSet_; }
  CUDRControlSet& GetSecondSet() { return secondSet_; }

  CStr GetErrorText();
  const CStr& GetTitlePrefix() const { return titlePrefix_; }
  const CStr& GetScriptText() const { return scriptText_; }
  const CUDRSubReport::Ptr& GetOutputs() const { return outputs_; }
  // The name the progress dialog and error messages show.
  void SetTaskName(const CStr& name) { taskName_ = name; }

  using ModuleSourceFn = std::function<std::string()>;
  void SetModuleSource(ModuleSourceFn fn) { moduleSource_ = std::move(fn); }

 private:
  bool ReadLists(_object* graphs, _object* tables, _object* summaries, _object* controls, CUDRSubReport& into);
  void TakeOver(const CUDRSubReport& local);

  CUDRSubReport::Ptr outputs_;
  CStr titlePrefix_;
  CStr scriptText_;
  CStr errorText_;
  CStr taskName_;
  NThread::CSemaphore completion_{0, 1};
  ModuleSourceFn moduleSource_;
  CUDRControlSet mainSet_;
  CUDRControlSet secondSet_;
};

// CSimplePyScript: a built-in piece of Python run with an input and an output
// dictionary and nothing else, beside the small module "vqxSimple" that hands
// the script its inputs (vqxSimple._inData), takes its outputs
// (vqxSimple._outData) and captures its standard output and error. A
// subclass supplies the source, a name for messages and the two hooks.
#pragma once
#include <string>

#include "core/Str.h"
#include "reports/python/PyBridge.h"
#include "reports/python/PyManager.h"

class CSimplePyScript : public CPyScriptBase {
 public:
  explicit CSimplePyScript(std::string source);
  ~CSimplePyScript() override;

  bool Run() override;
  void OnRunSucceeded() override;
  void OnRunFailed() override;
  CStr GetTaskName() const override { return GetScriptName(); }
  NThread::CSemaphore* GetCompletion() override { return &completion_; }

  virtual CStr GetScriptName() const = 0;
  // On the interpreter thread, under the script's lock. False cancels the run.
  virtual bool FillInput(CPyDict input) = 0;
  // After a successful run; the answer is not used.
  virtual bool ReadOutput(CPyDict output) = 0;

  // Blocks until the run has ended, without any limit (prefer
  // CPyManager::WaitForTask, which has one).
  int WaitForCompletion();
  CStr GetErrorText();
  CStr GetOutputText();
  CStr GetErrorOutputText();

  // The fixed text of the module "vqxSimple".
  static const char* ModuleSource();

 private:
  std::string source_;
  CStr errorText_;
  CStr outputText_;
  CStr errorOutputText_;
  NThread::CSemaphore completion_{0, NThread::CSemaphore::kMaxCount};
};

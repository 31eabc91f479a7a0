// Base of the step-driven solvers: a caller either runs a computation to the
// end or advances it one unit of work at a time between other work.
#pragma once
#include <cstdint>

class CNumLongFunction {
 public:
  enum ERunState { NotStarted = 0, Running = 1, Finished = 2 };

  virtual ~CNumLongFunction() = default;

  // Runs to the end; a finished function runs nothing more.
  void Run() {
    while (runState_ != Finished) Advance();
  }
  // One transition; true once finished.
  bool Advance() {
    if (runState_ == NotStarted) {
      Start();
      runState_ = Running;
      return false;
    }
    if (runState_ == Running && !Step()) {
      runState_ = Finished;
      Finish();
    }
    return runState_ == Finished;
  }
  // Abandons a run in progress; the next Run starts over.
  void Reset() {
    if (runState_ == Running) Finish();
    runState_ = NotStarted;
  }
  int32_t GetRunState() const { return runState_; }

 protected:
  virtual void Start() {}
  virtual void Finish() {}
  // One unit of work; true while more remains.
  virtual bool Step() = 0;

 private:
  int32_t runState_ = NotStarted;
};

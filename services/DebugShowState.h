// The show-state command: a diagnostic menu command that writes the state of
// every registered reporter to the debug output (the standard error here).
// No part of the program registers a reporter yet, so it writes its header
// line alone. The menu binding is made by the start-up (services/ui).
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

class IShowStateReporter {
 public:
  virtual ~IShowStateReporter() = default;
  virtual std::string Name() const = 0;
  virtual void WriteState(std::ostream& os) const = 0;
};

class CDebugShowState {
 public:
  static constexpr int kMaxReporters = 100;
  // The process-wide object, made by RegisterShowStateCommand; null before.
  static CDebugShowState* Instance();
  // Creates the object once; false when it already existed.
  static bool Create();
  static void Destroy();

  // false when the table is full. Reporters are not owned.
  bool AddReporter(const IShowStateReporter* reporter);
  // The header line, then each reporter's name, a line feed and its state.
  std::string BuildText() const;
  // The command's handler: writes the text and answers 1 (handled).
  int OnShowStatus();
  uint16_t Count() const { return count_; }

 private:
  uint16_t count_ = 0;
  const IShowStateReporter* reporters_[kMaxReporters] = {};
};

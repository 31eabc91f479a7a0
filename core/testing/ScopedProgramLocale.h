// Test helpers for the program locale: a scope that sets it and puts the
// previous one back, and whether this machine has a named locale at all.
#pragma once
#include <locale>
#include <stdexcept>

#include "core/ProgramLocale.h"

namespace coretest {

class ScopedProgramLocale {
 public:
  explicit ScopedProgramLocale(const char* name) : saved_(ProgramLocale()) { SetProgramLocale(std::locale(name)); }
  ~ScopedProgramLocale() { SetProgramLocale(saved_); }
  ScopedProgramLocale(const ScopedProgramLocale&) = delete;
  ScopedProgramLocale& operator=(const ScopedProgramLocale&) = delete;

 private:
  std::locale saved_;
};

inline bool HasLocale(const char* name) {
  try {
    std::locale l(name);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace coretest

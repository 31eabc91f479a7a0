// CInstrumentSystemBase: an instrument unit (analyzer or degas unit) as the
// start-up unit registry holds it: it puts its menu into the main menu bar
// and takes it out again, has a name, and writes entries into its unit log.
#pragma once
#include <ctime>

#include "core/Str.h"

class CInstrumentSystemBase {
 public:
  virtual ~CInstrumentSystemBase() = default;
  virtual void InsertMenu(int menuNumber, int position, int commandBase) = 0;
  virtual void RemoveMenu(int position) = 0;
  virtual CStr GetName() const = 0;
  virtual void WriteLog(int kind, std::time_t when, const CStr& text, int flag) = 0;
};

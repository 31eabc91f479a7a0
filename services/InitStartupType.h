// The registry of instrument units attached while the program runs: analyzer
// units (kind 0) and preparation units (kind 1), at most six of each. The
// main frame asks it before closing and stops the units when it closes. In
// this application nothing sets a slot count, so every slot stays empty.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "core/Str.h"
#include "services/InstrumentSystemBase.h"

enum : unsigned { IDS_UNIT_BUSY = 1987, IDS_UNITS_CLOSE_ANYWAY = 1988, IDS_LAST_UNIT_GONE = 1990,
                  IDS_UNIT_PROGRAM_CLOSED = 2533 };

class CInitStartupType {
 public:
  virtual void RemoveUnit(CInstrumentSystemBase* unit, bool closeWhenEmpty);
  virtual ~CInitStartupType() = default;
  virtual void AddUnit(int slot, std::shared_ptr<CInstrumentSystemBase> unit, int commandBase);
  virtual CStr GetSectionName() const = 0;
  virtual CStr GetUnitKey(int number) const = 0;

  std::shared_ptr<CInstrumentSystemBase> GetUnit(int slot) const;
  int CountOccupied() const;
  void SetSlotCount(uint16_t n) { slotCount_ = n > 6 ? 6 : n; }
  uint16_t GetSlotCount() const { return slotCount_; }
  void SetBusy(bool busy) { busy_ = busy ? 1 : 0; }
  bool IsBusy() const { return busy_ != 0; }
  void SetMessageCallback(std::function<void(int)> f) { callback_ = std::move(f); }
  bool RunCallback(int kind) const;
  uint16_t GetPrepCount() const { return prepCount_; }
  virtual int MenuPosition(int slot) const = 0;
  void StopAll();

 protected:
  std::array<std::shared_ptr<CInstrumentSystemBase>, 6> slots_;
  uint32_t busy_ = 0;
  std::function<void(int)> callback_;
  uint16_t slotCount_ = 0;
  uint16_t prepCount_ = 0;
  uint32_t reserved_ = 0;
};

class CInitStartupAnalyzer : public CInitStartupType {
 public:
  CStr GetSectionName() const override;
  CStr GetUnitKey(int number) const override;
  int MenuPosition(int slot) const override;
  // Asks the main frame to close (message 1990) when no analyzer is left.
  void CloseProgramWhenNoUnit();
};

class CInitStartupPrepUnit : public CInitStartupType {
 public:
  CStr GetSectionName() const override;
  CStr GetUnitKey(int number) const override;
  int MenuPosition(int slot) const override { return slot; }
};

CInitStartupType& GetInitStartupType(int index);
int QueryCloseStartupUnits(unsigned messageId);
void StopStartupUnits();
void RunStartupTypeCallback(int index);

// What the registry needs of the main frame, installed by it: whether its
// active MDI child is maximised, the redraw of the menu bar, and the forced
// close with a message.
struct SStartupFrameHooks {
  std::function<bool()> activeChildMaximized;
  std::function<void()> redrawMenuBar;
  std::function<void(unsigned)> postClose;
};
void SetStartupFrameHooks(SStartupFrameHooks hooks);

#include "services/InitStartupType.h"

#include <boost/format.hpp>

#include "core/Log.h"

namespace {
SStartupFrameHooks& Hooks() {
  static SStartupFrameHooks h;
  return h;
}
void RedrawMenu() {
  if (Hooks().redrawMenuBar) Hooks().redrawMenuBar();
}
bool ChildMaximized() { return Hooks().activeChildMaximized && Hooks().activeChildMaximized(); }
}  // namespace

void SetStartupFrameHooks(SStartupFrameHooks hooks) { Hooks() = std::move(hooks); }

std::shared_ptr<CInstrumentSystemBase> CInitStartupType::GetUnit(int slot) const {
  if (slot < 0 || slot > 5) return nullptr;
  return slots_[static_cast<size_t>(slot)];
}

int CInitStartupType::CountOccupied() const {
  int n = 0;
  for (const auto& s : slots_)
    if (s) ++n;
  return n;
}

bool CInitStartupType::RunCallback(int kind) const {
  if (!callback_) return false;
  callback_(kind);
  return true;
}

void CInitStartupType::AddUnit(int slot, std::shared_ptr<CInstrumentSystemBase> unit, int commandBase) {
  if (slot >= 0 && slot < slotCount_ && unit) {
    slots_[static_cast<size_t>(slot)] = unit;
    unit->InsertMenu(slot + 1, MenuPosition(slot), commandBase + slot);
  }
  RedrawMenu();
}

void CInitStartupType::RemoveUnit(CInstrumentSystemBase* unit, bool closeWhenEmpty) {
  for (int i = 0; i < slotCount_ && i < 6; ++i) {
    if (slots_[static_cast<size_t>(i)].get() != unit) continue;
    auto keep = slots_[static_cast<size_t>(i)];
    keep->RemoveMenu(MenuPosition(i));
    slots_[static_cast<size_t>(i)].reset();
    break;
  }
  RedrawMenu();
  if (closeWhenEmpty) {
    if (auto* a = dynamic_cast<CInitStartupAnalyzer*>(this)) a->CloseProgramWhenNoUnit();
  }
}

void CInitStartupType::StopAll() {
  for (auto& s : slots_) {
    if (!s) continue;
    CStr text(boost::wformat(CStr(IDS_UNIT_PROGRAM_CLOSED).ToWide()) % s->GetName().ToWide());
    s->WriteLog(2, std::time(nullptr), text, 1);
    s.reset();
  }
}

CStr CInitStartupAnalyzer::GetSectionName() const {
  static const CStr name(u"Units");
  return name;
}

CStr CInitStartupAnalyzer::GetUnitKey(int number) const { return CStr(u"Unit ") + CStr(std::to_wstring(number).c_str()); }

int CInitStartupAnalyzer::MenuPosition(int slot) const {
  int before = 0;
  for (int i = 0; i < slot && i < 6; ++i)
    if (slots_[static_cast<size_t>(i)]) ++before;
  return 1 + before + (ChildMaximized() ? 1 : 0);
}

void CInitStartupAnalyzer::CloseProgramWhenNoUnit() {
  if (CountOccupied() == 0 && Hooks().postClose) Hooks().postClose(IDS_LAST_UNIT_GONE);
}

CStr CInitStartupPrepUnit::GetSectionName() const {
  static const CStr name(u"Ostrellixs");
  return name;
}

CStr CInitStartupPrepUnit::GetUnitKey(int number) const {
  return CStr(u"Ostrellix ") + CStr(std::to_wstring(number).c_str());
}

CInitStartupType& GetInitStartupType(int index) {
  static const std::shared_ptr<CInitStartupType> kinds[2] = {std::make_shared<CInitStartupAnalyzer>(),
                                                             std::make_shared<CInitStartupPrepUnit>()};
  return *kinds[index == 1 ? 1 : 0];
}

int QueryCloseStartupUnits(unsigned) {
  for (int k = 0; k < 2; ++k) {
    CInitStartupType& t = GetInitStartupType(k);
    if (t.CountOccupied() > 0 && t.IsBusy()) {
      LogMessageBoxId(IDS_UNIT_BUSY, nullptr, 2);
      return 0;
    }
  }
  return 1;
}

void StopStartupUnits() {
  GetInitStartupType(0).StopAll();
  GetInitStartupType(1).StopAll();
}

void RunStartupTypeCallback(int index) {
  if (index == 0 || index == 1) GetInitStartupType(index).RunCallback(index);
}

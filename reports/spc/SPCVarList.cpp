#include "reports/spc/SPCVarList.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

// CBaseSPCVariable

void CBaseSPCVariable::Reset() {
  id_ = 0;
  parameter_ = 0;
  second_ = 0;
}

bool CBaseSPCVariable::Load(std::istream& is) {
  if (Read(is)) return true;
  Reset();
  return false;
}

bool CBaseSPCVariable::Read(std::istream& is) {
  uint16_t id = 0;
  double p = 0, q = 0;
  if (!zad::ReadLE(is, id) || !zad::ReadLE(is, p) || !zad::ReadLE(is, q)) {
    Reset();
    return false;
  }
  // Bit 15 never names a variable: such an id comes back as the none entry.
  id_ = (id & 0x8000u) ? 0 : id;
  parameter_ = p;
  second_ = q;
  return static_cast<bool>(is);
}

bool CBaseSPCVariable::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, id_);
  zad::WriteLE<double>(os, parameter_);
  zad::WriteLE<double>(os, second_);
  return static_cast<bool>(os);
}

// CSPCVarTable

CSPCVarTable::CSPCVarTable(std::unique_ptr<CBaseSPCVariable> prototype) : prototype_(std::move(prototype)) {}

CSPCVarTable::~CSPCVarTable() = default;

void CSPCVarTable::Reset() {
  entries_.clear();
  if (!prototype_) return;
  std::shared_ptr<CBaseSPCVariable> none = prototype_->Clone();
  if (!none) return;
  none->Reset();
  Add(*none);
}

bool CSPCVarTable::Add(const CBaseSPCVariable& v) {
  if (Find(v.GetId()) || !v.AcceptsId(v.GetId())) return false;
  std::shared_ptr<CBaseSPCVariable> c = v.Clone();
  if (!c) return false;
  entries_.push_back(std::move(c));
  return true;
}

bool CSPCVarTable::Remove(uint16_t id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->GetId() == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

CBaseSPCVariable* CSPCVarTable::Find(uint16_t id) const {
  for (const auto& e : entries_)
    if (e->GetId() == id) return e.get();
  return nullptr;
}

void CSPCVarTable::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsGood()) return;
  const bool ok = ref.IsReading() ? ReadBody(ref.GetIStream(), version) : WriteBody(ref.GetOStream());
  if (!ok) ref.SetFail();
}

bool CSPCVarTable::ReadBody(std::istream& is, uint8_t version) {
  entries_.clear();
  if (!prototype_) return false;
  std::shared_ptr<CBaseSPCVariable> probe = prototype_->Clone();
  if (!probe) return false;

  uint32_t count = 0;
  int64_t minEntry = probe->GetStoredSize();
  if (version >= 2) {
    if (!zad::ReadLE(is, count)) return false;
  } else {
    uint16_t n = 0;
    if (!zad::ReadLE(is, n)) return false;
    count = n;
    minEntry = 2;  // a marker alone
  }
  // A count the remaining bytes cannot hold is damage, not a long table.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(count) * minEntry > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    std::shared_ptr<CBaseSPCVariable> entry = prototype_->Clone();
    if (!entry) return false;
    bool withRecord = true;
    if (version < 2) {
      uint16_t marker = 0;
      if (!zad::ReadLE(is, marker)) return false;
      withRecord = marker == 0;
    }
    if (withRecord && !entry->Load(is)) return false;
    Add(*entry);
  }
  return static_cast<bool>(is);
}

bool CSPCVarTable::WriteBody(std::ostream& os) {
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(entries_.size()));
  for (const auto& e : entries_)
    if (!e->Write(os)) return false;
  return static_cast<bool>(os);
}

// CBaseSPCVarList

CBaseSPCVarList::CBaseSPCVarList(std::unique_ptr<CBaseSPCVariable> prototype)
    : table_(std::make_unique<CSPCVarTable>(std::move(prototype))) {
  table_->Reset();
}

CBaseSPCVarList::~CBaseSPCVarList() = default;

void CBaseSPCVarList::Reset() { table_->Reset(); }

bool CBaseSPCVarList::Read(std::istream& is) { return table_->Load(is) && static_cast<bool>(is); }

bool CBaseSPCVarList::Write(std::ostream& os) { return table_->Save(os) && static_cast<bool>(os); }

std::vector<uint16_t> CBaseSPCVarList::GetVariableIds() const {
  std::vector<uint16_t> ids;
  for (const auto& e : table_->GetEntries()) ids.push_back(e->GetId());
  return ids;
}

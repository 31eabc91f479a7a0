#include "reports/framework/BaseReport.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "reports/framework/ReportTables.h"

#include "core/Meta.h"

namespace {
enum : unsigned { IDS_REPORT_OBJECTS = 3067, IDS_ENABLED = 3635 };
}

void CBaseReport::RegisterMeta() {
  NMeta::Register<CBaseReport>(
      {NMeta::MakeMemberMeta<CBaseReport, uint16_t>(NMeta::SMemberLabel(uint16_t{IDS_ENABLED}), &CBaseReport::enabled_)});
  // The list's objects are its elements, each described by the registration
  // of its own class (a DFT sub-report lists its options, not only its flag);
  // a class without one is described as a report object.
  NMeta::SMemberDesc root;
  root.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) return target;
    const auto& list = *static_cast<const CBaseReportList*>(ref.address);
    const NMeta::Registry& registry = NMeta::GetRegistry();
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
      const CBaseReport* r = list.GetAt(i);
      if (!r) continue;
      const NMeta::LabelFunc label = [i] { return FormatTextWith(CStr(u"%u"), i + 1); };
      NMeta::SMeta one(CStr(), CStr(), label);
      if (registry.count(std::type_index(typeid(*r))))
        NMeta::FindMetaData(typeid(*r)).accessor(NMeta::SMemberRef{dynamic_cast<const void*>(r), label, nullptr}, one);
      else
        NMeta::FindMetaData(typeid(CBaseReport)).accessor(NMeta::SMemberRef{r, label, nullptr}, one);
      target.AddMember(std::move(one));
    }
    return target;
  };
  NMeta::GetRegistry()[std::type_index(typeid(CBaseReportList))] = std::move(root);
}

namespace {
[[maybe_unused]] const bool g_baseReportMeta = (CBaseReport::RegisterMeta(), true);
}

bool CBaseReport::Read(std::istream& is) {
  zad::ReadLE(is, enabled_);
  return static_cast<bool>(is);
}

bool CBaseReport::Write(std::ostream& os) {
  zad::WriteLE(os, enabled_);
  return static_cast<bool>(os);
}

CBaseReportList::CBaseReportList(uint16_t count, bool owns) : items_(count, nullptr), owns_(owns ? 1 : 0) {}

CBaseReportList::~CBaseReportList() { Clear(); }

CBaseReport* CBaseReportList::SetAt(uint16_t index, CBaseReport* object) {
  if (index >= items_.size()) return nullptr;
  if (items_[index] != object && owns_) delete items_[index];
  items_[index] = object;
  return object;
}

bool CBaseReportList::RemoveAt(uint16_t index) {
  if (index >= items_.size()) return false;
  if (owns_) delete items_[index];
  items_.erase(items_.begin() + index);
  return true;
}

void CBaseReportList::Clear() {
  std::vector<CBaseReport*> items = std::move(items_);
  items_.clear();
  if (owns_)
    for (CBaseReport* r : items) delete r;
}

void CBaseReportList::Resize(uint16_t n) {
  while (items_.size() > n) RemoveAt(static_cast<uint16_t>(items_.size() - 1));
  items_.resize(n, nullptr);
}

void CBaseReportList::Assign(const CBaseReportList& other) {
  if (owns_ || &other == this) return;
  items_ = other.items_;
}

void CBaseReportList::Reset() {
  for (CBaseReport* r : items_)
    if (r) r->Reset();
}

bool CBaseReportList::Read(std::istream& is) {
  if (!owns_) return false;
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  // Every slot takes at least its two-byte flag: a count larger than the
  // record can hold is a damaged record, not a list to allocate.
  int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * 2 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (n != items_.size()) Resize(n);
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t empty = 0;
    if (!zad::ReadLE(is, empty)) return false;
    if (empty) {
      SetAt(i, nullptr);
      continue;
    }
    if (!items_[i]) SetAt(i, factory_().release());
    if (!items_[i]->Load(is)) return false;
  }
  return static_cast<bool>(is);
}

bool CBaseReportList::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(items_.size()));
  for (CBaseReport* r : items_) {
    zad::WriteLE<uint16_t>(os, r ? 0 : 1);
    if (r && !r->Save(os)) return false;
  }
  return static_cast<bool>(os);
}

CReportDataItemBase* CBaseReportList::AddOptionsTable(CReportPageData& page, bool showLabels,
                                                      CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(IDS_REPORT_OBJECTS)), 75, 775);
  CReportTableData* item = table->GetItem(anchor);
  for (CBaseReport* r : items_) {
    if (!r) continue;
    table->AddTextRow(FormatTextWith(CStr(u"%s:"), r->GetName().ToWide()),
                      CStr(r->GetEnabled() ? CReportOptionsTable::IDS_YES : CReportOptionsTable::IDS_NO));
  }
  return item;
}

#include "reports/framework/ReportOptionsBase.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <typeindex>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportMeta.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTypeBase.h"

namespace {

CReportOptionsBase::SelectDialogRunner& RunnerRef() {
  static CReportOptionsBase::SelectDialogRunner r;
  return r;
}

// A text of the old report-list block: a CStr record, or an 80-byte field.
void SkipOldText(std::istream& is) {
  CStr s;
  if (IsStrRecordNext(is)) s.Read(is);
  else s.ReadAnsi(is, 80);
}

bool Skip(std::istream& is, uint64_t n) {
  std::string dropped;
  return zad::ReadBytesBounded(is, n, dropped);
}

}  // namespace

void CReportOptionsBase::RegisterMeta() {
  using C = CReportOptionsBase;
  using NMeta::SMemberLabel;
  auto paren = [](unsigned short a, unsigned short b) { return NMeta::ParenLabel(SMemberLabel(a), SMemberLabel(b)); };
  NMeta::TextConv<ReportID> idLabel = [](const ReportID& id) { return ReportIdLabel(id); };
  NMeta::SMemberDesc reports;
  reports.label = SMemberLabel(uint16_t{3564}).func;
  reports.offset = NMeta::MemberOffset(&C::reports_);
  reports.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) return target;
    const auto& list = *static_cast<const CReportListBase*>(ref.address);
    const NMeta::Registry& registry = NMeta::GetRegistry();
    NMeta::SMeta record(CStr(), CStr(), ref.label);
    // Each report type under its position, named and described by the
    // registration of its own class, so that its settings are in the
    // options' description too.
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
      CReportTypeBase* t = list.GetAt(i);
      if (!t) continue;
      const NMeta::LabelFunc label = [i] { return NReportMeta::PositionLabel(i); };
      NMeta::SMeta one(t->ListName(), t->ListName(), label);
      if (registry.count(std::type_index(typeid(*t))))
        NMeta::FindMetaData(typeid(*t)).accessor(NMeta::SMemberRef{dynamic_cast<const void*>(t), label, nullptr}, one);
      record.AddMember(std::move(one));
    }
    target.AddMember(std::move(record));
    return target;
  };
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, uint16_t>(paren(3560, 3562), &C::count_),
      NReportMeta::ArrayMeta<ReportID, kMaxSelected>(paren(3561, 3562), NMeta::MemberOffset(&C::ids_),
                                                     NReportMeta::PositionLabel, idLabel),
      NMeta::MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{3531}), &C::title_),
      NMeta::MakeMemberMeta<C, uint16_t>(SMemberLabel(uint16_t{3555}), &C::flag_),
      NMeta::MakeMemberMeta<C, OverlayList>(SMemberLabel(uint16_t{3559}), &C::overlays_),
      reports,
  });
}

namespace {
[[maybe_unused]] const bool g_reportOptionsMeta = (CReportOptionsBase::RegisterMeta(), true);
}

void CReportOptionsBase::SetSelectDialogRunner(SelectDialogRunner runner) { RunnerRef() = std::move(runner); }

CReportOptionsBase::CReportOptionsBase(const CFileSpec& path, EHrxState mode, bool requireDatabase)
    : CCoordSubset(path, mode, requireDatabase) {}

CReportOptionsBase::CReportOptionsBase(CCoordSubset* owner) : CCoordSubset(owner) {}

CReportOptionsBase::~CReportOptionsBase() {
  // The report types are nested records of these options: they go first.
  reports_.Reset();
}

void CReportOptionsBase::CreateReports(const CReportListBase& prototypes, CCoordSubset* owner,
                                       const std::set<ReportID>& excluded) {
  reports_.CloneFromExcluding(prototypes, owner ? owner : this, excluded);
  // The clones are read and written by these options, never registered on
  // their own.
  for (uint16_t i = 0; i < reports_.GetCount(); ++i)
    if (CReportTypeBase* t = reports_.GetAt(i)) t->SetValid(true);
}

void CReportOptionsBase::CreateReportsOnDemand(const CReportListBase& prototypes, CCoordSubset* owner) {
  reports_.CloneOnDemandFrom(prototypes, owner ? owner : this, [](CReportTypeBase& t) { t.SetValid(true); });
}

bool CReportOptionsBase::SelectReport(ReportID id) {
  if (IsReportSelected(id) || reports_.IndexOfId(id) < 0) return false;
  if (count_ >= kMaxSelected) return false;
  ids_[count_++] = id;
  return true;
}

void CReportOptionsBase::DeselectReport(ReportID id) {
  for (uint16_t i = 0; i < count_; ++i) {
    if (ids_[i] != id) continue;
    for (uint16_t j = i; j + 1 < count_; ++j) ids_[j] = ids_[j + 1];
    --count_;
    for (size_t j = count_; j < ids_.size(); ++j) ids_[j] = 0;
    return;
  }
}

void CReportOptionsBase::ClearSelection() {
  count_ = 0;
  ids_.fill(0);
}

void CReportOptionsBase::KeepFirstOfRepeatedIds() {
  const uint16_t count = std::min<uint16_t>(count_, kMaxSelected);
  uint16_t kept = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const ReportID id = ids_[i];
    bool seen = false;
    for (uint16_t k = 0; k < kept && !seen; ++k) seen = ids_[k] == id;
    if (!seen) ids_[kept++] = id;
  }
  for (size_t j = kept; j < ids_.size(); ++j) ids_[j] = 0;
  count_ = kept;
}

bool CReportOptionsBase::IsReportSelected(ReportID id) const {
  for (uint16_t i = 0; i < count_; ++i)
    if (ids_[i] == id) return true;
  return false;
}

bool CReportOptionsBase::IsSelectedAt(uint16_t listIndex) const {
  CReportTypeBase* t = reports_.GetAt(listIndex);
  return t && IsReportSelected(t->GetReportListId());
}

CReportTypeBase* CReportOptionsBase::GetSelectedReport(uint16_t n) const {
  uint16_t seen = 0;
  for (uint16_t i = 0; i < reports_.GetCount(); ++i) {
    if (!IsSelectedAt(i)) continue;
    if (seen++ == n) return reports_.GetAt(i);
  }
  return nullptr;
}

std::vector<int> CReportOptionsBase::ListSelectedReports() const {
  std::vector<int> places;
  for (uint16_t i = 0; i < reports_.GetCount(); ++i)
    if (IsSelectedAt(i) && reports_.GetAt(i)->IsOutputEnabled()) places.push_back(i);
  return places;
}

int CReportOptionsBase::CountSelectedReports() { return static_cast<int>(ListSelectedReports().size()); }

void CReportOptionsBase::AddToSelectedIds(int delta) {
  for (uint16_t i = 0; i < count_; ++i) ids_[i] = static_cast<ReportID>(ids_[i] + delta);
}

bool CReportOptionsBase::RunReportSelectDialog() { return RunnerRef() ? RunnerRef()(*this) : false; }

CStr CReportOptionsBase::GetLogoFileName() const { return CStr(u"vqxlogo.emf"); }

void CReportOptionsBase::Reset() {
  reports_.ResetReportTypes();
  ClearSelection();
  title_ = CStr(IDS_DEFAULT_TITLE);
  flag_ = 0;
  overlays_.Reset();
}

bool CReportOptionsBase::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  uint16_t w = 0;
  if (v > 2 && !zad::ReadLE(is, w)) return false;
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  // A selection holds at most 30 ids; a larger count is a damaged record.
  if (count > kMaxSelected) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::array<ReportID, kMaxSelected> ids{};
  for (auto& id : ids)
    if (!zad::ReadLE(is, id)) return false;
  CStr title;
  if (w <= 1) {
    title.ReadAnsi(is, 41);
    CStr dropped;
    dropped.ReadAnsi(is, 51);
  } else {
    title.Read(is);
    if (w <= 3) {
      CStr dropped;
      dropped.Read(is);
    }
  }
  uint16_t flag = 0, reserved = 0;
  zad::ReadLE(is, flag);
  zad::ReadLE(is, reserved);
  if (!is) return false;
  if (w >= 1 && w <= 3) {
    if (!Skip(is, 4)) return false;
    CStr dropped;
    if (w > 1) dropped.Read(is);
    else dropped.ReadAnsi(is, 256);
    if (!is || !Skip(is, 16)) return false;
  }
  if (!overlays_.Load(is)) return false;
  if (w <= 2) {
    uint8_t b = 0;
    uint16_t n = 0, u = 0;
    zad::ReadLE(is, b);
    zad::ReadLE(is, n);
    zad::ReadLE(is, u);
    if (!is) return false;
    // Every text takes at least one byte: a count beyond what is left is
    // damage, read no further.
    int64_t left = zad::RemainingBytes(is);
    if (left >= 0 && static_cast<int64_t>(n) + 1 > left) {
      is.setstate(std::ios::failbit);
      return false;
    }
    SkipOldText(is);
    for (uint16_t i = 0; i < n && is; ++i) SkipOldText(is);
    if (!is) return false;
  }
  count_ = count;
  ids_ = ids;
  title_ = title;
  flag_ = flag;
  if (w < 2) ConvertOldIds();
  DropUnknownIds();
  return static_cast<bool>(is);
}

void CReportOptionsBase::DropUnknownIds() {
  uint16_t i = 0;
  while (i < count_) {
    // By id alone: a type that waits to be read is not read for this.
    if (reports_.IndexOfId(ids_[i]) >= 0) {
      ++i;
      continue;
    }
    for (uint16_t j = i; j + 1 < count_; ++j) ids_[j] = ids_[j + 1];
    --count_;
  }
}

bool CReportOptionsBase::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, kInnerVersion);
  zad::WriteLE(os, count_);
  for (ReportID id : ids_) zad::WriteLE(os, id);
  title_.Write(os);
  zad::WriteLE(os, flag_);
  zad::WriteLE<uint16_t>(os, 0);
  if (!os) return false;
  return overlays_.Save(os) && static_cast<bool>(os);
}

uint16_t CReportOptionsBase::ReadFromFile(CSubsetFile* file) { return CollectSubsets(file) ? 1 : 0; }

bool CReportOptionsBase::CollectSubsets(CSubsetFile* file) {
  if (!CCoordSubset::ReadFromFile(file)) return false;
  for (uint16_t i = 0; i < reports_.GetCount(); ++i) {
    CReportTypeBase* t = reports_.GetAt(i);
    if (!t) continue;
    if (t->ReadFromFile(file)) continue;
    // A block that is there but unreadable fails the options; a report type
    // added after the file was written simply starts from its defaults.
    if (file && file->GetSubsetLength(t->GetTypeId()) != 0) return false;
    t->Reset();
  }
  return true;
}

int CReportOptionsBase::WriteToFile(CSubsetFile* file) { return ValidateAll(file) ? 1 : 0; }

int CReportOptionsBase::OnRegistered() {
  for (uint16_t i = 0; i < reports_.GetCount(); ++i)
    if (CReportTypeBase* t = reports_.PeekAt(i)) t->RegisterKey();
  return CCoordSubset::OnRegistered();
}

bool CReportOptionsBase::ValidateAll(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return false;
  for (uint16_t i = 0; i < reports_.GetCount(); ++i) {
    CReportTypeBase* t = reports_.GetAt(i);
    if (t && !t->WriteToFile(file)) return false;
  }
  return true;
}

CReportDataItemBase* CReportOptionsBase::AddReportTable(CReportPageData& page, bool showLabels,
                                                        CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr()), 75, 775);
  CReportDataItemBase* last = table->GetItem(anchor);
  table->AddTextRow(GetNameText(), title_);
  AddOptionRows(*table);
  for (int i = 0; i < OverlayList::kMaxFiles; ++i)
    if (!overlays_.GetFile(i).IsEmpty()) table->AddIdRow(IDS_OVERLAY_FILE, overlays_.GetFile(i));
  for (uint16_t i = 0; i < reports_.GetCount(); ++i) {
    CReportTypeBase* t = reports_.GetAt(i);
    if (!t) continue;
    const bool selected = IsReportSelected(t->GetReportListId());
    CReportTextData* line = page.AddText();
    line->SetHeightForLines(1);
    line->SetRect(CRect4{30, 0, 775, 25}, true);
    if (last) line->PlaceAfter(last, 6);
    else line->ClearAnchor();
    line->SetText(CFormattedText(FormatTextWith(CStr(u"        %s: %s"), t->ListName().ToWide(),
                                                CStr(selected ? IDS_YES : IDS_NO).ToWide())));
    last = line;
    if (selected) last = t->AddReportTable(page, showLabels, last);
  }
  return last;
}

#include "gasads/ReportOptionsSubset.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetTypeIds.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsReportList.h"
#include "reports/framework/ReportID.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

namespace {

// An empty list of imported pore data sets: version 1, no data set.
const std::string& EmptyImportedPoreData() {
  static const std::string empty("\x01\0\0\0\0", 5);
  return empty;
}

bool Skip(std::istream& is, uint64_t n) {
  std::string dropped;
  return zad::ReadBytesBounded(is, n, dropped);
}

// A text of the report-destination block of the oldest layout: a CStr
// record, or an 80-byte narrow field.
void SkipOldText(std::istream& is) {
  CStr s;
  if (IsStrRecordNext(is)) s.Read(is);
  else s.ReadAnsi(is, 80);
}

bool SkipLegacyReportList(std::istream& is) {
  uint8_t b = 0;
  uint16_t n = 0, u = 0;
  if (!zad::ReadLE(is, b) || !zad::ReadLE(is, n) || !zad::ReadLE(is, u)) return false;
  // Every text takes at least one byte: a count beyond what is left is damage.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) + 1 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  SkipOldText(is);
  for (uint16_t i = 0; i < n && is; ++i) SkipOldText(is);
  return static_cast<bool>(is);
}

// A u32-counted array of doubles; at most 10,000,000 entries, and never more
// than the record holds.
bool SkipDoubles(std::istream& is) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n) || n > 10000000u) return false;
  return Skip(is, uint64_t{n} * 8);
}

}  // namespace

void CReportOptionsSubset::RegisterMeta() {
  using C = CReportOptionsSubset;
  using NMeta::SMemberLabel;
  NMeta::SMemberDesc base;
  base.offset = 0;
  base.label = NMeta::DefaultLabel();
  base.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    const auto* options = static_cast<const CReportOptionsBase*>(static_cast<const C*>(ref.address));
    return NMeta::FindMetaData(typeid(CReportOptionsBase)).accessor(NMeta::SMemberRef{options, ref.label, nullptr},
                                                                    target);
  };
  NMeta::SMemberDesc imported;
  imported.offset = NMeta::MemberOffset(&C::importedCount_);
  imported.label = SMemberLabel(uint16_t{IDS_IMPORTED_PORE_DATA_LABEL}).func;
  imported.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    const CStr n = NMeta::detail::IntegerText(*static_cast<const uint32_t*>(ref.address));
    target.AddMember(NMeta::SMeta(n, n, ref.label));
    return target;
  };
  NMeta::Register<C>({
      base,
      NMeta::MakeMemberMeta<C, double>(
          NMeta::ParenLabel(SMemberLabel(uint16_t{IDS_TUBE_DIAMETER_LABEL}), SMemberLabel(uint16_t{IDS_TUBE_DIAMETER_PAREN})),
          &C::tubeDiameter_),
      NMeta::MakeMemberMeta<C, uint16_t>(SMemberLabel(uint16_t{IDS_TRANSPIRATION_LABEL}), &C::transpiration_),
      imported,
  });
}

namespace {
[[maybe_unused]] const bool g_reportOptionsSubsetMeta = (CReportOptionsSubset::RegisterMeta(), true);
}

CReportOptionsSubset::CReportOptionsSubset(const CReportListBase& prototypes, CCoordSubset* owner, bool registerNow)
    : CReportOptionsBase(owner) {
  InitMembers();
  // Options read type by type (an SPC record) make only the types asked for.
  if (CReadTypesOnDemand::IsActive()) CreateReportsOnDemand(prototypes, this);
  else CreateReports(prototypes, this);
  CReportOptionsSubset::Reset();
  if (registerNow && owner) RegisterOrLeaveRead();
  else SetValid(true);
}

CReportOptionsSubset::CReportOptionsSubset(const CReportListBase& prototypes, const CFileSpec& file, EHrxState state)
    : CReportOptionsBase(file, state, true) {
  InitMembers();
  CreateReports(prototypes, this);
  CReportOptionsSubset::Reset();
  Register();
}

CReportOptionsSubset::~CReportOptionsSubset() = default;

void CReportOptionsSubset::InitMembers() {
  importedPoreData_ = EmptyImportedPoreData();
  importedCount_ = 0;
  // Overlays are gas-adsorption samples of the statuses the main window
  // gives them (all three without one).
  const uint16_t kinds = GetDocumentShell().GetFileTypeFlagsOf(SUBSET_GASADS_SAMPLE);
  GetOverlayList()->SetChooserMode(2, kinds ? kinds : 7);
}

void CReportOptionsSubset::SetTubeDiameter(double mm) {
  if (mm >= kMinTubeDiameter && mm <= kMaxTubeDiameter) tubeDiameter_ = mm;
}

void CReportOptionsSubset::Reset() {
  CReportOptionsBase::Reset();
  tubeDiameter_ = kDefaultTubeDiameter;
  transpiration_ = 0;
  // The imported pore data sets are the user's own; a reset keeps them.
  // A new options file of its own says what it is from the start.
  CSubsetFile* file = GetSubsetFile();
  if (!GetParent() && file && GetHubState() == HRX_EDIT) {
    if (file->GetAttribute(FATTR_APP_NAME).IsEmpty())
      if (CFileManager* fm = CFileManager::Get()) file->SetAttribute(FATTR_APP_NAME, fm->GetAppName(GetTypeId()));
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(u"ROpts"));
  }
}

bool CReportOptionsSubset::Read(std::istream& is) {
  // Older overlay lists hold fewer entries; the others are empty, whatever
  // these options held before (settings taken from an older file).
  GetOverlayList()->Reset();
  if (GetStoredVersion() == 1) return ReadVersion1(is);
  if (!CReportOptionsBase::Read(is)) return false;
  // An id stored twice would stay selected after the user unticks it once:
  // keep its first place only. Every id left names a type of the list (the
  // read dropped the others), so none needs looking up again.
  KeepFirstOfRepeatedIds();
  double diameter = 0;
  uint16_t flag = 0;
  if (!zad::ReadLE(is, diameter) || !zad::ReadLE(is, flag)) return false;
  std::string imported = EmptyImportedPoreData();
  uint32_t count = 0;
  if (GetStoredVersion() >= 4 && !ReadImportedPoreData(is, imported, count)) return false;
  tubeDiameter_ = diameter;
  transpiration_ = flag;
  importedPoreData_ = std::move(imported);
  importedCount_ = count;
  return true;
}

bool CReportOptionsSubset::ReadVersion1(std::istream& is) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  if (count > kMaxSelected) {
    is.setstate(std::ios::failbit);
    return false;
  }
  uint16_t ids[kMaxSelected] = {};
  for (auto& id : ids)
    if (!zad::ReadLE(is, id)) return false;
  CStr title;
  title.ReadAnsi(is, 41);
  if (!is || !Skip(is, 51)) return false;
  double diameter = 0;
  uint16_t flag = 0;
  if (!zad::ReadLE(is, diameter) || !zad::ReadLE(is, flag) || !Skip(is, 4)) return false;
  if (!GetOverlayList()->Load(is) || !SkipLegacyReportList(is)) return false;

  ClearSelection();
  for (uint16_t i = 0; i < count; ++i) SelectReport(ids[i]);
  for (uint16_t i = 0; i < GetReportList()->GetCount(); ++i) {
    auto* t = dynamic_cast<CReportType*>(GetReportList()->GetAt(i));
    if (t && IsSelectedAt(i)) t->SetStaticOption(true);
  }
  // The summary turns that selection into its own item flags.
  if (auto* summary = dynamic_cast<IGasAdsSummaryOptions*>(GetReportList()->FindById(NReportID::kSummary)))
    summary->ApplyLegacySelection(GetReportList());
  SetDescription(title);
  tubeDiameter_ = diameter;
  transpiration_ = flag;
  importedPoreData_ = EmptyImportedPoreData();
  importedCount_ = 0;
  return true;
}

bool CReportOptionsSubset::ReadImportedPoreData(std::istream& is, std::string& bytes, uint32_t& count) {
  const std::streampos start = is.tellg();
  if (start == std::streampos(-1)) return false;
  uint8_t version = 0;
  if (!zad::ReadLE(is, version) || version != 1) return false;
  if (!zad::ReadLE(is, count) || count > kMaxImportedPoreDataSets) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t v = 0;
    if (!zad::ReadLE(is, v) || v == 0 || v > 2) return false;
    CStr name;
    name.Read(is);
    if (!is || !SkipDoubles(is) || !SkipDoubles(is)) return false;
    if (v >= 2 && !Skip(is, 16)) return false;
  }
  const std::streampos end = is.tellg();
  if (end == std::streampos(-1)) return false;
  is.seekg(start);
  if (!zad::ReadBytesBounded(is, static_cast<uint64_t>(end - start), bytes)) return false;
  return static_cast<bool>(is);
}

bool CReportOptionsSubset::Write(std::ostream& os) {
  if (!CReportOptionsBase::Write(os)) return false;
  zad::WriteLE(os, tubeDiameter_);
  zad::WriteLE(os, transpiration_);
  os.write(importedPoreData_.data(), static_cast<std::streamsize>(importedPoreData_.size()));
  return static_cast<bool>(os);
}

void CReportOptionsSubset::OnAdsorptiveChanged(const CAdsorptiveDataSubset& adsorptive) {
  CReportListBase* list = GetReportList();
  if (!list) return;
  const bool highPressure = GetSubsetOptions().IsOn(8208);
  // The Horvath-Kawazoe parameters of the new gas, then the single-point
  // pressure, then the user-defined ranges of a dosed gas.
  if (auto* hk = dynamic_cast<IGasAdsAdsorptiveFollower*>(list->FindById(108)))
    hk->FollowAdsorptive(adsorptive.GetMnemonic(), adsorptive.GetDosingFlag(), highPressure);
  if (auto* summary = dynamic_cast<IGasAdsSummaryOptions*>(list->FindById(NReportID::kSummary)))
    summary->ClearSinglePointPressure();
  if (auto* udr = dynamic_cast<IGasAdsAdsorptiveFollower*>(list->FindById(124)))
    udr->FollowAdsorptive(adsorptive.GetMnemonic(), adsorptive.GetDosingFlag(), highPressure);
}

namespace {
// 0 every type at once, 1 on demand, -1 every type at once in spite of
// inner scopes.
thread_local int t_readTypesOnDemand = 0;
}  // namespace

CReportOptionsSubset::CReadTypesOnDemand::CReadTypesOnDemand(bool onDemand) : previous_(t_readTypesOnDemand) {
  if (!onDemand) t_readTypesOnDemand = -1;
  else if (t_readTypesOnDemand == 0) t_readTypesOnDemand = 1;
}
CReportOptionsSubset::CReadTypesOnDemand::~CReadTypesOnDemand() { t_readTypesOnDemand = previous_; }
bool CReportOptionsSubset::CReadTypesOnDemand::IsActive() { return t_readTypesOnDemand == 1; }

void CReportOptionsSubset::ReadTypeOnDemand(CReportTypeBase& type) {
  CSubsetFile* file = GetSubsetFile();
  {
    CLogQuietScope quiet;
    if (type.ReadFromFile(file)) {
      // The collected rows were there to take the record's exclusions as it
      // was read; applying them a second time would change no bit.
      if (exclusionsApplied_)
        if (auto* t = dynamic_cast<CReportType*>(&type)) t->ForgetStoredExclusions();
      return;
    }
  }
  type.Reset();
  if (!file || file->GetSubsetLength(type.GetTypeId()) == 0) return;
  // Said as the whole read says it; whoever asked sees HasUnreadableType.
  unreadableType_ = true;
  const CStr path = file->GetPath().GetDisplayPath();
  const CStr named = path + CStr(FormatTextWith(CStr(u"|%u"), type.GetTypeId()));
  if (named != damageNamed_)
    LogMessageBox(CStr(FormatFromStringId(IDS_REPORT_RECORD_DAMAGED) % type.ListName().ToWide() % path.ToWide()),
                  nullptr, 2);
  damageNamed_ = named;
}

uint16_t CReportOptionsSubset::ReadFromFile(CSubsetFile* file) {
  if (!CCoordSubset::ReadFromFile(file)) return 0;
  CReportListBase* list = GetReportList();
  if (CReadTypesOnDemand::IsActive() && file) {
    unreadableType_ = false;
    exclusionsApplied_ = false;
    list->DeferLoading([this](CReportTypeBase& type) { ReadTypeOnDemand(type); });
    return 1;
  }
  for (uint16_t i = 0; i < list->GetCount(); ++i) {
    CReportTypeBase* t = list->GetAt(i);
    if (!t) continue;
    {
      // The file's own error names no record; the message below does.
      CLogQuietScope quiet;
      if (t->ReadFromFile(file)) continue;
    }
    // A report type added after the file was written starts from its
    // defaults; one whose record is there but unreadable fails the options.
    if (!file || file->GetSubsetLength(t->GetTypeId()) == 0) {
      t->Reset();
      continue;
    }
    // Said once, naming the record: the options would otherwise show their
    // defaults as if they were the stored ones. Nothing is written back.
    const CStr path = file->GetPath().GetDisplayPath();
    const CStr named = path + CStr(FormatTextWith(CStr(u"|%u"), t->GetTypeId()));
    if (named != damageNamed_)
      LogMessageBox(CStr(FormatFromStringId(IDS_REPORT_RECORD_DAMAGED) % t->ListName().ToWide() % path.ToWide()),
                    nullptr, 2);
    damageNamed_ = named;
    Reset();
    return 0;
  }
  damageNamed_ = CStr();
  // The summary is read before the types whose records hold the oldest
  // selection: a summary of that layout takes it now that they are read.
  if (auto* summary = dynamic_cast<IGasAdsSummaryOptions*>(list->FindById(NReportID::kSummary)))
    if (summary->HoldsLegacyRecord()) summary->ApplyLegacySelection(list);
  return 1;
}

int CReportOptionsSubset::WriteToFile(CSubsetFile* file) {
  if (!CReportOptionsBase::WriteToFile(file)) return 0;
  // Only an options file of its own carries the record's header.
  if (file && !GetParent()) WriteRootAttributes(*file, CStr(u"ROpts"));
  return 1;
}

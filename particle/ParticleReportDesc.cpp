#include "particle/ParticleReportDesc.h"

#include <utility>

#include <algorithm>
#include <istream>
#include <map>
#include <ostream>

#include "core/Log.h"
#include "documents/DocText.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

std::map<int, CVedezeReportList::Maker>& Makers() {
  static std::map<int, CVedezeReportList::Maker> makers;
  return makers;
}

CBaseReportDesc::Chooser& ReportChooser() {
  static CBaseReportDesc::Chooser chooser;
  return chooser;
}

// The names of the types by report id, as the selection lists them.
unsigned NameOfId(int id) {
  switch (id) {
    case 18: return 18480;
    case 1: return 18481;
    case 2: return 18482;
    case 3: return 18483;
    case 4: return 18484;
    case 5: return 18485;
    case 6: return 18486;
    case 7: return 18487;
    case 8: return 18488;
    case 9: return 18489;
    case 19: return 18490;
    case 24071: return 18491;
    case 11: return 18492;
    case 12: return 18493;
    case 13: return 18494;
    case 14: return 18495;
    case 10: return 18496;
    case 21: return 18497;
    case 0: return CSampleLogTable::IDS_NAME;
    default: return 0;
  }
}

bool SkipBytes(std::istream& is, std::streamsize n) {
  if (!is.ignore(n) || is.gcount() != n) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- reports

CSampleLogTable::CSampleLogTable(CCoordSubset* link) : CParticleReport(link) {
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
}

CReportDataItemBase* CSampleLogTable::BuildPage(uint16_t, CSampleBase& sample, NPartlib::CPreparedData&,
                                                CReportPageData& page, CReportDataItemBase* after) {
  std::shared_ptr<CSampleLog> log = sample.GetSampleLog();
  if (!log) return after;
  return dynamic_cast<CReportDataItemBase*>(log->AddReportTable(after ? static_cast<CReportItem*>(after) : &page));
}

CUnavailableParticleReport::CUnavailableParticleReport(int reportId, unsigned nameId, CCoordSubset* link)
    : CParticleReport(link), id_(reportId) {
  SetName(nameId ? CStr(nameId) : CStr());
}

CReportDataItemBase* CUnavailableParticleReport::BuildPage(uint16_t, CSampleBase&, NPartlib::CPreparedData&,
                                                           CReportPageData& page, CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(false, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->AddTextRow(CStr(), CStr(static_cast<unsigned>(IDS_NOT_AVAILABLE)));
  return last;
}

// ---------------------------------------------------------------- registry

const std::array<int, CVedezeReportList::kCount>& CVedezeReportList::RegistryIds() {
  static const std::array<int, kCount> ids = {18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 24071, 11, 12, 13, 14, 10, 21, 0};
  return ids;
}

unsigned CVedezeReportList::NameIdOf(int reportId) { return NameOfId(reportId); }

void CVedezeReportList::SetMaker(int reportId, Maker maker) { Makers()[reportId] = std::move(maker); }

bool CVedezeReportList::HasMaker(int reportId) {
  auto it = Makers().find(reportId);
  return it != Makers().end() && it->second;
}

CVedezeReportList::CVedezeReportList(NPartlib::CPartReportOpt& options, CCoordSubset* link, bool combined)
    : options_(options), link_(link), combined_(combined) {
  for (int id : RegistryIds()) {
    if (combined && id == kCombinedId) continue;
    Add(Make(id));
  }
}

std::shared_ptr<CParticleReport> CVedezeReportList::Make(int id) {
  if (id == kSampleLogId) return std::make_shared<CSampleLogTable>(link_);
  auto it = Makers().find(id);
  // The user-defined report has no options and no link.
  CCoordSubset* link = id == kUserDefinedId ? nullptr : link_;
  if (it != Makers().end() && it->second)
    if (std::shared_ptr<CParticleReport> r = it->second(options_, link)) return r;
  return std::make_shared<CUnavailableParticleReport>(id, NameOfId(id), link);
}

bool CVedezeReportList::Read(std::istream& is) {
  if (combined_) return CParticleReportList::Read(is);
  const uint8_t v = GetStoredVersion();
  std::vector<Entry>& reports = Reports();
  if (v == 1) {
    // The old form has no user-defined report, may hold fewer positions
    // and may mark some absent. Whatever it lacks returns at its place
    // reset and deselected, so the list saves whole and opens again.
    const std::vector<Entry> before = reports;
    std::erase_if(reports, [](const Entry& r) { return r && r->GetReportId() == kUserDefinedId; });
    const bool ok = ReadOldList(is);
    std::vector<Entry> complete;
    size_t from = 0;
    for (const Entry& mine : before) {
      if (!mine) continue;
      const int id = mine->GetReportId();
      if (from < reports.size() && reports[from] && reports[from]->GetReportId() == id) {
        complete.push_back(reports[from++]);
        continue;
      }
      // An absent or missing position of the old list; the user-defined
      // report never had one.
      if (id != kUserDefinedId) ++from;
      Entry r = id == kUserDefinedId ? Make(kUserDefinedId) : mine;
      r->SetDefaults();
      r->SetEnabled(0);
      complete.push_back(std::move(r));
    }
    reports = std::move(complete);
    return ok && is.good();
  }
  for (const Entry& r : reports) {
    if (!r) continue;
    if (v == 2 && r->GetReportId() == kUserDefinedId) {
      r->SetDefaults();
      r->SetEnabled(0);
      continue;
    }
    if (!r->Load(is)) return false;
  }
  return is.good();
}

void CVedezeReportList::SetDefaults() {
  SetAllDefaults();
  for (const Entry& r : Reports())
    if (r) r->SetEnabled(0);
  for (int id : {kSizeTableId, kCumulativeGraphId, kFrequencyGraphId, kSummaryId})
    if (Entry r = FindReport(id)) r->SetEnabled(1);
}

std::vector<int> CVedezeReportList::ListSelected() const {
  std::vector<int> places;
  int place = 0;
  for (const Entry& r : Reports()) {
    if (r && r->GetEnabled() != 0) places.push_back(place);
    ++place;
  }
  return places;
}

unsigned CVedezeReportList::CountSelected() const { return static_cast<unsigned>(ListSelected().size()); }

// ---------------------------------------------------------------- record

CBaseReportDesc::CBaseReportDesc(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {}

CBaseReportDesc::CBaseReportDesc(CCoordSubset* parent) : CCoordSubset(parent) {}

CBaseReportDesc::~CBaseReportDesc() {
  list_.reset();
  options_.reset();
}

void CBaseReportDesc::AttachParts() {
  if (options_ || list_) return;
  options_ = std::make_unique<NPartlib::CPartReportOpt>();
  list_ = std::make_unique<CVedezeReportList>(*options_, this);
  // The options keep their constructed state (test word 9) until a reset.
  Description = CStr(static_cast<unsigned>(IDS_TITLE));
  list_->SetDefaults();
}

void CBaseReportDesc::Reset() {
  Description = CStr(static_cast<unsigned>(IDS_TITLE));
  if (options_) options_->Reset();
  if (list_) list_->SetDefaults();
}

uint16_t CBaseReportDesc::GetOptionsWord() const { return options_ ? options_->GetTestSelection() : 9; }

namespace NRSDefaults {
// The page picture's size that version 4 records still hold; read and
// dropped.
using DRSBitmapHeight = double;
using DRSBitmapWidth = double;
}  // namespace NRSDefaults

bool CBaseReportDesc::Read(std::istream& is) {
  if (!options_ || !list_) return false;
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  CStr description;
  if (v <= 3) {
    SerializeAnsi(ref, description, 41);
    if (!ref.IsGood() || !SkipBytes(is, 41)) return false;
    // Version 1 of the family's own record has no page-layout block.
    if (v >= 2 || GetTypeId() != SUBSET_VEDEZE_REPORT_DESC)
      if (!SkipBytes(is, 2 + 2 + 41 + 8 + 8)) return false;
  } else if (v == 4) {
    CStr second, layout;
    uint16_t a = 0, b = 0;
    NRSDefaults::DRSBitmapHeight height = 0;
    NRSDefaults::DRSBitmapWidth width = 0;
    ::Serialize(ref, description);
    ::Serialize(ref, second);
    ref.Value(a);
    ref.Value(b);
    ::Serialize(ref, layout);
    ref.Value(height);
    ref.Value(width);
  } else {
    ::Serialize(ref, description);
  }
  if (!ref.IsGood()) return false;
  Description = description;
  // A damaged inner record fails the whole record: half-read options or a
  // list read up to a failing report must not pass for the stored ones.
  if (!options_->Load(is) || !list_->Load(is)) {
    damaged_ = true;
    return false;
  }
  if (v == 1 || v == 2) ConvertPeakSettings();
  ResolveFiles();
  return is.good();
}

bool CBaseReportDesc::Write(std::ostream& os) {
  if (!options_ || !list_) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  return ref.IsGood() && options_->Save(os) && list_->Save(os) && os.good();
}

uint16_t CBaseReportDesc::ReadFromFile(CSubsetFile* file) {
  damaged_ = false;
  const uint16_t ok = CCoordSubset::ReadFromFile(file);
  if (!ok && damaged_) {
    // The record is back at its defaults; the file keeps what it holds.
    const CFileSpec path = GetFileSpec();
    LogMessageBox(FormatStringId(IDS_DAMAGED, {path.GetDisplayPath()}), nullptr, 2);
  }
  return ok;
}

void CBaseReportDesc::ConvertPeakSettings() {
  const auto* main = dynamic_cast<const IParticlePeakSettings*>(list_->FindReport(CVedezeReportList::kSummaryId).get());
  if (!main) return;
  const IParticlePeakSettings* chosen = main;
  if (!(list_->FindReport(CVedezeReportList::kSummaryId)->GetEnabled() && main->IsPeakFindingOn())) {
    const auto* combined =
        dynamic_cast<const IParticleCombinedList*>(list_->FindReport(CVedezeReportList::kCombinedId).get());
    const CParticleReportList* inner = combined ? combined->GetCombinedReports() : nullptr;
    CParticleReportList::Entry summary = inner ? inner->FindReport(CVedezeReportList::kSummaryId) : nullptr;
    const auto* other = dynamic_cast<const IParticlePeakSettings*>(summary.get());
    if (other && summary->GetEnabled() && other->IsPeakFindingOn()) chosen = other;
  }
  options_->GetPeakFinding().SetMinimumPeakPercent(chosen->GetPeakMinimum());
  options_->GetPeakFinding().SetMinimumValleyPercent(chosen->GetPeakSecondValue());
}

void CBaseReportDesc::ResolveFiles() {
  const CFileSpec base = GetFileSpec();
  for (NPartlib::CReferenceFileTable* list :
       {static_cast<NPartlib::CReferenceFileTable*>(&options_->GetReferenceList()),
        static_cast<NPartlib::CReferenceFileTable*>(&options_->GetSpecList()),
        static_cast<NPartlib::CReferenceFileTable*>(&options_->GetOverlayList())})
    for (unsigned i = 0; i < list->GetCount(); ++i)
      if (NPartlib::CRefFile* e = list->GetEditable(i))
        if (!e->File.IsEmpty()) e->File.ResolveDotRelative(base);
}

int CBaseReportDesc::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return 0;
  // Nested in a sample, the sample's save owns the update: a flush here
  // would commit it half-written and stamp this record's kind on the file.
  if (file && !GetParent()) {
    file->SetAttribute(FATTR_APP_NAME, GetModelName());
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(u"ROpts"));
    file->SetAttribute(FATTR_SAMPLE_ID, Description);
    file->Flush();
  }
  return 1;
}

CReportDataItemBase* CBaseReportDesc::AddHeaderTable(CReportPageData& page, CReportDataItemBase* after, bool labels) {
  auto table = CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_TITLE))), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->AddIdRow(IDS_DESCRIPTION, Description);
  if (options_) last = options_->BuildOptionsTable(page, labels, last);
  return list_ ? list_->BuildOptionsTable(page, labels, last) : last;
}

CReportItem* CBaseReportDesc::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(Description).get();
  if (!page) return anchor;
  return AddHeaderTable(*page, after, true);
}

bool CBaseReportDesc::ChooseReports() { return ReportChooser() && list_ && ReportChooser()(*list_); }

void CBaseReportDesc::SetChooser(Chooser chooser) { ReportChooser() = std::move(chooser); }

namespace {
CBaseReportDesc::DescEditorMaker& DescEditors() {
  static CBaseReportDesc::DescEditorMaker maker;
  return maker;
}
}  // namespace

void CBaseReportDesc::SetDescEditorMaker(DescEditorMaker maker) { DescEditors() = std::move(maker); }

namespace {
std::pair<CBaseReportDesc::SubEditorMaker, CBaseReportDesc::SubEditorMaker>& SubEditorMakers() {
  static std::pair<CBaseReportDesc::SubEditorMaker, CBaseReportDesc::SubEditorMaker> makers;
  return makers;
}
}  // namespace

void CBaseReportDesc::SetSubEditorMakers(SubEditorMaker novice, SubEditorMaker options) {
  SubEditorMakers() = {std::move(novice), std::move(options)};
}

CSubEditor* CBaseReportDesc::CreateNoviceSubEditor(CQdEditor* editor) {
  const SubEditorMaker& make = SubEditorMakers().first;
  return editor && make ? make(*this, editor, nullptr) : nullptr;
}

CSubEditor* CBaseReportDesc::CreateOptionsSubEditor(CQdEditor* editor, const CTestDataList* tests) {
  const SubEditorMaker& make = SubEditorMakers().second;
  return editor && make ? make(*this, editor, tests) : nullptr;
}

bool CBaseReportDesc::CreateDescEditor(CContainer* container, const CTestDataList* tests, int templateId,
                                       double value) {
  return container && DescEditors() && DescEditors()(*this, container, tests, templateId, value);
}

namespace NPartlib {

CVedezeReportDesc::CVedezeReportDesc(const CFileSpec& path, EHrxState mode) : CBaseReportDesc(path, mode) {
  AttachParts();
  Register();
}

CVedezeReportDesc::CVedezeReportDesc(CCoordSubset* parent) : CBaseReportDesc(parent) {
  AttachParts();
  RegisterKey();
}

CCoordSubset* CreateVedezeReportDesc(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CVedezeReportDesc(path, mode);
}

}  // namespace NPartlib

#include "chemi/dynamic/NexilReportOptions.h"

#include <istream>
#include <ostream>

#include "chemi/dynamic/FlowChemReportList.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/TabularRpt.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetTypeIds.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTypeBase.h"

namespace {

constexpr uint8_t kFirstCurrentBody = 6;
constexpr uint8_t kFirstWithIntegration = 7;

CNexilReportOptions::IntegrationEditor& Editor() {
  static CNexilReportOptions::IntegrationEditor editor;
  return editor;
}

}  // namespace

// ---- integration settings

CIntegrationOptionsSubset::CIntegrationOptionsSubset(CCoordSubset* owner)
    : CCoordSubset(owner), options_(std::make_shared<CIntegrationOptions>()) {
  SetValid(true);
}

CReportDataItemBase* CIntegrationOptionsSubset::AddReportTable(CReportPageData& page, bool showLabels,
                                                               CReportDataItemBase* anchor) {
  const CIntegrationOptions& o = *options_;
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  CReportDataItemBase* item = table->GetItem(anchor);
  table->AddIdIdRow(IDS_ROW_BASELINE, o.baselineMode ? IDS_BASELINE_ON : IDS_BASELINE_OFF);
  AddReportValueRowById(*table, IDS_ROW_HEIGHT, o.minimumHeight, nullptr);
  table->AddIdRow(IDS_ROW_SMOOTHING,
                  FormatTextWith(CStr(u"%d %s"), static_cast<int>(o.smoothingWidth), CStr(IDS_POINTS).ToWide()));
  AddReportValueRowById(*table, IDS_ROW_SENSITIVITY, o.sensitivity, nullptr);
  table->AddIdRow(IDS_ROW_SKIM, FormatTextWith(CStr(u"%d%%"), static_cast<int>(o.skimPercent)));
  table->AddIdRow(IDS_ROW_CLUSTER, FormatTextWith(CStr(u"%d%%"), static_cast<int>(o.clusterGapPercent)));
  AddReportValueRowById(*table, IDS_ROW_AREA, o.minimumArea, nullptr);
  AddReportValueRowById(*table, IDS_ROW_SLOPE, o.baselineSlope, nullptr);
  return item;
}

// ---- the options

CNexilReportOptions::CNexilReportOptions(CCoordSubset* owner, const CReportListBase* prototypes)
    : CReportOptionsBase(owner) {
  integration_ = std::make_shared<CIntegrationOptionsSubset>(this);
  selection_ = std::make_shared<CSelectedExperiments>();
  Initialize(prototypes);
  SetValid(true);
}

CNexilReportOptions::CNexilReportOptions(const CFileSpec& file, EHrxState state, const CReportListBase* prototypes)
    : CReportOptionsBase(file, state, true) {
  integration_ = std::make_shared<CIntegrationOptionsSubset>(this);
  selection_ = std::make_shared<CSelectedExperiments>();
  Initialize(prototypes);
}

CNexilReportOptions::~CNexilReportOptions() = default;

std::set<ReportID> CNexilReportOptions::ExcludedReports() const {
  const CSubsetOptions& o = GetSubsetOptions();
  std::set<ReportID> out;
  if (!o.IsOn(6157)) out.insert(kExcludedWithout6157);
  if (!o.IsOn(6156)) out.insert({2002, 2003});
  if (o.IsOn(6158)) out.insert({2004, 2005, 2006, 2017, 2018, 2019, 2020});
  else out.insert(kSelectiveList);
  return out;
}

void CNexilReportOptions::Initialize(const CReportListBase* prototypes) {
  if (prototypes) CreateReports(*prototypes, this, ExcludedReports());
  CNexilReportOptions::Reset();
  // The overlay chooser offers the family's samples of the statuses the
  // main window gives them (all three without one); breakthrough options
  // choose among the same samples.
  const uint16_t kinds = GetDocumentShell().GetFileTypeFlagsOf(SUBSET_FLOWCHEM_SAMPLE);
  GetOverlayList()->SetChooserMode(5, kinds ? kinds : 7);
  // The older instruments' samples, whose files carry their own model names.
  if (GetSubsetOptions().IsOn(6148))
    for (const char16_t* model : {u"Zorp", u"Jevk", u"Zorp Zadoravo", u"Jevk Zadoravo"})
      GetOverlayList()->AddAcceptedModel(CStr(model));
}

void CNexilReportOptions::SyncExperimentSelections(const CExperimentList& experiments, const CFileSpec& file) {
  if (CReportListBase* types = GetReportList())
    for (uint16_t i = 0; i < types->GetCount(); ++i)
      if (auto* report = dynamic_cast<IFlowChemReportType*>(types->GetAt(i)))
        report->GetSelectedExperiments()->SyncExperimentSelection(experiments, file, false);
  selection_->SyncExperimentSelection(experiments, file, false);
}

void CNexilReportOptions::Reset() {
  CReportOptionsBase::Reset();
  SetDescription(CStr(IDS_DEFAULT_TITLE));
  SelectReport(kDefaultList1);
  SelectReport(kDefaultList2);
  if (integration_) integration_->Reset();
}

bool CNexilReportOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  // The older report-options form: its title and report slots.
  if (v < kFirstCurrentBody) return v >= 1 && NFlowChem::ReadLegacyReportOptions(*this, is, v);
  if (!CReportOptionsBase::Read(is)) return false;
  if (v >= kFirstWithIntegration) {
    SStreamRef ref(&is);
    ::Serialize(ref, *integration_);
    return ref.IsGood();
  }
  integration_->Reset();
  return !is.fail();
}

bool CNexilReportOptions::Write(std::ostream& os) {
  if (!CReportOptionsBase::Write(os)) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, *integration_);
  return ref.IsGood();
}

uint16_t CNexilReportOptions::ReadFromFile(CSubsetFile* file) {
  if (!CollectSubsets(file)) return 0;
  // The settings are also a record of their own, which the peak editors
  // read; where it is missing the copy inside the options holds.
  if (file && file->GetSubsetLength(integration_->GetTypeId()) > 0 && !integration_->ReadFromFile(file)) return 0;
  return 1;
}

int CNexilReportOptions::WriteToFile(CSubsetFile* file) {
  int ok = ValidateAll(file) ? 1 : 0;
  if (ok) ok = integration_->WriteToFile(file);
  if (file && !GetParent()) WriteRootAttributes(*file, CStr(u"ROpts"));
  return ok;
}

void CNexilReportOptions::SelectImportDefaults(const NFlowChem::SImportedHeader& importHeader) {
  SelectReport(kSummaryList);
  if (importHeader.analysisKind == 4) SelectReport(kPulseList);
  else if (importHeader.analysisKind == 8) SelectReport(kTprList);
}

bool CNexilReportOptions::IsValidForState(uint16_t context) {
  const bool valid = CReportOptionsBase::IsValidForState(context);
  if (NFlowChem::GraphNumbering number = NFlowChem::GetGraphNumbering()) number(*this);
  return valid;
}

CReportDataItemBase* CNexilReportOptions::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* anchor) {
  CReportDataItemBase* last = CReportOptionsBase::AddReportTable(page, showLabels, anchor);
  return integration_->AddReportTable(page, showLabels, last);
}

void CNexilReportOptions::SetIntegrationEditor(IntegrationEditor editor) { Editor() = std::move(editor); }

bool CNexilReportOptions::EditIntegration(CIntegrationOptions& options) { return Editor() && Editor()(options); }

namespace {
CNexilReportOptions::OptionsEditor& PageEditor() {
  static CNexilReportOptions::OptionsEditor editor;
  return editor;
}
}  // namespace

void CNexilReportOptions::SetOptionsEditor(OptionsEditor editor) { PageEditor() = std::move(editor); }

bool CNexilReportOptions::EditOptions(plat::Window* parent) { return PageEditor() && PageEditor()(*this, parent); }

const CReportListBase* FlowChemReportPrototypes() {
  return g_pFileSubsystem
             ? dynamic_cast<const CReportListBase*>(g_pFileSubsystem->GetReportList(CNexilReportOptions::kReportList))
             : nullptr;
}

std::unique_ptr<CNexilReportOptions> CreateSampleReportOptions(CCoordSubset* sample) {
  return std::make_unique<CNexilReportOptions>(sample, FlowChemReportPrototypes());
}

std::unique_ptr<CNexilReportOptions> CreateSelectiveAdsSampleReportOptions(CCoordSubset* sample) {
  return std::make_unique<CSelectiveAdsReportOptions>(sample, FlowChemReportPrototypes());
}

std::unique_ptr<CNexilReportOptions> CreateNexilReportOptions(const CFileSpec& file, EHrxState state) {
  auto o = std::make_unique<CNexilReportOptions>(file, state, FlowChemReportPrototypes());
  o->Register();
  return o;
}

std::unique_ptr<CNexilReportOptions> CreateSelectiveAdsReportOptions(const CFileSpec& file, EHrxState state) {
  auto o = std::make_unique<CSelectiveAdsReportOptions>(file, state, FlowChemReportPrototypes());
  o->Register();
  return o;
}

#include "particle/VedezeSample.h"


#include "reports/framework/ExportOptions.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "particle/CumulativeTextImport.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "particle/CumulativeVsSize.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleDataReducer.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

CVedezeSample::PageFactory& Pages() {
  static CVedezeSample::PageFactory f;
  return f;
}

}  // namespace

CVedezeSample::CVedezeSample(const CFileSpec& path, EHrxState mode) : CFamilySample(path, mode) {
  sampleInfo_ = std::make_unique<CParticleSampleInfo>(this);
  analysisCond_ = std::make_unique<CVedezeAnalysisCond>(this);
  reportDesc_ = std::make_unique<CVedezeReportDesc>(this);
  collectedData_ = std::make_unique<CVedezeCollectedData>(this);
  enteredData_ = std::make_unique<CEnteredData>(this);
  CreateSampleLog();
  sampleInfo_->SetSampleLog(GetSampleLog());
}

CVedezeSample::~CVedezeSample() {
  enteredData_.reset();
  collectedData_.reset();
  reportDesc_.reset();
  analysisCond_.reset();
  sampleInfo_.reset();
}

bool CVedezeSample::AllRecordsValid() const {
  return sampleInfo_ && sampleInfo_->IsValid() && analysisCond_ && analysisCond_->IsValid() && reportDesc_ &&
         reportDesc_->IsValid() && collectedData_ && collectedData_->IsValid() && enteredData_ &&
         enteredData_->IsValid() && GetSampleLog();
}

void CVedezeSample::InitAfterCreate(bool read) {
  if (!AllRecordsValid()) {
    SetValid(false);
    return;
  }
  RegisterAfterCreate(read, true);
  ApplyEntryMode();
}

void CVedezeSample::ApplyEntryMode() {
  // A sample without data whose information says the data are entered by
  // hand is an entered sample; its file says so too.
  ApplyEnteredChoice(sampleInfo_ && sampleInfo_->GetEntryMode() == 1);
}

CSampleInformationBase* CVedezeSample::GetSampleInfo() { return sampleInfo_.get(); }
const CSampleInformationBase* CVedezeSample::GetSampleInfo() const { return sampleInfo_.get(); }
CollectedDataBase* CVedezeSample::GetCollectedData() { return collectedData_.get(); }
const CollectedDataBase* CVedezeSample::GetCollectedData() const { return collectedData_.get(); }
CPartReportOpt& CVedezeSample::GetReportOptions() const { return reportDesc_->GetReportOptions(); }
CVedezeReportList& CVedezeSample::GetReportList() const { return reportDesc_->GetReportList(); }

namespace {

// The report types of the sample's list, for the walk over their views.
std::vector<CReport*> ViewOwners(const CVedezeReportDesc* desc) {
  std::vector<CReport*> out;
  if (!desc) return out;
  for (const CParticleReportList::Entry& r : desc->GetReportList().Reports()) out.push_back(r.get());
  return out;
}

}  // namespace

int CVedezeSample::GetReportPageCount() { return CountInteractiveViews(ViewOwners(reportDesc_.get())); }

CStr CVedezeSample::GetReportPageName(int n) { return InteractiveViewName(ViewOwners(reportDesc_.get()), n); }

bool CVedezeSample::OpenReportPage(plat::Window* parent, int n) {
  uint16_t own = 0;
  auto* report = dynamic_cast<CParticleReport*>(FindInteractiveViewOwner(ViewOwners(reportDesc_.get()), n, own));
  return parent && report && report->OpenInteractive(parent, own);
}
CVedezeTestDataList& CVedezeSample::GetTestDataList() const { return collectedData_->GetVedezeTests(); }

// ---------------------------------------------------------------- reading

uint16_t CVedezeSample::ReadFromFile(CSubsetFile* file) {
  BeginRead();
  if (!file) return 0;
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  // A sample file not written yet holds nothing: every record keeps its defaults.
  const bool fresh = !file->HasStream();
  auto readOrReset = [&](CCoordSubset& r, EFMDataID id) { return ReadOrReset(file, r, id, fresh); };
  const bool ok = AllRecordsValid() && CCoordSubset::ReadFromFile(file) &&
                  readOrReset(*sampleInfo_, sampleInfo_->GetTypeId()) &&
                  readOrReset(*analysisCond_, analysisCond_->GetTypeId()) &&
                  readOrReset(*reportDesc_, reportDesc_->GetTypeId()) &&
                  readOrReset(*collectedData_, collectedData_->GetTypeId()) &&
                  readOrReset(*enteredData_, enteredData_->GetTypeId()) && readOrReset(*log, SUBSET_SAMPLE_LOG);
  const uint16_t read = EndRead(file, ok);
  ApplyEntryMode();
  return read;
}

uint16_t CVedezeSample::ReadSettings(CSubsetFile* file) {
  if (!file || !AllRecordsValid()) return 0;
  const bool ok = CCoordSubset::ReadFromFile(file) && sampleInfo_->ReadFromFile(file) &&
                  analysisCond_->ReadFromFile(file) && reportDesc_->ReadFromFile(file) &&
                  GetNamingControl().ReadFromFile(file);
  return ok ? 1 : 0;
}

uint16_t CVedezeMethod::ReadFromFile(CSubsetFile* file) { return IsValid() ? ReadSettings(file) : 0; }
uint16_t CVedezeDefaultSample::ReadFromFile(CSubsetFile* file) { return ReadSettings(file); }

// ---------------------------------------------------------------- writing

int CVedezeSample::WriteCollectedData(CSubsetFile* file) {
  if (!collectedData_ || !file) return 0;
  return collectedData_->WriteToFile(file) && GetSampleLog() && GetSampleLog()->WriteToFile(file) ? 1 : 0;
}

int CVedezeSample::WriteDocument(CSubsetFile* file) {
  if (!file || !AllRecordsValid() || RefusesSaveOver(file)) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  const bool method = IsMethodFilePath(file->GetPath());
  // The whole document or nothing: a record that fails leaves the file as
  // it was, the update being committed only at the end.
  int ok = CCoordSubset::WriteToFile(file) && sampleInfo_->WriteToFile(file) && analysisCond_->WriteToFile(file) &&
           reportDesc_->WriteToFile(file);
  SampleStatus stored = GetStatus();
  if (method) {
    // A method carries the default sample's data and log, not this one's.
    auto* def = dynamic_cast<CVedezeDefaultSample*>(GetDefaultSample(SUBSET_PSIZE_SAMPLE));
    if (ok && def && def != this)
      ok = def->GetVedezeCollectedData()->WriteToFile(file) && def->GetEnteredData()->WriteToFile(file) &&
           def->GetSampleLog() && def->GetSampleLog()->WriteToFile(file);
    stored = SAMPLE_STATUS_NEW;
    SetStatus(SAMPLE_STATUS_NEW);
  } else if (ok) {
    ok = collectedData_->WriteToFile(file) && enteredData_->WriteToFile(file) && GetSampleLog()->WriteToFile(file);
    if (GetStatus() == SAMPLE_STATUS_UNFINISHED && GetHubState() != HRX_DEGAS_ATTACH && other)
      stored = GetTestDataList().CountPresent() != 0 ? SampleStatus(1) : SampleStatus(SAMPLE_STATUS_NEW);
    if (ok && other && own->HasStream()) ok = own->CopySegments(this, file) ? 1 : 0;
  }
  if (!ok) return 0;
  return FinishSave(file, method, SUBSET_PSIZE_METHOD, stored, sampleInfo_->GetDescription());
}

int CVedezeSample::WriteToFile(CSubsetFile* file) { return WriteDocument(file); }

bool CVedezeSample::ImportCumulativeText(const std::u16string& text, CStr& messages, const CStr* source) {
  const CCumulativeTextImport import(text);
  messages = import.GetMessages();
  if (!import.IsOk()) return false;
  if (GetStatus() == SAMPLE_STATUS_ENTERED) {
    if (!enteredData_) return false;
    enteredData_->LoadImport(import);
  } else {
    if (!collectedData_) return false;
    collectedData_->GetMergeData().LoadImport(import);
  }
  if (source) LogImportedPoints(*source, import.GetSizes().size());
  return true;
}

void CVedezeSample::ClearMergeData() {
  if (collectedData_) collectedData_->GetMergeData().Reset();
}

int CVedezeMethod::WriteToFile(CSubsetFile* file) {
  if (!IsValid()) return 0;
  return WriteDocument(file) && GetNamingControl().WriteToFile(file) ? 1 : 0;
}

int CVedezeDefaultSample::WriteToFile(CSubsetFile* file) {
  return GetNamingControl().WriteToFile(file) && WriteDocument(file) ? 1 : 0;
}

void CVedezeSample::InitNew() {
  CFamilySample::InitNew();
  if (sampleInfo_) sampleInfo_->InitNew();
  if (analysisCond_) analysisCond_->Reset();
  if (reportDesc_) reportDesc_->Reset();
  if (collectedData_) collectedData_->Reset();
  if (enteredData_) enteredData_->Reset();
  NameNewFile();
}

int CVedezeSample::LoadSetupFrom(const CFileSpec& path, int force) {
  if ((GetStatus() != SAMPLE_STATUS_NEW && !force) || !AllRecordsValid()) return 0;
  const uint16_t mode = sampleInfo_->GetEntryMode();
  const bool ok = sampleInfo_->Load(path, HRX_READER) && analysisCond_->Load(path, HRX_READER) &&
                  reportDesc_->Load(path, HRX_READER) && enteredData_->Load(path, HRX_READER);
  sampleInfo_->SetEntryMode(mode);
  return ok ? 1 : 0;
}

void CVedezeSample::OnEditDisable(SampleStatus status) {
  if (!(status & (SAMPLE_STATUS_ENTERED | SAMPLE_STATUS_NEW))) return;
  if (collectedData_) collectedData_->Reset();
  if ((status & SAMPLE_STATUS_ENTERED) && enteredData_) enteredData_->GetTable().Clear();
}

void CVedezeSample::MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) {
  MakeIdControl(out, path, methodPath);
}

bool CVedezeSample::MakeIdControl(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source) {
  SMethodNaming naming;
  naming.general = GetDefaultSample(SUBSET_PSIZE_METHOD);
  if (!naming.general) naming.general = GetDefaultSample(SUBSET_PSIZE_SAMPLE);
  naming.counterType = SUBSET_PSIZE_METHOD;
  naming.method = [](const CFileSpec& p, std::unique_ptr<CCoordSubset>& opened) -> CSampleBase* {
    return FindOrOpenMethod<CVedezeMethod>(p, opened,
                                           [](const CFileSpec& m) { return OpenVedezeMethod(m, HRX_EDIT, true); });
  };
  return NameFromMethod(control, path, source, naming);
}

CCoordSubset* OpenVedezeMethod(const CFileSpec& path, EHrxState mode, bool read) {
  return CFamilySample::SetUp(new (std::nothrow) CVedezeMethod(path, mode), read, read);
}

void CVedezeSample::SetPageFactory(PageFactory factory) { Pages() = std::move(factory); }

namespace {
CVedezeSample::TextExporter& Exporter() {
  static CVedezeSample::TextExporter e;
  return e;
}
}  // namespace

void CVedezeSample::SetTextExporter(TextExporter exporter) { Exporter() = std::move(exporter); }

bool CVedezeSample::AddExportContent(CReportPageData& page, int, const CReportDest& destination) const {
  return ExportText(page, destination.exportOption);
}

bool CVedezeSample::ExportText(CReportPageData& page, uint16_t kind) const {
  if (!Exporter()) return false;
  Exporter()(*this, page, kind);
  return true;
}
bool CVedezeSample::CreateEditors(CContainer* parent) { return Pages() && Pages()(*this, parent); }

// ---------------------------------------------------------------- reports

bool CVedezeSample::ChooseReports() { return reportDesc_ && reportDesc_->ChooseReports(); }

int CVedezeSample::GetSelectedReportCount() const {
  return reportDesc_ ? static_cast<int>(reportDesc_->GetReportList().CountSelected()) : 0;
}

std::vector<int> CVedezeSample::ListOutputReports() {
  return reportDesc_ ? reportDesc_->GetReportList().ListSelected() : std::vector<int>();
}

std::unique_ptr<CPreparedData> CVedezeSample::PrepareData(std::vector<unsigned>* failedTests) {
  auto data = std::make_unique<CPreparedData>();
  data->SetDescription(GetDescription());
  data->SetReportOptions(reportDesc_->GetOptionsWord());
  const CSampleProperties& material = analysisCond_->GetSampleProperties();
  const CLiquidProperties& liquid = analysisCond_->GetLiquidProperties();
  const double startSize = analysisCond_->GetStartingSize().GetValue();
  const SampleStatus status = GetStatus();
  if (status == 1 || status == 2) {
    CVedezeCollectedData& c = *collectedData_;
    CVedezeTestDataList& tests = c.GetVedezeTests();
    const CParticleAppData* app = CParticleAppData::Get();
    for (unsigned i = 0; i < tests.GetCount(); ++i) {
      std::shared_ptr<CVedezeTestData> test = tests.GetVedezeTest(i);
      if (!test) continue;
      std::shared_ptr<CBasePreparedTestData> prepared;
      if (test->IsReduced()) {
        if (c.IsMergeEnabled() && c.GetMergeData().HasData())
          prepared = CBasePreparedTestData::CreateMerged(*test, c.GetMergeData(), 0);
        else
          prepared = CBasePreparedTestData::CreateFromTest(*test, c.GetFraction().GetValue(), c.GetReportBasis(), 0);
      } else if (test->GetFullScalePeriod() != 0 &&
                 test->GetRawProfile().GetCount() >= CParticleDataReducer::MinimumPointCount()) {
        const CBaseline* baseline = app && app->IsMeanBLFSMethod() ? nullptr : &c.GetActiveBaseline();
        CCumulativeVsSize table(3);
        bool failed = false;
        {
          CParticleDataReducer reducer(*test, c.GetActiveBaselinePeriod(), material, liquid, table, baseline);
          failed = reducer.HasError();
        }
        // A test the reducer could not reduce has no distribution: it is
        // left out rather than shown as an empty one.
        if (failed) {
          if (failedTests) failedTests->push_back(i + 1);
          continue;
        }
        test->SetSampleDensity(material.Density);
        test->SetLiquidFromProperties(liquid);
        prepared = CBasePreparedTestData::CreateFromTable(table, c.GetFraction().GetValue(), 0);
      }
      if (!prepared) continue;
      prepared->ComputeResults(material.Density.GetValue(), startSize, false);
      prepared->SetMaterial(test->GetSampleDensity().GetValue(), test->GetLiquidDensity().GetValue(),
                            test->GetViscosity().GetValue());
      data->AddTest(prepared);
    }
  } else if (status == SAMPLE_STATUS_ENTERED && enteredData_->HasData()) {
    std::shared_ptr<CBasePreparedTestData> prepared = CBasePreparedTestData::CreateFromEntered(*enteredData_, 1);
    prepared->ComputeResults(material.Density.GetValue(), startSize, true);
    const double t = DVedezeCellTemperature(35.0).GetValue();
    prepared->SetMaterial(material.Density.GetValue(), liquid.GetDensityAt(t).GetValue(),
                          liquid.GetViscosityAt(t).GetValue());
    data->AddTest(prepared);
  }
  data->SetReferenceFile(reportDesc_->GetReferenceFile().File.GetCompactPath(54));
  data->SetSpecFile1(reportDesc_->GetSpecFile().File.GetCompactPath(54));
  data->SetSpecFile2(reportDesc_->GetSecondSpecFile().File.GetCompactPath(54));
  if (data->CountTests() == 0) return nullptr;
  return data;
}

void CVedezeSample::GenerateReports(std::shared_ptr<CReportModel> model) {
  if (!model) return;
  if (!enteredData_->HasData() && GetTestDataList().GetCount() == 0) return;
  const CParticleHeaderBuilder headers(*this);
  const bool noComments = IsLongReportComment(sampleInfo_->GetComment());
  if (noComments) {
    auto page = model->AddPage(CStr(static_cast<unsigned>(IDS_COMMENTS_PAGE)));
    if (CReportHeaderData* header = page ? page->AddHeader() : nullptr) {
      headers.BuildHeader(*header, true);
      AddReportCommentsTable(sampleInfo_->GetComment(), *page);
    }
  }
  std::vector<unsigned> failed;
  std::unique_ptr<CPreparedData> data = PrepareData(&failed);
  if (!data) return;
  for (const CParticleReportList::Entry& type : GetReportList().Reports()) {
    if (!type || type->GetEnabled() == 0) continue;
    type->PrepareRun(*this);
    for (uint16_t i = 0; i < type->GetInstanceCount(); ++i) {
      auto page = model->AddPage(type->GetPageTitle(i));
      CReportHeaderData* header = page ? page->AddHeader() : nullptr;
      // Without a header the model takes no more pages.
      if (!header) return;
      headers.BuildHeader(*header, noComments);
      for (unsigned n : failed)
        header->AddCommentLine(FormatTextWith(CStr(static_cast<unsigned>(IDS_REDUCTION_FAILED_TEST)), static_cast<int>(n)));
      type->BuildPage(i, *this, *data, *page, nullptr);
    }
  }
}

// The sample's descriptive tables as the export dialog's boxes ask for them
// (row labels, sample log, set-up).
CReportItem* CVedezeSample::AddReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) {
  return AddDescriptiveTables(model, anchor, options.GetFlag(0), options.GetFlag(1), options.GetFlag(2));
}

CReportItem* CVedezeSample::AddReportTable(CReportModel* model, CReportItem* anchor) {
  return AddDescriptiveTables(model, anchor, true, true, true);
}

CReportItem* CVedezeSample::AddDescriptiveTables(CReportModel* model, CReportItem* anchor, bool labels, bool log,
                                                 bool setup) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = PageOfItem(anchor);
  if (!page && model) page = model->AddPage(CStr(static_cast<unsigned>(IDS_DESCRIPTIVE_TABLE))).get();
  if (!page) return anchor;
  auto title = CReportOptionsTable::CreateWithLabels(
      labels, page, CFormattedText(CStr(static_cast<unsigned>(IDS_DESCRIPTIVE_TABLE))), 75, 775);
  CReportDataItemBase* last = title->GetItem(after);
  last = sampleInfo_->AddHeaderTable(*page, last, labels);
  if (setup) {
    last = analysisCond_->AddHeaderTables(*page, last, labels);
    last = reportDesc_->AddHeaderTable(*page, last, labels);
  }
  CReportItem* item = GetStatus() == SAMPLE_STATUS_ENTERED ? enteredData_->AddReportTable(model, last)
                                                           : collectedData_->AddReportTable(model, last);
  if (log) {
    if (std::shared_ptr<CSampleLog> sampleLog = GetSampleLog()) item = sampleLog->AddReportTable(item);
  }
  return item;
}

// ---------------------------------------------------------------- factories

CCoordSubset* CreateVedezeSample(const CFileSpec& path, EHrxState mode) {
  return CFamilySample::SetUp(new (std::nothrow) CVedezeSample(path, mode), true);
}

CCoordSubset* CreateVedezeMethod(const CFileSpec& path, EHrxState mode) {
  // A method is read like every document: its set-up is what new samples
  // take, so a method opened without it would hand out the defaults.
  return OpenVedezeMethod(path, mode, true);
}

CSampleBase* CreateVedezeDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode) {
  SelectSubsetOptions(modelName);
  return CFamilySample::SetUp(new (std::nothrow) CVedezeDefaultSample(path, mode), true);
}

std::unique_ptr<CSampleBase> MakeVedezeSample(const CFileSpec& path, EHrxState mode) {
  return std::unique_ptr<CSampleBase>(static_cast<CVedezeSample*>(CreateVedezeSample(path, mode)));
}

void RegisterVedezeFileTypes() {
  RegisterSampleType(SUBSET_PSIZE_SAMPLE, &CreateVedezeSample, SAMPLE_KIND_SAMPLE);
  RegisterSampleType(
      SUBSET_PARTICLE_LIQUID,
      [](const CFileSpec& path, EHrxState mode) -> CCoordSubset* { return new (std::nothrow) CLiquidProperties(path, mode); },
      SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_PSIZE_ANALYSIS_CONDITIONS, &CreateVedezeAnalysisCond, SAMPLE_KIND_CONDITIONS);
  RegisterSampleType(SUBSET_PSIZE_REPORT_DESCRIPTION, &CreateVedezeReportDesc, SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_PSIZE_METHOD, &CreateVedezeMethod, SAMPLE_KIND_METHOD);
}

void RegisterVedezeOwnFileNames() {
  // The family's files carry the instrument's model text where others carry
  // the program's name: a file this program wrote is its own, to be saved
  // in place.
  if (CFileManager* fm = CFileManager::Get())
    for (EFMDataID id : std::initializer_list<EFMDataID>{
             static_cast<EFMDataID>(SUBSET_PSIZE_SAMPLE), static_cast<EFMDataID>(SUBSET_PARTICLE_LIQUID),
             static_cast<EFMDataID>(SUBSET_PSIZE_ANALYSIS_CONDITIONS),
             static_cast<EFMDataID>(SUBSET_PSIZE_REPORT_DESCRIPTION), static_cast<EFMDataID>(SUBSET_PSIZE_METHOD)})
      fm->AddOwnFileName(id, CStr(u"Vizi"));
}

}  // namespace NPartlib

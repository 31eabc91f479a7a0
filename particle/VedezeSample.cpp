#include "particle/VedezeSample.h"

#include <set>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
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

CStr StatusText(int64_t v) { return CStr::FromUtf8(std::to_string(v)); }
bool IsMethodPath(const CFileSpec& path) { return path.SameExtension(CFileSpec(CStr(u"*.MTH"))); }

bool FileHolds(const CSubsetFile* file, EFMDataID id) {
  if (!file) return false;
  std::set<uint16_t> ids;
  file->GetSubsetIds(ids);
  return ids.count(id) != 0;
}

CVedezeSample::PageFactory& Pages() {
  static CVedezeSample::PageFactory f;
  return f;
}

}  // namespace

CVedezeSample::CVedezeSample(const CFileSpec& path, EHrxState mode) : CSampleBase(path, mode) {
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
  CSubsetFile* f = GetSubsetFile();
  CFileManager* fm = CFileManager::Get();
  if (!GetParent() && f && fm && f->GetAttribute(FATTR_APP_NAME).IsEmpty())
    UseRegisteredOptions(fm->GetAppName(GetTypeId()));
  if (read) Register();
  else RegisterKey();
  ApplyEntryMode();
}

void CVedezeSample::ApplyEntryMode() {
  // A sample without data whose information says the data are entered by
  // hand is an entered sample; its file says so too.
  if (GetStatus() != SAMPLE_STATUS_NEW || !sampleInfo_ || sampleInfo_->GetEntryMode() != 1) return;
  SetStatus(SAMPLE_STATUS_ENTERED);
  if (CSubsetFile* f = GetSubsetFile()) f->SetAttribute(FATTR_STATUS, StatusText(SAMPLE_STATUS_ENTERED));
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

int CVedezeSample::GetReportPageCount() {
  int n = 0;
  for (CReport* r : ViewOwners(reportDesc_.get()))
    if (r) n += r->GetInteractiveViewCount();
  return n;
}

CStr CVedezeSample::GetReportPageName(int n) {
  const std::vector<CReport*> owners = ViewOwners(reportDesc_.get());
  uint16_t own = 0;
  const int at = n < 0 ? -1 : FindInteractiveView(owners, static_cast<uint16_t>(n), own);
  return at < 0 ? CStr() : owners[static_cast<size_t>(at)]->GetInteractiveViewName(own);
}

bool CVedezeSample::OpenReportPage(plat::Window* parent, int n) {
  const std::vector<CReport*> owners = ViewOwners(reportDesc_.get());
  uint16_t own = 0;
  const int at = n < 0 ? -1 : FindInteractiveView(owners, static_cast<uint16_t>(n), own);
  auto* report = at < 0 ? nullptr : dynamic_cast<CParticleReport*>(owners[static_cast<size_t>(at)]);
  return parent && report && report->OpenInteractive(parent, own);
}
CVedezeTestDataList& CVedezeSample::GetTestDataList() const { return collectedData_->GetVedezeTests(); }

// ---------------------------------------------------------------- reading

uint16_t CVedezeSample::ReadFromFile(CSubsetFile* file) {
  readFailed_ = false;
  readError_ = 0;
  if (!file) return 0;
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  // A sample file not written yet holds nothing: every record keeps its defaults.
  const bool fresh = !file->HasStream();
  auto readOrReset = [&](CCoordSubset& r, EFMDataID id) -> bool {
    if (fresh && !FileHolds(file, id)) {
      r.Reset();
      return true;
    }
    return r.ReadFromFile(file) != 0;
  };
  bool ok = AllRecordsValid() && CCoordSubset::ReadFromFile(file) && readOrReset(*sampleInfo_, sampleInfo_->GetTypeId()) &&
            readOrReset(*analysisCond_, analysisCond_->GetTypeId()) && readOrReset(*reportDesc_, reportDesc_->GetTypeId()) &&
            readOrReset(*collectedData_, collectedData_->GetTypeId()) && readOrReset(*enteredData_, enteredData_->GetTypeId()) &&
            readOrReset(*log, SUBSET_SAMPLE_LOG);
  if (ok && !file->GetUnreadableRecords().empty()) ok = false;
  if (!ok) {
    readError_ = file->GetLastError();
    InitNew();
    readFailed_ = file->HasStream();
  }
  ApplyEntryMode();
  return ok ? 1 : 0;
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
  if (!file || !AllRecordsValid()) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  if (readFailed_ && !other) {
    // The defaults a failed read left must not replace what the file holds.
    CStr text(static_cast<unsigned>(IDS_READ_FAILED_SAVE_REFUSED));
    text.Replace(CStr(u"%s"), file->GetPath().GetDisplayPath());
    text.Replace(CStr(u"%e"), ErrorCodeText(readError_));
    LogMessageBox(text, nullptr, 2);
    return 0;
  }
  const bool method = IsMethodPath(file->GetPath());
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
  if (!GetParent()) {
    CFileManager* fm = CFileManager::Get();
    if (!method && fm && fm->IsProductFileType(GetTypeId()) && own) {
      const CStr second = own->GetAttribute(FATTR_SECOND_NAME);
      if (second.IsEmpty()) {
        const CStr app = own->GetAttribute(FATTR_APP_NAME);
        own->SetAttribute(FATTR_SECOND_NAME, app);
        file->SetAttribute(FATTR_SECOND_NAME, app);
      } else {
        file->SetAttribute(FATTR_SECOND_NAME, second);
      }
    }
    // The instrument's model text, as every file of the family carries it.
    file->SetAttribute(FATTR_APP_NAME, CStr(u"Vizi"));
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(method ? u"Method" : u"Sample"));
    file->SetAttribute(FATTR_STATUS, StatusText(stored));
    file->SetAttribute(FATTR_SAMPLE_ID, sampleInfo_->GetDescription());
    if (!file->Store()) return 0;
    file->UpdateAttributeCache();
  }
  CBaseEvtNotify<CSampleBase>::NotifyAll(file->GetPath());
  return 1;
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

std::vector<int32_t> CVedezeSample::GetSubfileKinds() const { return MethodKindsOfSample(GetTypeId()); }

void CVedezeSample::InitNew() {
  CSampleBase::InitNew();
  if (sampleInfo_) sampleInfo_->InitNew();
  if (analysisCond_) analysisCond_->Reset();
  if (reportDesc_) reportDesc_->Reset();
  if (collectedData_) collectedData_->Reset();
  if (enteredData_) enteredData_->Reset();
  readFailed_ = false;
  if (!GetParent() && GetHubState() == HRX_EDIT)
    if (CSubsetFile* f = GetSubsetFile()) f->SetAttribute(FATTR_APP_NAME, CStr(u"Vizi"));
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

namespace {

bool MakeIdControlFromMethod(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source) {
  control.InitNew();
  CFileSpec reserve;
  uint32_t sequence = 0;
  CSampleBase* general = GetDefaultSample(SUBSET_PSIZE_METHOD);
  if (!general) general = GetDefaultSample(SUBSET_PSIZE_SAMPLE);
  if (IsMethodPath(source)) {
    auto* method = dynamic_cast<CVedezeMethod*>(FindOpenDocument(source));
    std::unique_ptr<CCoordSubset> opened;
    if (!method) {
      opened.reset(OpenVedezeMethod(source, HRX_EDIT, true));
      method = dynamic_cast<CVedezeMethod*>(opened.get());
    }
    // A method file that is gone gives no naming rather than a new
    // method's defaults.
    if (!method || !method->IsValid() || (opened && !source.FileExists())) return false;
    // The method's folder, sequence and name template name the new sample.
    control.CopySettings(method->GetNamingControl());
    path.SetFolder(control.GetTargetDirectory());
    if (control.HasOwnDirectory() && control.HasOwnSequence()) {
      const bool hadExtension = !path.GetExtension().IsEmpty();
      sequence = NextSampleFileName(path, method, method);
      reserve = source;
      if (hadExtension) {
        NewSampleIDControl& own = method->GetNamingControl();
        own.ReserveName(source, own.GetSequence() + 1);
        method->SaveAs(CFileSpec());
      }
    } else if (general) {
      // The method's own file-name template stays; the digits of the id
      // and the counter are the default method's.
      control.SetSampleIdTemplate(general->GetNamingControl().GetSequencePattern());
      sequence = NextSampleFileName(path, general, method);
      reserve = general->GetFileSpec();
    }
  } else if (general && source == general->GetFileSpec()) {
    path.SetFolder(GetSampleDirectory());
    sequence = NextSampleFileNameForType(path, SUBSET_PSIZE_METHOD);
    control.CopySettings(general->GetNamingControl());
    reserve = source;
  }
  control.ReserveName(reserve, sequence);
  return true;
}

}  // namespace

bool CVedezeSample::MakeIdControl(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source) {
  return MakeIdControlFromMethod(control, path, source);
}

CCoordSubset* OpenVedezeMethod(const CFileSpec& path, EHrxState mode, bool read) {
  auto* m = new (std::nothrow) CVedezeMethod(path, mode);
  if (!m) return nullptr;
  m->InitAfterCreate(read);
  if (read)
    if (CSubsetFile* f = m->GetSubsetFile()) m->ReadStatusAttribute(f);
  return m;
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

CReportItem* CVedezeSample::AddReportTable(CReportModel* model, CReportItem* anchor) {
  return AddDescriptiveTables(model, anchor, true, true, true);
}

CReportItem* CVedezeSample::AddDescriptiveTables(CReportModel* model, CReportItem* anchor, bool labels, bool log,
                                                 bool setup) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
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
  auto* s = new (std::nothrow) CVedezeSample(path, mode);
  if (s) s->InitAfterCreate(true);
  return s;
}

CCoordSubset* CreateVedezeMethod(const CFileSpec& path, EHrxState mode) {
  auto* m = new (std::nothrow) CVedezeMethod(path, mode);
  if (!m) return nullptr;
  // A method is read like every document: its set-up is what new samples
  // take, so a method opened without it would hand out the defaults.
  m->InitAfterCreate(true);
  if (CSubsetFile* f = m->GetSubsetFile()) m->ReadStatusAttribute(f);
  return m;
}

CSampleBase* CreateVedezeDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode) {
  SelectSubsetOptions(modelName);
  auto* d = new (std::nothrow) CVedezeDefaultSample(path, mode);
  if (d) d->InitAfterCreate(true);
  return d;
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

#include "pycnometry/PycSample.h"

#include <algorithm>
#include <memory>

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSampleInfo.h"

namespace NPyc {

namespace {

CSampleZiri::PageFactory& PycPages() {
  static CSampleZiri::PageFactory f;
  return f;
}

CSampleZiri::ReportRun& PycReportRun() {
  static CSampleZiri::ReportRun r;
  return r;
}

}  // namespace

CSampleZiri::CSampleZiri(const CFileSpec& path, EHrxState mode) : CFamilySample(path, mode) { BuildRecords(); }

CSampleZiri::~CSampleZiri() {
  reportOptions_.reset();
  collectedData_.reset();
  analysisCond_.reset();
  sampleInfo_.reset();
}

void CSampleZiri::BuildRecords() {
  EnsureRegistered();
  sampleInfo_ = std::make_unique<CSampleInfoZiri>(this);
  analysisCond_ = std::make_unique<CAnalysisCondZiri>(this);
  collectedData_ = std::make_unique<CCollectedDataZiri>(this);
  reportOptions_ = std::make_unique<CReportOptionsZiri>(this);
  CreateSampleLog();
}

bool CSampleZiri::AllRecordsValid() const {
  return sampleInfo_ && sampleInfo_->IsValid() && analysisCond_ && analysisCond_->IsValid() && reportOptions_ &&
         reportOptions_->IsValid() && collectedData_ && collectedData_->IsValid() && GetSampleLog();
}

void CSampleZiri::InitAfterCreate(bool read) {
  if (!AllRecordsValid()) {
    SetValid(false);
    return;
  }
  // A new file has no application name yet: the sample takes the options
  // of the family's model it will be saved under, not whichever family's
  // set happens to be current.
  RegisterAfterCreate(read, true);
  ApplyStatusChoice();
}

void CSampleZiri::ApplyStatusChoice() {
  // Data entered by hand: a new sample whose information says so is an
  // entered one.
  ApplyEnteredChoice(sampleInfo_ && sampleInfo_->GetDataKind() == 1);
}

CSampleInformationBase* CSampleZiri::GetSampleInfo() { return sampleInfo_.get(); }
const CSampleInformationBase* CSampleZiri::GetSampleInfo() const { return sampleInfo_.get(); }
CollectedDataBase* CSampleZiri::GetCollectedData() { return collectedData_.get(); }
const CollectedDataBase* CSampleZiri::GetCollectedData() const { return collectedData_.get(); }

bool CSampleZiri::IsFamilyEnabled() {
  return CSampleBase::IsFamilyEnabled() && collectedData_ && collectedData_->GetCycleCount() != 0;
}

void CSampleZiri::OnDocumentChanged(plat::Window*, unsigned changeFlags) {
  if ((changeFlags & (SAMPLE_STATUS_ENTERED | SAMPLE_STATUS_NEW)) && collectedData_) collectedData_->Reset();
}

// ---------------------------------------------------------------- reading

uint16_t CSampleZiri::ReadFromFile(CSubsetFile* file) {
  BeginRead();
  if (!file) return 0;
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  // A sample file not written yet holds nothing: every record keeps its defaults.
  const bool fresh = !file->HasStream();
  const bool ok = AllRecordsValid() && CCoordSubset::ReadFromFile(file) && sampleInfo_->ReadFromFile(file) &&
                  analysisCond_->ReadFromFile(file) && reportOptions_->ReadFromFile(file) &&
                  ReadOrReset(file, *collectedData_, SUBSET_PYC_COLLECTED_DATA, fresh) &&
                  ReadOrReset(file, *log, SUBSET_SAMPLE_LOG, fresh);
  const uint16_t read = EndRead(file, ok);
  ApplyStatusChoice();
  return read;
}

uint16_t CSampleZiri::ReadSettings(CSubsetFile* file) {
  if (!IsValid() || !file || !AllRecordsValid()) return 0;
  const bool ok = CCoordSubset::ReadFromFile(file) && sampleInfo_->ReadFromFile(file) &&
                  analysisCond_->ReadFromFile(file) && reportOptions_->ReadFromFile(file) &&
                  GetNamingControl().ReadFromFile(file);
  return ok ? 1 : 0;
}

uint16_t CMethodZiri::ReadFromFile(CSubsetFile* file) { return ReadSettings(file); }
uint16_t CDefaultSampleZiri::ReadFromFile(CSubsetFile* file) { return ReadSettings(file); }

// ---------------------------------------------------------------- writing

int CSampleZiri::WriteCollectedData(CSubsetFile* file) {
  return collectedData_ && file ? collectedData_->WriteToFile(file) : 0;
}

int CSampleZiri::WriteDocument(CSubsetFile* file) {
  if (!file || !AllRecordsValid() || RefusesSaveOver(file)) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  const bool method = IsMethodFilePath(file->GetPath());
  // The whole document or nothing: a record that fails leaves the file as
  // it was, the update being committed only at the end.
  int ok = WriteRootRecord(file, method, SUBSET_PYC_METHOD) && sampleInfo_->WriteToFile(file) &&
           analysisCond_->WriteToFile(file) && reportOptions_->WriteToFile(file);
  SampleStatus stored = GetStatus();
  if (method) {
    // A method carries the default sample's (empty) data and log.
    CSampleBase* def = GetDefaultSample(SUBSET_PYC_SAMPLE);
    auto* pyc = dynamic_cast<CSampleZiri*>(def);
    if (ok && pyc && pyc != this) ok = pyc->WriteCollectedData(file) && pyc->GetSampleLog()->WriteToFile(file);
    ok = ok && GetNamingControl().WriteToFile(file);
    stored = SAMPLE_STATUS_NEW;
    if (GetTypeId() == SUBSET_PYC_METHOD) SetStatus(SAMPLE_STATUS_NEW);
  } else if (ok) {
    ok = collectedData_->WriteToFile(file) && GetSampleLog()->WriteToFile(file);
    if (GetStatus() == SAMPLE_STATUS_UNFINISHED && GetHubState() != HRX_DEGAS_ATTACH && other)
      stored = collectedData_->GetCycleCount() != 0 ? SampleStatus(1) : SampleStatus(SAMPLE_STATUS_NEW);
    // The equilibration stream lies in the file's segments.
    if (ok && other && own->HasStream()) ok = own->CopySegments(this, file) ? 1 : 0;
    // The default sample's file is a sample file that also names the next
    // samples: without its naming record the read that follows fails.
    if (ok && KeepsNaming()) ok = GetNamingControl().WriteToFile(file);
  }
  if (!ok) return 0;
  return FinishSave(file, method, SUBSET_PYC_METHOD, stored, sampleInfo_->GetDescription());
}

int CSampleZiri::WriteToFile(CSubsetFile* file) { return WriteDocument(file); }
int CMethodZiri::WriteToFile(CSubsetFile* file) { return WriteDocument(file); }
int CDefaultSampleZiri::WriteToFile(CSubsetFile* file) { return IsValid() ? WriteDocument(file) : 0; }

int CSampleZiri::SaveAs(const CFileSpec& path) {
  if (!IsValid() || !AllRecordsValid()) return 0;
  if (path.IsEmpty() && GetHubState() == HRX_DEGAS_ATTACH)
    return SaveAnalysisInPlace([&](CSubsetFile* own) {
      return WriteCollectedData(own) && analysisCond_->WriteToFile(own) && GetSampleLog()->WriteToFile(own) ? 1 : 0;
    });
  return CSampleBase::SaveAs(path);
}

void CSampleZiri::InitNew() {
  CFamilySample::InitNew();
  if (sampleInfo_) sampleInfo_->InitNew();
  if (analysisCond_) analysisCond_->Reset();
  if (reportOptions_) reportOptions_->Reset();
  if (collectedData_) collectedData_->Reset();
  NameNewFile();
}

int CSampleZiri::LoadSetupFrom(const CFileSpec& path, int force) {
  if ((GetStatus() != SAMPLE_STATUS_NEW && !force) || !AllRecordsValid()) return 0;
  const CollectedDataType kind = sampleInfo_->GetDataKind();
  // The records are read in place; a file that fails part way would leave
  // some of them read and the failed one reset, so all three go back to what
  // they were.
  CDataContainerSnapshot image;
  image.Add(*sampleInfo_);
  image.Add(*analysisCond_);
  image.Add(*reportOptions_);
  const bool ok = sampleInfo_->Load(path, HRX_READER) && analysisCond_->Load(path, HRX_READER) &&
                  reportOptions_->Load(path, HRX_READER);
  if (!ok) {
    image.Restore();
    return 0;
  }
  sampleInfo_->SetDataKind(kind);
  GetNamingControl().Load(path, HRX_READER);
  return 1;
}

void CSampleZiri::PrepareNewSampleNaming(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) {
  SMethodNaming naming;
  naming.general = GetDefaultSample(SUBSET_PYC_METHOD);
  naming.counterType = SUBSET_PYC_METHOD;
  naming.method = [](const CFileSpec& p, std::unique_ptr<CCoordSubset>& opened) -> CSampleBase* {
    return FindOrOpenMethod<CMethodZiri>(p, opened, [](const CFileSpec& m) { return CreatePycMethod(m, HRX_EDIT); });
  };
  // A sample made from the default method reserves no name in it.
  naming.reserveInDefault = false;
  NameFromMethod(out, path, methodPath, naming);
}

void CSampleZiri::SetReportRun(ReportRun run) { PycReportRun() = std::move(run); }

namespace {
CSampleZiri::ExportSections& PycExportSections() {
  static CSampleZiri::ExportSections s;
  return s;
}
}  // namespace

void CSampleZiri::SetExportSections(ExportSections sections) { PycExportSections() = std::move(sections); }

CReportItem* CSampleZiri::ExportForStatus(CReportItem* item, uint16_t contentCode) {
  return PycExportSections() ? PycExportSections()(*this, item, contentCode) : item;
}

void CSampleZiri::GenerateReports(std::shared_ptr<CReportModel> model) {
  // A sample without a cycle has nothing to report; the report run says so.
  if (!collectedData_ || collectedData_->GetCycleCount() == 0) return;
  if (model && PycReportRun()) PycReportRun()(*this, *model);
}

int CSampleZiri::GetSelectedReportCount() const {
  const CPycReportList* list = reportOptions_ ? reportOptions_->GetReportList() : nullptr;
  return list ? list->CountEnabledEntries() : 0;
}

// The reports switched on in the report options' list; a foam analysis
// reports through its own list, which always has its page.
int CSampleZiri::CountOutputReports() {
  if (!PycReportRun()) return 0;
  if (!IsStandardTechnique()) return 1;
  return GetSelectedReportCount();
}

// A foam analysis lists nothing: its one report is told from a standard
// analysis's single report by the empty list at the same count.
std::vector<int> CSampleZiri::ListOutputReports() {
  if (!PycReportRun() || !IsStandardTechnique()) return {};
  const CPycReportList* list = reportOptions_ ? reportOptions_->GetReportList() : nullptr;
  return list ? list->ListEnabledEntries() : std::vector<int>();
}

// A standard analysis asks which reports; a foam analysis has only one.
bool CSampleZiri::SelectReports() { return !IsStandardTechnique() || (reportOptions_ && reportOptions_->ChooseReports()); }

void CSampleZiri::SetPageFactory(PageFactory factory) { PycPages() = std::move(factory); }

namespace {
CSampleZiri::SInteractiveEditors& PycInteractiveEditors() {
  static CSampleZiri::SInteractiveEditors editors;
  return editors;
}
}  // namespace

void CSampleZiri::SetInteractiveEditors(SInteractiveEditors editors) { PycInteractiveEditors() = std::move(editors); }
int CSampleZiri::GetReportPageCount() {
  return PycInteractiveEditors().count ? PycInteractiveEditors().count(*this) : 0;
}
CStr CSampleZiri::GetReportPageName(CStr& out, int n) {
  out = PycInteractiveEditors().name ? PycInteractiveEditors().name(*this, n) : CStr();
  return out;
}
bool CSampleZiri::OpenReportPageEditor(plat::Window* parent, int n) {
  return PycInteractiveEditors().open && PycInteractiveEditors().open(*this, parent, n);
}
bool CSampleZiri::CreateEditorPages(CContainer* parent) { return PycPages() && PycPages()(*this, parent); }

namespace {
CSampleZiri::MainEditorFactory& PycMainEditor() {
  static CSampleZiri::MainEditorFactory factory;
  return factory;
}
}  // namespace

void CSampleZiri::SetMainEditorFactory(MainEditorFactory factory) { PycMainEditor() = std::move(factory); }
bool CSampleZiri::CreateMainEditor(CContainer* parent) { return PycMainEditor() && PycMainEditor()(*this, parent); }

// ---------------------------------------------------------------- results

namespace {

CSimpleVolumeCalc SimpleCalc(const CCollectedDataZiri& c, const CSampleInfoZiri& info) {
  CSimpleVolumeCalc v;
  v.cellVolume = c.GetCellVolume().GetValue();
  v.expansionVolume = c.GetExpansionVolume().GetValue();
  v.fillExpansionFirst = c.IsReverseFill() ? 1 : 0;
  v.cupVolume = info.GetCupProperties().GetVolume();
  return v;
}

std::vector<double> SimpleVolumes(const CSimpleVolumeCalc& v, const CNumVector<float>& p1, const CNumVector<float>& p2) {
  const uint32_t n = std::min(p1.GetCount(), p2.GetCount());
  std::vector<double> out(n);
  for (uint32_t i = 0; i < n; ++i) out[i] = v.Volume(p1[i], p2[i]);
  return out;
}

std::vector<double> Widened(const CNumVector<float>& v) { return std::vector<double>(v.begin(), v.end()); }

std::vector<double> Listed(const CNumVector<double>& v) { return std::vector<double>(v.begin(), v.end()); }

std::vector<uint8_t> ZeroOrOne(const CNumVector<unsigned char>& flags) {
  std::vector<uint8_t> out(flags.begin(), flags.end());
  for (uint8_t& f : out) f = f ? 1 : 0;
  return out;
}

}  // namespace

std::vector<double> CSampleZiri::GetCycleVolumes() const {
  const CCollectedDataZiri& c = *collectedData_;
  if (c.IsNetworkResult()) return Listed(c.ComputeCycleVolumes(analysisCond_->Data().gas));
  return SimpleVolumes(SimpleCalc(c, *sampleInfo_), c.GetP1Pressures(), c.GetP2Pressures());
}

std::vector<double> CSampleZiri::GetRepeatVolumes() const {
  const CCollectedDataZiri& c = *collectedData_;
  if (c.IsNetworkResult()) return Listed(c.ComputeRepeatVolumes(analysisCond_->Data().gas));
  return SimpleVolumes(SimpleCalc(c, *sampleInfo_), c.GetRepeatP1Pressures(), c.GetRepeatP2Pressures());
}

std::vector<double> CSampleZiri::GetEquilibrationVolumes(unsigned cycle, const std::vector<float>& pressures) const {
  const CCollectedDataZiri& c = *collectedData_;
  if (c.IsNetworkResult())
    return Listed(c.ComputeEquilibrationVolumes(
        analysisCond_->Data().gas, cycle, CNumVector<float>(static_cast<uint32_t>(pressures.size()), pressures.data())));
  // A cycle the series does not have gives no volumes.
  if (cycle >= c.GetCycleCount()) return {};
  const CSimpleVolumeCalc v = SimpleCalc(c, *sampleInfo_);
  std::vector<double> out;
  out.reserve(pressures.size());
  for (float p : pressures) out.push_back(v.Volume(c.GetP1Pressures()[cycle], p));
  return out;
}

SPycCycleData CSampleZiri::GetCycleData() const {
  const CCollectedDataZiri& c = *collectedData_;
  const CNumVector<unsigned int>& times = c.GetCycleTimes();
  return {GetCycleVolumes(), Widened(c.GetP1List()), Widened(c.GetP2List()), {times.begin(), times.end()},
          ZeroOrOne(c.GetExcludedFlags())};
}

SPycCycleData CSampleZiri::GetRepeatCycleData() const {
  const CCollectedDataZiri& c = *collectedData_;
  const CNumVector<unsigned int>& times = c.GetRepeatCycleTimes();
  return {GetRepeatVolumes(), Widened(c.GetRepeatP1List()), Widened(c.GetRepeatP2List()), {times.begin(), times.end()},
          ZeroOrOne(c.GetRepeatExcludedFlags())};
}

SPycDensityCalc CSampleZiri::MakeDensityCalc() const {
  return CDensityCalc(sampleInfo_->GetMass().GetSampleMass(), sampleInfo_->Material);
}

void CSampleZiri::FillFoamGeometry(SPycFoamCalc& foam, bool cutCells) const {
  foam.surfaceArea = 0;
  foam.cutCellVolume = 0;
  foam.Fill(sampleInfo_->Geometry, cutCells);
}

CFoamGeometryCalc CSampleZiri::GetSpecimenGeometry() const {
  SPycFoamCalc f;
  FillFoamGeometry(f, true);
  return f;
}

SPycFoamCalc CSampleZiri::MakeFoamCalc() const {
  SPycFoamCalc f = GetSpecimenGeometry();
  f.materialDensity = analysisCond_->Data().resinDensity;
  f.sampleMass = sampleInfo_->GetMass().GetSampleMass();
  return f;
}

bool CSampleZiri::IsStandardTechnique() const { return analysisCond_->Data().technique == kStandardAnalysis; }

bool CSampleZiri::ArePorosityResultsInRange() const {
  const CDensityCalc d = MakeDensityCalc();
  for (double v : GetCycleVolumes()) {
    const double porosity = d.Porosity(v);
    if (porosity < 0 || porosity > 100 || d.Density(v) < 0) return false;
  }
  return true;
}

// ---------------------------------------------------------------- factories

CCoordSubset* CreatePycSample(const CFileSpec& path, EHrxState mode) {
  return CFamilySample::SetUp(new (std::nothrow) CSampleZiri(path, mode), true);
}

CCoordSubset* CreatePycMethod(const CFileSpec& path, EHrxState mode) {
  return CFamilySample::SetUp(new (std::nothrow) CMethodZiri(path, mode), false, true);
}

CSampleBase* CreatePycDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode) {
  SelectSubsetOptions(modelName);
  return CFamilySample::SetUp(new (std::nothrow) CDefaultSampleZiri(path, mode), true);
}

void RegisterPycModels(const CStr& familyName) {
  // Geometry (foam), cup, fill direction, vacuum preparation, then the
  // container option every model has.
  struct SColumn {
    const char16_t* name;
    bool geometry, cup, fill, vacuum;
  };
  static const SColumn kModels[] = {{u"Ziri", false, false, false, false},    {u"ZiriVezavu", true, false, false, false},
                                    {u"Zuve", false, false, false, false},    {u"ZuveVezavu", true, false, false, false},
                                    {u"Zeze", true, true, true, true},        {u"Zadoravo Pycnometry", false, true, true, true}};
  for (const SColumn& c : kModels)
    RegisterSubsetOptions(CStr(c.name), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(
                                            {{7168, c.geometry}, {7169, c.cup}, {7170, c.fill}, {7171, c.vacuum}, {8216, true}})));
  SelectSubsetOptions(familyName);
}

void RegisterPycDocumentTypes() {
  RegisterSampleType(SUBSET_PYC_SAMPLE, &CreatePycSample, SAMPLE_KIND_SAMPLE);
  RegisterSampleType(SUBSET_PYC_CUP_PROPERTIES, &CreateCupProperties, SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_PYC_ANALYSIS_CONDITIONS, &CreatePycAnalysisCond, SAMPLE_KIND_CONDITIONS);
  RegisterSampleType(SUBSET_PYC_REPORT_OPTIONS, &CreatePycReportOptions, SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_PYC_METHOD, &CreatePycMethod, SAMPLE_KIND_METHOD);
}

}  // namespace NPyc

#include "gasads/GasAdsSample.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/NISTRefProp.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/CollectedExclusionTable.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/FormatText.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ScriptParameters.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/DegasCond.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsDefaultSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/GasAdsMethod.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/SampleTube.h"
#include "gasads/GasCollPressTable.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportType.h"
#include "reports/framework/ExportOptions.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

CStr DecimalText(int64_t v) { return CStr::FromUtf8(std::to_string(v)); }

CGasAdsSample::EditorPageFactory& SimplePages() {
  static CGasAdsSample::EditorPageFactory f;
  return f;
}
CGasAdsSample::EditorPageFactory& FullPages() {
  static CGasAdsSample::EditorPageFactory f;
  return f;
}
CGasAdsSample::ReportGenerator& Generator() {
  static CGasAdsSample::ReportGenerator g;
  return g;
}
CGasAdsSample::InteractiveDataFactory& InteractiveData() {
  static CGasAdsSample::InteractiveDataFactory f;
  return f;
}

bool IsMethodPath(const CFileSpec& path) { return path.SameExtension(CFileSpec(CStr(u"*.MTH"))); }

bool Contains(const CStr& text, const char16_t* part) { return text.Std().find(part) != std::u16string::npos; }

IGasAdsPoOption* PoOptionOf(CCoordSubset* analysis) { return dynamic_cast<IGasAdsPoOption*>(analysis); }

// Once per run: the library was found and could not be loaded.
void SayRefPropUnloadable() {
  static bool said = false;
  if (said) return;
  said = true;
  const CStr why = CNISTRefProp::Instance().GetLoadError();
  LogMessageBox(FormatTextWith(CStr(CGasAdsSample::IDS_REFPROP_NOT_LOADED), GetRefPropDllPath().GetFileName().ToWide(), why.ToWide()),
                nullptr, 2);
}

// What the sample asks of its collected data, from the stand-in or from the
// family's collected-data record.
class CCollectedView {
 public:
  explicit CCollectedView(CollectedDataBase* data)
      : base_(data), values_(dynamic_cast<IGasAdsCollectedValues*>(data)),
        data_(dynamic_cast<CGasAdsCollectedData*>(data)) {}
  double AnalysisTemperature() const {
    return values_ ? values_->GetAnalysisTemperature() : data_ ? data_->GetAnalysisTemperature() : 0.0;
  }
  CStr SerialNumber() const {
    return values_ ? values_->GetSerialNumberText() : base_ ? base_->GetSerialNumber() : CStr();
  }
  bool HasRows() const { return values_ ? values_->HasPressureRows() : data_ && data_->GetRowCount() > 0; }
  bool HasAdsorptionPoints() const {
    return values_ ? values_->HasAdsorptionPoints() : data_ && data_->GetAdsorptionPointCount() > 0;
  }
  bool Columns(std::vector<double>& rel, std::vector<double>& abs, std::vector<double>& amount) const {
    return values_ && values_->GetAdsorptionColumns(rel, abs, amount);
  }
  void AddEmptyRow() const {
    if (values_) values_->AddEmptyRow();
    else if (data_) {
      data_->GetPressTable().ResetToOneRow();
      data_->SetPerGramDoseMass(0);
    }
  }
  void TakeAdsorptive(CAdsorptiveDataSubset& adsorptive) const {
    if (values_) {
      values_->TakeAdsorptive(adsorptive);
    } else if (data_) {
      // The reference-library instrument computes the gas's compressibility
      // itself where the library is installed; other data without
      // compressibility data of their own take the adsorptive's.
      if (data_->IsSpecialInstrument() && IsRefPropInstalled()) {
        if (CNISTRefProp::Instance().IsLoaded()) {
          data_->UseRefPropCompressibility(adsorptive);
          return;
        }
        // A library that is there but cannot be loaded would answer every
        // question with nothing, which the reduction would take as an ideal
        // gas: the user is told, and the adsorptive's own data serve.
        SayRefPropUnloadable();
      }
      if (data_->GetCompressibilityNote().IsEmpty() && data_->GetCompressibilityData().table.IsEmpty())
        data_->TakeCompressibilityData(adsorptive.GetAuxText(), adsorptive.GetCompressibilityData());
    }
  }

 private:
  CollectedDataBase* base_;
  IGasAdsCollectedValues* values_;
  CGasAdsCollectedData* data_;
};

// The adsorption points of the family's collected data, reduced as the
// reports reduce them: relative pressure, absolute pressure (column 0 of the
// reduced rows: the pressure recorded, or for measured relative pressures
// the one made from them with the present Po), quantity adsorbed. A reduction that reports any error gives no lists; one
// without adsorption points gives three empty ones.
bool ReducedAdsorption(CGasAdsSample& sample, std::vector<double>& rel, std::vector<double>& abs,
                       std::vector<double>& amount) {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
  if (!data) return false;
  const uint16_t n = data->GetAdsorptionPointCount();
  CGasAdsSampleSource source(sample);
  GAD gad(source);
  if (data->FillGAD(gad) != CGasAdsCollectedData::kFillOk) return false;
  const CPressureTable& rows = gad.MainIsotherm();
  for (uint16_t i = 0; i < n && i < rows.GetCount(); ++i) {
    rel.push_back(rows.GetRow(i).Value(1));
    abs.push_back(rows.GetRow(i).Value(0));
    amount.push_back(rows.GetRow(i).Value(4));
  }
  return true;
}

}  // namespace

CGasAdsSample::CGasAdsSample(const CFileSpec& path, EHrxState state, bool readByRegister)
    : CSampleBase(path, state) {
  // Opening a sample read its information, conditions, collected data,
  // report options and log twice: each as it was made, then all again in
  // the sample's read. The tube and degas conditions still read themselves
  // here: a read of the sample that fails early leaves them as read.
  const CReadFollowsScope scope(readByRegister ? this : nullptr);
  if (!BuildRecords()) SetValid(false);
}

CGasAdsSample::~CGasAdsSample() {
  // The adsorptive goes with the analysis conditions that hold it.
  adsorptive_ = nullptr;
  collected_.reset();
  reportOptions_.reset();
  analysis_.reset();
  degas_.reset();
  tube_.reset();
  info_.reset();
}

bool CGasAdsSample::BuildRecords() {
  SGasAdsRecordFactories& f = GasAdsRecordFactories();
  // Each record is made only while the ones before it are sound.
  auto made = [](const auto& p) { return p && p->IsValid(); };
  info_ = f.info(this);
  if (!made(info_)) return false;
  tube_ = f.tube(this);
  if (!made(tube_)) return false;
  degas_ = f.degas(this);
  if (!made(degas_)) return false;
  analysis_ = f.analysis(this);
  if (!analysis_) return false;
  adsorptive_ = dynamic_cast<CAdsorptiveDataSubset*>(analysis_->FindChild(GASADS_SUBSET_ADSORPTIVE));
  if (!analysis_->IsValid()) return false;
  collected_ = f.collected(this);
  if (!made(collected_)) return false;
  reportOptions_ = f.reportOptions(this);
  if (!made(reportOptions_)) return false;
  if (!CreateSampleLog()) return false;
  // The records learn of each other: the information its log and tube, the
  // collected data everything the reduction reads. Without the tube a
  // calculated free space would be the entered one.
  auto* tube = dynamic_cast<CSampleTube*>(tube_.get());
  if (auto* info = dynamic_cast<CGasAdsSmpInfo*>(info_.get())) {
    info->SampleLog = GetSampleLog();
    info->SampleTube = tube;
  }
  if (auto* data = dynamic_cast<CGasAdsCollectedData*>(collected_.get())) {
    data->SetSampleInfo(info_.get());
    data->SetSampleTube(tube ? &tube->Data : nullptr);
    data->SetAdsorptive(adsorptive_);
    data->SetReportOptions(dynamic_cast<CGasAdsReportOpt*>(reportOptions_.get()));
  }
  GiveCollectedDataAnalysisContext();
  return true;
}

void CGasAdsSample::GiveCollectedDataAnalysisContext() {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(collected_.get());
  auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(analysis_.get());
  if (!data || !analysis) return;
  if (auto* gas = dynamic_cast<CGasAdsAdsorptiveData*>(adsorptive_)) gas->SetUnstatedByData(data->IsGasUnstated());
  const CCompressibilityDataContainer none;
  const uint8_t mode = adsorptive_ && adsorptive_->UsesFixedDensityFactor() ? 1 : 0;
  data->InitFromConditions(analysis->PoAndT, analysis->FreeSpace, DPortVolume(0.0), mode,
                           adsorptive_ ? adsorptive_->GetNonIdeality() : 0.0,
                           adsorptive_ ? adsorptive_->GetAuxText() : CStr(),
                           adsorptive_ ? adsorptive_->GetCompressibilityData() : none);
}

void CGasAdsSample::SetCompressibilityCorrection(bool fixedFactor) {
  if (adsorptive_) adsorptive_->SetCompressibilityCorrection(fixedFactor);
}

void CGasAdsSample::SetEditorPageFactories(EditorPageFactory simple, EditorPageFactory full) {
  SimplePages() = std::move(simple);
  FullPages() = std::move(full);
}

bool CGasAdsSample::CreateSimpleEditor(CContainer* parent) { return SimplePages() && SimplePages()(*this, parent); }
bool CGasAdsSample::CreateFullEditor(CContainer* parent) { return FullPages() && FullPages()(*this, parent); }

void CGasAdsSample::SetReportGenerator(ReportGenerator generator) { Generator() = std::move(generator); }
void CGasAdsSample::SetInteractiveDataFactory(InteractiveDataFactory factory) {
  InteractiveData() = std::move(factory);
}

void CGasAdsSample::FinishCreate(bool read) {
  if (read) {
    Register();
  } else {
    RegisterKey();
    if (CSubsetFile* f = GetSubsetFile()) ReadStatusAttribute(f);
  }
  if (!IsValid()) return;
  ApplyModelFixUps();
  SettleAdsorptive();
}

void CGasAdsSample::NoteWhetherDataStateTheGas() {
  if (auto* gas = dynamic_cast<CGasAdsAdsorptiveData*>(adsorptive_))
    if (auto* data = dynamic_cast<CGasAdsCollectedData*>(collected_.get())) gas->SetUnstatedByData(data->IsGasUnstated());
}

void CGasAdsSample::SettleAdsorptive() {
  if (adsorptive_) adsorptive_->LoadDefaultsForMnemonic(CStr(u"N2"));
  if (collected_ && adsorptive_) CCollectedView(collected_.get()).TakeAdsorptive(*adsorptive_);
}

bool CGasAdsSample::HasModel(const CStr& model) const {
  CSubsetFile* f = GetSubsetFile();
  return f && (f->GetAttribute(FATTR_APP_NAME) == model || f->GetAttribute(FATTR_SECOND_NAME) == model);
}

void CGasAdsSample::ApplyModelFixUps() {
  CSubsetFile* f = GetSubsetFile();
  if (!f) return;
  const CStr driver = collected_ ? collected_->GetDriverName() : CStr();
  // Instruments of one make that wrote the model name of another; the
  // second test sees the names the first one set.
  auto relabel = [&](const CStr& model) {
    UseRegisteredOptions(model);
    f->SetAttribute(FATTR_APP_NAME, model);
    f->SetAttribute(FATTR_SECOND_NAME, model);
  };
  if (HasModel(CStr(u"Vorb")) && Contains(driver, u"Oskavel")) {
    relabel(CStr(u"Cosp"));
    if (auto* tube = dynamic_cast<IGasAdsTubeSelection*>(tube_.get())) tube->SetTubeSelection(0);
    if (!GetSubsetOptions().IsOn(kOptionKeepPoOption))
      if (IGasAdsPoOption* po = PoOptionOf(analysis_.get()); po && po->GetPoOption() == 1) po->SetPoOption(5);
  }
  if ((HasModel(CStr(u"Vorb")) || HasModel(CStr(u"Drux"))) && Contains(driver, u"Pavrune")) relabel(CStr(u"Pavrune"));
}

uint16_t CGasAdsSample::ReadFromFile(CSubsetFile* file) {
  bool ok = CCoordSubset::ReadFromFile(file) && info_ && info_->ReadFromFile(file) && tube_ &&
            tube_->ReadFromFile(file) && degas_ && degas_->ReadFromFile(file) && analysis_ &&
            analysis_->ReadFromFile(file);
  // The conditions just read, whatever came of it, before the collected
  // data read their own values over them.
  GiveCollectedDataAnalysisContext();
  if (ok) {
    std::shared_ptr<CSampleLog> log = GetSampleLog();
    ok = reportOptions_ && reportOptions_->ReadFromFile(file);
    // The isotherm report of an older file kept the adsorbate's molecular
    // weight; it only becomes known with the report options, which are read
    // after the adsorptive, so it is applied here rather than first. It
    // fills an adsorptive stored without a weight of its own and never
    // overrides one that kept its weight.
    if (ok) TakeStoredMolecularWeight();
    ok = ok && collected_ && collected_->ReadFromFile(file) && log && log->ReadFromFile(file);
    if (ok) UpgradeOlderCollectedData();
    if (ok) NoteWhetherDataStateTheGas();
    // The point exclusions stored after each report's record need the rows
    // of the collected data, read after the report options.
    if (ok) ApplyStoredReportExclusions(*this);
  }
  if (!ok) Reset();
  return ok ? 1 : 0;
}

void CGasAdsSample::TakeStoredMolecularWeight() {
  constexpr ReportID kIsothermReportId = 102;
  auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get());
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  auto* isotherm = list ? dynamic_cast<IGasAdsStoredMolecularWeight*>(list->FindById(kIsothermReportId)) : nullptr;
  double weight = 0;
  if (!adsorptive_ || adsorptive_->StoresMolecularWeight()) return;
  if (isotherm && isotherm->GetStoredMolecularWeight(weight)) adsorptive_->SetMolecularWeight(weight);
}

void CGasAdsSample::UpgradeOlderCollectedData() {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(collected_.get());
  if (!data) return;
  // Data stored before doses meant what the non-ideal dose reduction reads
  // are brought to that meaning; each step looks at the stored version
  // itself, so a file already in the current layout is left as it is.
  if (data->IsOptionOn(CGasAdsCollectedData::kOptionNonIdealDoses)) {
    data->UpgradeQuantitiesFromDoses();
    if (auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(analysis_.get()))
      data->UpgradeDosesForFreeSpace(analysis->FreeSpace.FreeSpaceType);
  }
  // Tables of the first two formats kept point selections, not ranges: the
  // report types take ranges from them.
  CGasCollPressTable& table = data->GetPressTable();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(reportOptions_.get());
  if (options && options->GetReportList() && table.Points().GetCount() > 0 && table.GetStoredVersion() <= 1)
    table.ConvertSelectionsToRanges(*options->GetReportList(), false);
}

uint16_t CGasAdsSample::ReadDefinitionRecords(CSubsetFile* file) {
  const bool ok = CCoordSubset::ReadFromFile(file) && info_ && info_->ReadFromFile(file) && analysis_ &&
                  analysis_->ReadFromFile(file) && reportOptions_ && reportOptions_->ReadFromFile(file) &&
                  GetNamingControl().ReadFromFile(file);
  return ok ? 1 : 0;
}

int CGasAdsSample::WriteNamingControl(CSubsetFile* file) { return GetNamingControl().WriteToFile(file); }

int CGasAdsSample::WriteSettingsRecords(CSubsetFile* file) {
  return info_ && info_->WriteToFile(file) && tube_ && tube_->WriteToFile(file) && degas_ &&
         degas_->WriteToFile(file) && analysis_ && analysis_->WriteToFile(file) && reportOptions_ &&
         reportOptions_->WriteToFile(file);
}

int CGasAdsSample::WriteCollectedData(CSubsetFile* file) { return collected_ && collected_->WriteToFile(file) ? 1 : 0; }

int CGasAdsSample::CarryUnreadRecords(CSubsetFile& from, CSubsetFile& to) {
  // Records no class of this sample reads (the report types of the report
  // options, records of later versions) go over as they are stored.
  std::set<uint16_t> source, written;
  from.GetSubsetIds(source);
  to.GetSubsetIds(written);
  // The records of this sample's own classes were written (or left out on
  // purpose, as a method leaves out the sample's data).
  std::set<uint16_t> own{GASADS_SUBSET_SAMPLE, GASADS_SUBSET_METHOD, SUBSET_SAMPLE_LOG,
                         GetNamingControl().GetTypeId()};
  std::function<void(const CCoordSubset&)> collect = [&](const CCoordSubset& r) {
    for (const CCoordSubset* c : r.GetChildren()) {
      own.insert(c->GetTypeId());
      collect(*c);
    }
  };
  collect(*this);
  for (uint16_t id : source) {
    if (id <= SUBSET_DIRECTORY_COPY || written.count(id) || own.count(id)) continue;
    if (IsSegmentId(id)) continue;  // the segments went over first
    CRawSubset raw(id);
    if (!from.ReadSubsetFromFile(raw) || !to.WriteSubset(raw)) return 0;
  }
  return 1;
}

int CGasAdsSample::WriteToFile(CSubsetFile* file) {
  if (!file) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  int ok = (!other || !own->HasStream() || own->CopySegments(this, file)) && CCoordSubset::WriteToFile(file) &&
           WriteSettingsRecords(file);
  const bool method = IsMethodPath(file->GetPath());
  SampleStatus statusToStore = GetStatus();
  if (method) {
    // A method carries the default sample's (empty) data and log, never the
    // sample's own; the open sample keeps its data and status.
    auto* def = dynamic_cast<CGasAdsSample*>(::GetDefaultSample(GASADS_SUBSET_SAMPLE));
    if (ok && def && def != this) {
      std::shared_ptr<CSampleLog> log = def->GetSampleLog();
      ok = def->WriteCollectedData(file) && log && log->WriteToFile(file);
    } else if (ok) {
      std::shared_ptr<CSampleLog> log = GetSampleLog();
      ok = log && log->WriteToFile(file);
    }
    statusToStore = SAMPLE_STATUS_NEW;
  } else if (ok) {
    std::shared_ptr<CSampleLog> log = GetSampleLog();
    ok = WriteCollectedData(file) && log && log->WriteToFile(file);
    if (GetStatus() == SAMPLE_STATUS_UNFINISHED && GetHubState() != HRX_DEGAS_ATTACH && other) {
      statusToStore = CCollectedView(collected_.get()).HasRows() ? 1 : SAMPLE_STATUS_NEW;
    }
  }
  if (ok && carryFrom_ && carryFrom_ != file) ok = CarryUnreadRecords(*carryFrom_, *file);
  // Nothing of a failed write is marked or committed: the target keeps what
  // it held (a save under a new name or in place is staged by the file).
  if (!ok) return 0;
  if (!GetParent()) {
    CFileManager* fm = CFileManager::Get();
    CStr app = fm ? fm->GetAppName(GetTypeId()) : CStr();
    if (app.IsEmpty() && fm) app = fm->GetAppName(GASADS_SUBSET_SAMPLE);
    if (!method && fm && fm->IsProductFileType(GASADS_SUBSET_SAMPLE) && own) {
      if (own->GetAttribute(FATTR_SECOND_NAME).IsEmpty()) {
        // The second name is the application that wrote the file; a file
        // that names none gets the name it is now written with, the one the
        // next save would take from it, so that save writes the same.
        CStr second = own->GetAttribute(FATTR_APP_NAME);
        if (second.IsEmpty()) second = app;
        own->SetAttribute(FATTR_SECOND_NAME, second);
        file->SetAttribute(FATTR_SECOND_NAME, second);
      } else {
        file->SetAttribute(FATTR_SECOND_NAME, own->GetAttribute(FATTR_SECOND_NAME));
      }
    }
    file->SetAttribute(FATTR_APP_NAME, app);
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(method ? u"Method" : u"Sample"));
    file->SetAttribute(FATTR_STATUS, DecimalText(statusToStore));
    file->SetAttribute(FATTR_SAMPLE_ID, info_ ? info_->GetDescription() : CStr());
    file->SetAttribute(FATTR_INFO, info_ ? info_->GetMethodName() : CStr());
    // The store commits the save; a failed one commits nothing.
    if (!file->Store()) return 0;
    file->UpdateAttributeCache();
  }
  CBaseEvtNotify<CSampleBase>::NotifyAll(file->GetPath());
  return 1;
}

int CGasAdsSample::SaveAs(const CFileSpec& path) {
  if (!IsValid()) return 0;
  CSubsetFile* own = GetSubsetFile();
  if (path.IsEmpty() && GetHubState() == HRX_DEGAS_ATTACH) {
    // A degas unit's holder writes only what it changes.
    return SaveInPlace(own, [&] {
      std::shared_ptr<CSampleLog> log = GetSampleLog();
      if (!own || !WriteCollectedData(own) || !log || !log->WriteToFile(own) || !reportOptions_ ||
          !reportOptions_->WriteToFile(own))
        return 0;
      if (!GetParent()) {
        if (!own->Store()) return 0;
        own->UpdateAttributeCache();
      }
      return 1;
    });
  }
  carryFrom_ = (!path.IsEmpty() && own && !(path == own->GetPath()) && own->HasStream()) ? own : nullptr;
  const int r = CSampleBase::SaveAs(path);
  carryFrom_ = nullptr;
  return r;
}

void CGasAdsSample::InitNew() {
  CSampleBase::InitNew();
  if (info_) info_->Reset();
  if (analysis_) analysis_->Reset();
  if (adsorptive_) adsorptive_->Reset();
  if (reportOptions_) reportOptions_->Reset();
  if (collected_) collected_->Reset();
  if (CSubsetFile* f = GetSubsetFile(); f && !GetParent() && f->GetAttribute(FATTR_APP_NAME).IsEmpty())
    if (CFileManager* fm = CFileManager::Get()) f->SetAttribute(FATTR_APP_NAME, fm->GetAppName(GetTypeId()));
}

void CGasAdsSample::SetStatus(SampleStatus status) {
  CSampleBase::SetStatus(status);
  // Every status change of the file reaches the sample here (its own, or
  // one a degas unit's holder asks for): new and hand-entered samples start
  // from empty collected data.
  OnEditDisable({}, status);
  if (status == SAMPLE_STATUS_UNFINISHED && reportOptions_ && adsorptive_)
    if (const auto& adapt = GasAdsRecordFactories().adaptReportOptions) adapt(*reportOptions_, *adsorptive_);
}

void CGasAdsSample::OnEditDisable(const std::function<void(bool)>& showView, SampleStatus status) {
  if (!(status & kResetStatusBits)) return;
  if (showView) showView(false);
  if (collected_) {
    collected_->Reset();
    if (status & SAMPLE_STATUS_ENTERED) CCollectedView(collected_.get()).AddEmptyRow();
  }
  if (showView) showView(true);
}

bool CGasAdsSample::IsFamilyEnabled() {
  const CCollectedView data(collected_.get());
  return CSampleBase::IsFamilyEnabled() && data.HasAdsorptionPoints() && data.HasRows();
}

void CGasAdsSample::GenerateReports(std::shared_ptr<CReportModel> model) {
  if (Generator()) {
    Generator()(*this, std::move(model));
    return;
  }
  // Said plainly rather than answered with an empty report.
  LogMessageBox(FormatStringId(IDS_REPORTS_NOT_AVAILABLE, {GetFileSpec().GetDisplayPath()}), nullptr, 2);
}

bool CGasAdsSample::LoadDefinitionFrom(const CFileSpec& source, bool force) {
  const SampleStatus st = GetStatus();
  if (st != SAMPLE_STATUS_NEW && st != 64 && !force) return false;
  const CollectedDataType kind = info_ ? info_->GetDataKind() : 0;
  const uint16_t extra = info_ ? info_->GetExtraWord() : 0;
  auto load = [&](CCoordSubset* r) { return r && r->Load(source, HRX_READER); };
  const bool ok = load(info_.get()) && load(tube_.get()) && load(degas_.get()) && load(analysis_.get()) &&
                  load(adsorptive_) && load(reportOptions_.get());
  // The collected table of a definition stored in the first two formats
  // holds point selections: this sample's report types take their ranges
  // from them, as on opening such a file.
  {
    CGasAdsCollectedData other(source, HRX_READER);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(reportOptions_.get());
    CGasCollPressTable& table = other.GetPressTable();
    if (other.ReadFromHub() && options && options->GetReportList() && table.Points().GetCount() > 0 &&
        table.GetStoredVersion() <= 1) {
      other.SetAdsorptive(adsorptive_);
      table.ConvertSelectionsToRanges(*options->GetReportList(), false);
    }
  }
  if (HasModel(CStr(u"Hilp")))
    if (IGasAdsPoOption* po = PoOptionOf(analysis_.get()); po && po->GetPoOption() == 1) po->SetPoOption(5);
  // Data of one make's instrument taken into a sample of another make's.
  CSampleBase* general = ::GetDefaultSample(0);
  CSubsetFile* generalFile = general ? general->GetSubsetFile() : nullptr;
  const CStr current = generalFile ? generalFile->GetAttribute(FATTR_APP_NAME) : CStr();
  CFileManager* fm = CFileManager::Get();
  const CStr other = fm ? fm->GetCachedAttribute(source, FATTR_APP_NAME) : CStr();
  const bool currentOther = current == CStr(u"Hilp") || current == CStr(u"Rozb");
  const bool sourceOther = other == CStr(u"Drux") || other == CStr(u"Vorb");
  if (currentOther && sourceOther) LogMessageBox(FormatStringId(IDS_MODEL_MISMATCH, {current}), nullptr, 2);
  if (info_) {
    info_->SetDataKind(kind);
    info_->SetExtraWord(extra);
  }
  GetNamingControl().Load(source, HRX_READER);
  // The gas, Po and bath taken are this sample's from now on, as they are
  // once it is saved and opened again: a source without a gas record of its
  // own gives the default gas, and the collected data (entered points to
  // come) are reduced with what was taken, not with what the new sample had.
  SettleAdsorptive();
  GiveCollectedDataAnalysisContext();
  return ok;
}

void CGasAdsSample::PrepareNewSampleName(NewSampleIDControl& control, CFileSpec& nextPath, const CFileSpec& source) {
  nextPath.Clear();
  CFileSpec reference;
  uint32_t number = 0;
  CSampleBase* general = ::GetDefaultSample(GASADS_SUBSET_SAMPLE);
  if (IsMethodPath(source)) {
    auto* method = dynamic_cast<CGasAdsMethod*>(FindOpenDocument(source));
    std::unique_ptr<CCoordSubset> temporary;
    if (!method) {
      temporary.reset(CreateGasAdsMethod(source, HRX_EDIT));
      method = dynamic_cast<CGasAdsMethod*>(temporary.get());
    }
    if (method && method->IsValid()) {
      control.CopySettings(method->GetNamingControl());
      nextPath.SetFolder(control.GetTargetDirectory());
      const NewSampleIDControl& own = method->GetNamingControl();
      if (!own.GetFileNameTemplate().IsEmpty() && own.HasOwnSequence()) {
        const bool unnamed = nextPath.GetFileName().IsEmpty();
        nextPath.SetFileName(u"*.SMP");
        number = NextSampleFileName(nextPath, method, method);
        reference = source;
        if (unnamed) {
          method->GetNamingControl().AdvanceSequence();
          method->SaveAs(CFileSpec());
        }
      } else if (general) {
        // The name comes from the default sample's sequence, and so does the
        // sample id: a method without a sequence of its own has no id
        // template that goes with the default sample's numbers.
        control.SetSampleIdTemplate(general->GetNamingControl().GetSequencePattern());
        nextPath.SetFileName(u"*.SMP");
        number = NextSampleFileName(nextPath, general, general);
        reference = general->GetFileSpec();
      }
    }
  } else if (general && source == general->GetFileSpec()) {
    nextPath.SetFolder(GetSampleDirectory());
    nextPath.SetFileName(u"*.SMP");
    number = NextSampleFileNameForType(nextPath, GASADS_SUBSET_SAMPLE);
    control.CopySettings(general->GetNamingControl());
    reference = source;
  }
  if (!reference.IsEmpty()) control.ReserveName(reference, number);
}

namespace {

CReportItem* PageForExport(CReportModel* model, CReportItem* anchor, const CFileSpec& file) {
  CReportItem* page = nullptr;
  if (auto* item = dynamic_cast<CReportDataItemBase*>(anchor)) page = item->GetPage();
  if (!page && dynamic_cast<CReportPageData*>(anchor)) page = anchor;
  if (!page && model)
    page = model->GetPageCount() ? (model->GetPagesEnd() - 1)->get() : model->AddPage(file.GetFileName()).get();
  return page;
}

}  // namespace

CReportItem* CGasAdsSample::AddReportTable(CReportModel* model, CReportItem* anchor) {
  SExportFlags flags;
  flags.log = flags.settings = flags.data = true;
  CReportItem* page = PageForExport(model, anchor, GetFileSpec());
  return AddReportTables(model, page, page == anchor ? nullptr : anchor, flags);
}

CReportItem* CGasAdsSample::AddExportReportTable(CReportModel* model, CReportItem* anchor,
                                                 const CExportOptions& options) {
  SExportFlags flags;
  flags.headings = options.GetFlag(0);
  flags.log = options.GetFlag(1);
  flags.settings = options.GetFlag(2);
  flags.data = options.GetFlag(3) || options.GetFlag(4);
  flags.dataSelection = static_cast<uint16_t>(
      (options.GetFlag(3) ? CGasAdsCollectedData::kReportSummary | CGasAdsCollectedData::kReportConditions : 0) |
      (options.GetFlag(4) ? 0 : CGasAdsCollectedData::kReportNoPoints));
  flags.pressureTable = options.GetFlag(5);
  flags.shortConditionsWhenEntered = true;
  CReportItem* page = PageForExport(model, anchor, GetFileSpec());
  return AddReportTables(model, page, page == anchor ? nullptr : anchor, flags);
}

void CGasAdsSample::AddDefaultReportTable(CReportItem* item) {
  // The data tables as an export with both data flags gives them: the
  // summary with the Po, temperature and free-space rows, and the points.
  SExportFlags flags;
  flags.data = true;
  flags.dataSelection = CGasAdsCollectedData::kReportSummary | CGasAdsCollectedData::kReportConditions;
  CReportItem* page = item;
  if (auto* i = dynamic_cast<CReportDataItemBase*>(item); i && i->GetPage()) page = i->GetPage();
  AddReportTables(nullptr, page, dynamic_cast<CReportDataItemBase*>(item), flags);
}

CReportItem* CGasAdsSample::AddReportTables(CReportModel* model, CReportItem* page, CReportItem* anchor,
                                            SExportFlags flags) {
  CReportItem* last = anchor;
  auto heading = [&](unsigned id) {
    if (flags.headings) last = AddReportHeader(id, page, last);
  };
  auto* reportPage = dynamic_cast<CReportPageData*>(page);
  const bool entered = info_ && info_->GetDataKind() != 0;
  if (flags.settings) {
    if (info_) {
      heading(IDS_HEAD_INFO);
      last = info_->AddReportTable(page, flags.headings, last);
    }
    if (tube_ && (flags.everyTube || GetSubsetOptions().IsOn(kOptionTube))) {
      heading(IDS_HEAD_TUBE);
      last = tube_->AddReportTable(model, last ? last : page);
    }
    if (degas_) {
      heading(IDS_HEAD_DEGAS);
      last = degas_->AddReportTable(model, last ? last : page);
    }
    if (auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(analysis_.get())) {
      heading(IDS_HEAD_ANALYSIS);
      const bool measured = !(flags.shortConditionsWhenEntered && entered);
      last = conditions->AddReportTable(model, last ? last : page, flags.pressureTable, measured, true);
    } else if (analysis_) {
      heading(IDS_HEAD_ANALYSIS);
      last = analysis_->AddReportTable(model, last ? last : page);
    }
    if (adsorptive_) {
      heading(IDS_HEAD_ADSORPTIVE);
      last = adsorptive_->AddReportTable(model, last ? last : page);
    }
    if (auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get());
        options && reportPage && flags.reportOptions) {
      heading(IDS_HEAD_REPORT_OPTIONS);
      last = options->AddReportTable(*reportPage, true, dynamic_cast<CReportDataItemBase*>(last));
    }
  }
  const SampleStatus st = GetStatus();
  if (flags.data && (st == 1 || st == SAMPLE_STATUS_UNFINISHED || st == SAMPLE_STATUS_ENTERED)) {
    if (auto* data = dynamic_cast<CGasAdsCollectedData*>(collected_.get()); data && reportPage) {
      heading(entered ? IDS_HEAD_ENTERED_DATA : IDS_HEAD_COLLECTED_DATA);
      last = data->AddReportTable(reportPage, dynamic_cast<CReportDataItemBase*>(last), flags.dataSelection,
                                  flags.headings);
    }
  }
  if (flags.log)
    if (std::shared_ptr<CSampleLog> log = GetSampleLog()) {
      heading(GetSampleLogTitleId());
      last = log->AddReportTable(last ? last : page);  // alone on the page when nothing came before
    }
  return last;
}

CReportItem* CGasAdsSample::AddOptionsReportBody(CReportItem* page, CCoordSubset* reportOptions, CReportItem* anchor) {
  SExportFlags flags;
  flags.settings = true;
  flags.reportOptions = false;
  flags.everyTube = true;
  CReportItem* last = AddReportTables(nullptr, page, anchor, flags);
  auto* options = dynamic_cast<CReportOptionsSubset*>(reportOptions);
  if (!options || !GetSubsetOptions().IsOn(CGasAdsReportOpt::kTranspirationOption) ||
      options->GetTranspirationCorrection() == 0)
    return last;
  last = AddReportHeader(IDS_HEAD_REPORT_OPTIONS, page, last);
  // The table is named for exports but its title is not printed.
  auto table =
      GetDocumentShell().CreateOptionsTable(true, last ? last : page, CStr(IDS_TRANSPIRATION_TITLE), 75, 775);
  if (!table) return last;
  table->HideTitle();
  const CStr value =
      FormatTextWith(CStr(u"%.2f %s"), options->GetTubeDiameter(), CStr(IDS_MILLIMETRES).ToWide());
  table->AddIdRow(IDS_TUBE_DIAMETER_ROW, value);
  return table->GetItem();
}

bool CGasAdsSample::SelectReports() {
  auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get());
  return !options || options->RunReportSelectDialog();
}

namespace {

// The report types of the list as the interactive views count them: a type
// without an installed interactive editor offers none (it could not open).
std::vector<CReport*> InteractiveReports(CCoordSubset* reportOptions) {
  std::vector<CReport*> out;
  auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions);
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  if (!list) return out;
  for (uint16_t i = 0; i < list->GetCount(); ++i) {
    auto* type = dynamic_cast<CReportType*>(list->GetAt(i));
    const SReportEditors* editors = type ? CReportType::FindEditors(type->GetReportListId()) : nullptr;
    out.push_back(editors && editors->interactive ? type : nullptr);
  }
  return out;
}

constexpr ReportID kIsothermReport = 102;

}  // namespace

int CGasAdsSample::GetInteractiveEditorCount() {
  int n = 0;
  for (CReport* r : InteractiveReports(reportOptions_.get()))
    if (r) n += r->GetInteractiveViewCount();
  return n;
}

CStr CGasAdsSample::GetInteractiveEditorName(int n) {
  if (n < 0) return CStr();
  const std::vector<CReport*> reports = InteractiveReports(reportOptions_.get());
  uint16_t own = 0;
  const int at = FindInteractiveView(reports, static_cast<uint16_t>(std::min(n, 0xFFFF)), own);
  return at < 0 ? CStr() : reports[static_cast<size_t>(at)]->GetInteractiveViewName(own);
}

bool CGasAdsSample::OpenInteractiveEditor(plat::Window* parent, int n) {
  auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get());
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  auto* isotherm = list ? dynamic_cast<CReportType*>(list->FindById(kIsothermReport)) : nullptr;
  if (!isotherm || n < 0 || !InteractiveData()) return false;
  const std::vector<CReport*> reports = InteractiveReports(reportOptions_.get());
  uint16_t own = 0;
  const int at = FindInteractiveView(reports, static_cast<uint16_t>(std::min(n, 0xFFFF)), own);
  if (at < 0) return false;
  auto* type = static_cast<CReportType*>(reports[static_cast<size_t>(at)]);
  // The data sets without output: the editor computes what it shows.
  return type->OpenInteractiveEditor(parent, isotherm, InteractiveData()(*this), own);
}

void CGasAdsSample::AddScriptParameters(CScriptParameters* parameters) {
  if (parameters) FillPythonParameters(*parameters);
}

void CGasAdsSample::FillPythonParameters(CScriptParameters& p) {
  const CCollectedView data(collected_.get());
  p.SetText("sample description", info_ ? std::string(info_->GetDescription().GetAnsi()) : std::string());
  p.SetFloat("sample mass", info_ ? info_->GetSampleMass().GetValue() : 0.0);
  p.SetText("analysis gas", adsorptive_ ? std::string(adsorptive_->GetMnemonic().GetAnsi()) : std::string());
  p.SetFloat("average temperature", data.AnalysisTemperature());
  p.SetText("model id", collected_ ? std::string(collected_->GetDriverName().GetAnsi()) : std::string());
  p.SetText("serial number", std::string(data.SerialNumber().GetAnsi()));
  p.SetUnsigned("port number", collected_ ? collected_->GetFlagWord() : 0);
  std::vector<double> rel, abs, amount;
  if (data.Columns(rel, abs, amount) || ReducedAdsorption(*this, rel, abs, amount)) {
    p.SetList("relative pressure", std::move(rel));
    p.SetList("absolute pressure", std::move(abs));
    p.SetList("quantity adsorbed", std::move(amount));
  }
}

void CGasAdsSample::RegisterMeta() {
  using namespace NMeta;
  using Getter = const CCoordSubset* (*)(const CGasAdsSample&);
  // Each record is described by the description of its own class; a record
  // without one (a stand-in) or missing gives the placeholder.
  auto member = [](unsigned short label, Getter get) {
    SMemberDesc d;
    d.label = SMemberLabel(label).func;
    d.offset = 0;
    d.accessor = [get](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
      const auto* sample = static_cast<const CGasAdsSample*>(ref.address);
      const CCoordSubset* record = sample ? get(*sample) : nullptr;
      const auto& registry = GetRegistry();
      if (!record || !registry.count(std::type_index(typeid(*record)))) {
        detail::AddAbsent(SMemberRef{nullptr, ref.label, nullptr}, target);
        return target;
      }
      SMeta one(CStr(), CStr(), ref.label);
      FindMetaData(typeid(*record)).accessor(SMemberRef{dynamic_cast<const void*>(record), ref.label, nullptr}, one);
      for (auto& m : one.members) target.AddMember(std::move(m));
      return target;
    };
    return d;
  };
  NMeta::Register<CGasAdsSample>({
      member(IDS_META_INFO, [](const CGasAdsSample& s) -> const CCoordSubset* { return s.info_.get(); }),
      member(IDS_META_TUBE, [](const CGasAdsSample& s) -> const CCoordSubset* { return s.tube_.get(); }),
      member(IDS_META_DEGAS, [](const CGasAdsSample& s) -> const CCoordSubset* { return s.degas_.get(); }),
      member(IDS_META_ANALYSIS, [](const CGasAdsSample& s) -> const CCoordSubset* { return s.analysis_.get(); }),
      member(IDS_META_REPORT_OPTIONS,
             [](const CGasAdsSample& s) -> const CCoordSubset* { return s.reportOptions_.get(); }),
      member(IDS_META_COLLECTED, [](const CGasAdsSample& s) -> const CCoordSubset* { return s.collected_.get(); }),
  }, SMemberLabel(IDS_META_ROOT));
}

namespace {
[[maybe_unused]] const bool g_gasAdsSampleMeta = (CGasAdsSample::RegisterMeta(), true);
}  // namespace

bool HoldsOnlyCommonCollectedHeader(CSubsetFile* file) {
  if (!FileHasSubset(file, GASADS_SUBSET_COLLECTED)) return false;
  CRawSubset raw(GASADS_SUBSET_COLLECTED);
  if (!file->ReadSubsetFromFile(raw)) return false;
  class CHeader : public CollectedDataBase {
   public:
    EFMDataID GetTypeId() const override { return GASADS_SUBSET_COLLECTED; }
    int WriteOwnPart(CSubsetFile*) override { return 1; }
  } header;
  std::istringstream is(raw.Bytes());
  return header.CollectedDataBase::Load(is) && is.peek() == std::char_traits<char>::eof();
}

void InstallGasAdsRecords() {
  InstallGasAdsExclusionHooks();
  UseGasAdsCollectedDataRecord();
  UseDegasCondRecord();
  UseGasAdsAnalysisCondRecord();
  SGasAdsRecordFactories& f = GasAdsRecordFactories();
  auto family = f.collected;
  // Files that the program's plain sample wrote under data id 300 hold only
  // the common header of collected data; the family's record cannot read
  // them, so they keep that header as stored.
  f.collected = [family](CCoordSubset* sample) -> std::unique_ptr<CollectedDataBase> {
    if (!family || HoldsOnlyCommonCollectedHeader(sample ? sample->GetSubsetFile() : nullptr))
      return std::make_unique<CGasAdsCollectedDataHolder>(sample);
    return family(sample);
  };
}

CCoordSubset* CreateGasAdsSample(const CFileSpec& path, EHrxState state) {
  auto* s = new CGasAdsSample(path, state, true);
  s->FinishCreate(true);
  return s;
}

CCoordSubset* CreateGasAdsMethod(const CFileSpec& path, EHrxState state) {
  auto* m = new CGasAdsMethod(path, state);
  m->FinishCreate(false);
  return m;
}

CSampleBase* CreateGasAdsDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState state) {
  SelectSubsetOptions(modelName);
  auto* d = new CGasAdsDefaultSample(path, state);
  d->FinishCreate(true);
  return d;
}

void RegisterGasAdsSampleTypes(const GasAdsAdsorptiveCreator& adsorptiveCreator) {
  RegisterSampleType(GASADS_SUBSET_SAMPLE, &CreateGasAdsSample, SAMPLE_KIND_SAMPLE);
  // The records' own creators are asked when a file is opened, so that a
  // record class installed later (the report options with their list) is used.
  using Slot = std::function<CCoordSubset*(const CFileSpec&, EHrxState)> SGasAdsRecordFactories::*;
  auto lazy = [](Slot slot) {
    return [slot](const CFileSpec& path, EHrxState state) -> CCoordSubset* {
      const auto& creator = GasAdsRecordFactories().*slot;
      return creator ? creator(path, state) : nullptr;
    };
  };
  RegisterSampleType(GASADS_SUBSET_TUBE, lazy(&SGasAdsRecordFactories::tubeCreator), SAMPLE_KIND_OTHER);
  RegisterSampleType(GASADS_SUBSET_DEGAS, lazy(&SGasAdsRecordFactories::degasCreator), SAMPLE_KIND_OTHER);
  RegisterSampleType(GASADS_SUBSET_ADSORPTIVE,
                     adsorptiveCreator ? SampleFactory(adsorptiveCreator) : SampleFactory(&CreateAdsorptiveFileSubset),
                     SAMPLE_KIND_OTHER);
  RegisterSampleType(GASADS_SUBSET_ANALYSIS, lazy(&SGasAdsRecordFactories::analysisCreator), SAMPLE_KIND_CONDITIONS);
  RegisterSampleType(GASADS_SUBSET_REPORT_OPTIONS, lazy(&SGasAdsRecordFactories::reportOptionsCreator),
                     SAMPLE_KIND_OTHER);
  RegisterSampleType(GASADS_SUBSET_METHOD, &CreateGasAdsMethod, SAMPLE_KIND_METHOD);
}

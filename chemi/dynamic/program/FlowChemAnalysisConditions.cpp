#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"

#include "documents/HrxHub.h"

#include <set>
#include <sstream>

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

bool FileHoldsRecord(const CSubsetFile* file, EFMDataID id) {
  if (!file) return false;
  std::set<uint16_t> ids;
  file->GetSubsetIds(ids);
  return ids.count(id) != 0;
}

// The metal table of the sample information of the record's sample; null
// for a stand-alone conditions file.
std::shared_ptr<MetalTable> SampleMetalsOf(CCoordSubset* parent) {
  auto* sample = dynamic_cast<CFlowChemSample*>(parent);
  auto* info = sample ? dynamic_cast<NFlowChem::CSampleInfo*>(sample->GetSampleInfo()) : nullptr;
  return info ? info->GetMetalTable() : nullptr;
}

CStr DisplayNameOf(const CSubsetFile* file) {
  if (!file) return CStr();
  CStr name = file->GetAttribute(FATTR_APP_NAME);
  return name.IsEmpty() ? file->GetAttribute(FATTR_SECOND_NAME) : name;
}

}  // namespace

namespace NFlowChem {

// A record written while the instrument attaches to its file (hub state 4)
// tells the other holders of the file that the data on disk changed.
void NotifyCollectedDataWritten(CCoordSubset& record) {
  if (record.GetHubState() != HRX_DEGAS_ATTACH || record.GetOwnKey().IsNull()) return;
  if (CHrxHub* hub = CHrxHub::Get()) hub->CDWriteAllNotify(&record, record.GetOwnKey(), HRX_NONE);
}

CAnalysisConditions::CAnalysisConditions(const CFileSpec& path, EHrxState mode)
    : CChemLibAnalysisConditions(path, mode), baseline_(std::make_unique<CBaselineOptionsSubset>(this)) {}

CAnalysisConditions::CAnalysisConditions(CCoordSubset* sample)
    : CChemLibAnalysisConditions(sample), baseline_(std::make_unique<CBaselineOptionsSubset>(this)) {}

CAnalysisConditions::~CAnalysisConditions() = default;

bool CAnalysisConditions::IsFirstGenerationName(const CStr& name) { return name == u"Zorp" || name == u"Jevk"; }

bool CAnalysisConditions::Prepare(std::shared_ptr<MetalTable> metals) {
  metals_ = std::move(metals);
  std::shared_ptr<CChemLibTaskList> prototypes = CreatePrototypeList(this, metals_);
  InstallPrototypes(prototypes);
  const int code = GetModelCode(*this);
  CSubsetFile* file = GetSubsetFile();
  // A file of the first generation that was never saved as current: its
  // program is the older record's. Once saved, the file holds 903 and that
  // is read instead, so a converted program is not converted again.
  if ((code == 0 || code == 2) && IsFirstGenerationName(DisplayNameOf(file)) &&
      !FileHoldsRecord(file, kTypeId))
    return ConvertFrom(file, prototypes);
  return false;
}

bool CAnalysisConditions::ConvertFrom(CSubsetFile* file, std::shared_ptr<CChemLibTaskList> prototypes) {
  if (!file) return false;
  CNexilAnalysisConditions older(this);
  older.InstallPrototypes(std::move(prototypes));
  older.Reset();
  const bool ok = older.ReadFromFile(file) != 0;
  if (!ok) {
    stepError_ = older.GetStepReadError();
    damaged_ = file->HasStream() && FileHoldsRecord(file, CNexilAnalysisConditions::kTypeId);
    Reset();
    return true;
  }
  older.CopyProgramTo(*this);
  baseline_->Reset();
  converted_ = true;
  return true;
}

std::unique_ptr<CAnalysisConditions> CAnalysisConditions::Create(const CFileSpec& path, EHrxState mode,
                                                                  const CStr& modelName) {
  auto record = std::make_unique<CAnalysisConditions>(path, mode);
  CSubsetFile* file = record->GetSubsetFile();
  if (!file) return record;
  if (!modelName.IsEmpty()) {
    // A new document of the named instrument model: the model decides the
    // step family before anything is read.
    CFileManager* fm = CFileManager::Get();
    file->SetAttribute(FATTR_APP_NAME, fm ? fm->GetAppName(kTypeId) : CStr());
    file->SetAttribute(FATTR_SECOND_NAME, modelName);
    // The file was attached before it named its model: take that model's
    // options now, as the file will give them when it is opened again
    // (the flow layout, the pressure-change variant, the calibration forms).
    record->UseRegisteredOptions(modelName);
    record->baseline_->UseModelDefaults();
  }
  if (record->Prepare(nullptr)) {
    record->RegisterKey();
  } else {
    record->Register();
  }
  return record;
}

std::unique_ptr<CAnalysisConditions> CAnalysisConditions::CreateForSample(CCoordSubset* sample,
                                                                          std::shared_ptr<MetalTable> metals) {
  auto record = std::make_unique<CAnalysisConditions>(sample);
  record->SetValid(true);
  record->metals_ = std::move(metals);
  record->InstallPrototypes(CreatePrototypeList(record.get(), record->metals_));
  record->Reset();
  return record;
}

void CAnalysisConditions::Reset() {
  CChemLibAnalysisConditions::Reset();
  if (baseline_) baseline_->Reset();
}

uint16_t CAnalysisConditions::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (converted_ && file == GetSubsetFile()) return 1;
  // A sample's older file: its conditions are the first generation's record.
  CSubsetFile* own = GetSubsetFile();
  if (GetParent() && IsFirstGenerationName(file->GetAttribute(FATTR_APP_NAME)) && !FileHoldsRecord(file, kTypeId)) {
    auto* sample = dynamic_cast<CFlowChemSample*>(GetParent());
    if (sample) {
      auto* info = dynamic_cast<CSampleInfo*>(sample->GetSampleInfo());
      std::shared_ptr<MetalTable> metals = info ? info->GetMetalTable() : metals_;
      CNexilAnalysisConditions older(this);
      older.InstallPrototypes(CreatePrototypeList(this, metals));
      older.Reset();
      if (!older.ReadFromFile(file)) {
        stepError_ = older.GetStepReadError();
        if (!stepError_.IsEmpty()) LogError(stepError_);
        return 0;
      }
      older.CopyProgramTo(*this);
      baseline_->Reset();
      return 1;
    }
  }
  if (!FileHoldsRecord(file, kTypeId)) {
    // A record never stored (a new document): the defaults.
    Reset();
    damaged_ = false;
    return 1;
  }
  bool ok = file->ReadSubset(*this, true);
  if (ok) {
    ok = !FileHoldsRecord(file, CBaselineOptionsSubset::kTypeId) || file->ReadSubset(*baseline_, false);
    // A sample's experiments follow the metals its information holds now.
    if (const std::shared_ptr<MetalTable> metals = SampleMetals(); metals && list_)
      MergeMetalTableIntoSteps(*metals, *list_);
  } else if (!stepError_.IsEmpty()) {
    LogError(stepError_);
  }
  if (file == own || !own) damaged_ = !ok;
  return ok ? 1 : 0;
}

int CAnalysisConditions::WriteToFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  // A program that could not be read whole is never written over its file:
  // the steps that were not read would be lost.
  if (damaged_ && file == GetSubsetFile() && !GetParent()) {
    CStr text(static_cast<unsigned>(IDS_SAVE_REFUSED));
    text.Replace(CStr(u"%s"), file->GetPath().GetFullPath());
    LogMessageBox(text, nullptr, 2);
    return 0;
  }
  if (!file->WriteSubset(*this) || !file->WriteSubset(*baseline_)) return 0;
  NotifyCollectedDataWritten(*this);
  if (!GetParent()) WriteRootAttributes(*file, CStr(u"AnlCond"));
  converted_ = false;
  return 1;
}

void CAnalysisConditions::ReportError() {
  if (!stepError_.IsEmpty()) LogError(stepError_);
  CChemLibAnalysisConditions::ReportError();
}

std::unique_ptr<CChemLibAnalysisConditions> CAnalysisConditions::OpenConditionsFile(const CFileSpec& path,
                                                                                   EHrxState mode) {
  auto record = std::make_unique<CAnalysisConditions>(path, mode);
  if (!record->GetSubsetFile()) return record;
  if (record->Prepare(metals_)) record->RegisterKey();
  else record->Register();
  return record;
}

int CAnalysisConditions::LoadProgramFrom(const CFileSpec& path, int32_t* error) {
  if (!IsValid() || path.IsEmpty()) return 0;
  CStr theirs;
  int theirCode = -1;
  {
    std::unique_ptr<CChemLibAnalysisConditions> probe = OpenConditionsFile(path, HRX_READER);
    if (!probe || !probe->IsValid() || !probe->GetTaskList() || !probe->GetStepReadError().IsEmpty()) {
      if (error) *error = probe ? probe->GetFileError() : 0;
      return 0;
    }
    theirs = GetModelName(*probe);
    theirCode = GetModelCodeForName(theirs);
  }
  CSubsetFile* own = GetSubsetFile();
  const CStr before = GetModelName(*this);
  const bool switchFamily = own && theirCode >= 0 && theirCode <= 5 && theirCode != GetModelCodeForName(before);
  const CStr storedBefore = own ? own->GetAttribute(ModelNameAttribute()) : CStr();
  auto useModel = [&](const CStr& name, const CStr& stored) {
    own->SetAttribute(ModelNameAttribute(), stored);
    // The document options (flow layout, pressure-change variant, sample
    // tubes) are those of the instrument model.
    if (!name.IsEmpty()) GetRootRecord()->UseRegisteredOptions(name);
    baseline_->UseModelDefaults();
    InstallPrototypes(CreatePrototypeList(this, metals_));
  };
  if (switchFamily) useModel(theirs, theirs);
  const int read = Load(path, HRX_READER);
  if (!read) {
    if (error) *error = GetFileError();
    if (switchFamily) {
      useModel(before, storedBefore);
      Reset();
    }
  } else {
    loadedFrom_ = path.GetStem();
    // A file that kept the placeholder description is known by its name:
    // the overview's combo shows the description, and after a save or a
    // reopening nothing else says which file the program came from.
    if (GetDescription().IsEmpty() || GetDescription() == CStr(IDS_NEW_DESCRIPTION)) SetDescription(loadedFrom_);
  }
  return read;
}

bool CAnalysisConditions::TakeImportedRecord(std::unique_ptr<CChemLibAnalysisConditions> record) {
  auto* other = dynamic_cast<CAnalysisConditions*>(record.get());
  if (!other) return false;
  const CBaselineOptions& theirs = other->GetBaselineSubset().GetOptions();
  CBaselineOptions& mine = baseline_->GetOptions();
  if (!BaselineOptionsDiffer(mine, theirs)) return false;
  if (!LogYesNoId(IDS_TAKE_BASELINE, nullptr, 2).IsYes()) return false;
  mine = theirs;
  return true;
}

std::shared_ptr<MetalTable> CAnalysisConditions::SampleMetals() const {
  return SampleMetalsOf(GetParent());
}

CStr CAnalysisConditions::GetModelText(uint16_t model) {
  switch (model) {
    case 0: return CStr(22856u);
    case 1: return CStr(22857u);
    case 2: return CStr(22858u);
    default: return CStr();
  }
}

CReportDataItemBase* CAnalysisConditions::AddConditionsTables(CReportPageData* page, bool titles,
                                                              CReportDataItemBase* last) const {
  if (!page) return last;
  auto t = CReportOptionsTable::CreateWithLabels(titles, page, CFormattedText(CStr()), 75, 775);
  t->AddIdRow(IDS_DESCRIPTION_ROW, GetDescription());
  t->AddIdRow(IDS_MODEL_ROW, GetModelText(GetModel()));
  if (GetSampleTube() != 0)
    t->AddIdRow(IDS_TUBE_ROW, CStr(GetSampleTube() == 2 ? IDS_TUBE_FIRST : IDS_TUBE_SECOND));
  CReportDataItemBase* item = t->GetItem(last);
  item = baseline_->AddOptionsTable(page, titles, item);
  return AddStepTable(page, titles, item);
}

CReportItem* CAnalysisConditions::AddReportTable(CReportModel* model, CReportItem* anchor) {
  return AddReportTable(model, anchor, true);
}

CReportItem* CAnalysisConditions::AddReportTable(CReportModel* model, CReportItem* anchor, bool titles) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(GetDescription()).get();
  CReportDataItemBase* last = AddConditionsTables(page, titles, item);
  return last ? static_cast<CReportItem*>(last) : anchor;
}

namespace {
CAnalysisConditions::ParamsSubEditorMaker g_paramsMaker = nullptr;
}  // namespace

void CAnalysisConditions::SetParamsSubEditorMaker(ParamsSubEditorMaker maker) { g_paramsMaker = maker; }

CSubEditor* CAnalysisConditions::CreateParamsSubEditor(CQdEditorBase& form) {
  return g_paramsMaker ? g_paramsMaker(form, *this) : nullptr;
}

}  // namespace NFlowChem

// ---------------------------------------------------------------- 701

void CNexilAnalysisConditions::Reset() {
  CChemLibAnalysisConditions::Reset();
  reserved = 0;
  tube = 1;
  storedSteps = 0;
}

bool CNexilAnalysisConditions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  stepError_ = CStr();
  description_->ReadAnsi(is, v == 1 ? 1000 : 51);
  is.read(reinterpret_cast<char*>(&reserved), 2);
  if (!is.good()) return false;
  tube = 1;
  storedSteps = 0;
  if (v <= 2) {
    if (!list_ || !list_->Load(is)) {
      stepError_ = list_ ? list_->GetReadError() : CStr();
      is.setstate(std::ios::failbit);
      return false;
    }
  } else {
    uint8_t marker = 0;
    is.read(reinterpret_cast<char*>(&marker), 1);
    if (marker == 0x80) is.read(reinterpret_cast<char*>(&storedSteps), 2);
    if (v >= 4) is.read(reinterpret_cast<char*>(&tube), 2);
    if (list_) list_->Clear();
  }
  sampleTube_ = 0;
  model_ = CChemLibTaskBase::kModelNone;
  return is.good();
}

bool CNexilAnalysisConditions::Write(std::ostream& os) {
  description_->Left(50).WriteAnsiFixed(os, 51);
  os.write(reinterpret_cast<const char*>(&reserved), 2);
  if (list_) {
    CNexilxxNewExpSubsetList(this, *list_).WriteCountHeader(os);
  } else {
    const char empty[3] = {static_cast<char>(0x80), 0, 0};
    os.write(empty, 3);
  }
  os.write(reinterpret_cast<const char*>(&tube), 2);
  return os.good();
}

int CNexilAnalysisConditions::WriteToFile(CSubsetFile* file) {
  if (!CChemLibAnalysisConditions::WriteToFile(file)) return 0;
  if (!GetParent()) WriteRootAttributes(*file, CStr(u"AnlCond"));
  if (list_ && CNexilxxNewExpSubsetList(this, *list_).WriteSubsets(file) < 0) return 0;
  NFlowChem::NotifyCollectedDataWritten(*this);
  return 1;
}

uint16_t CNexilAnalysisConditions::GetSampleTube() const {
  if (GetModelCode(*this) == 2) return tube == 0 ? 2 : 1;
  return 0;
}

uint16_t CNexilAnalysisConditions::ReadFromFile(CSubsetFile* file) {
  if (!file) return 0;
  if (!file->ReadSubset(*this, false)) return 0;
  if (GetStoredVersion() > 2 && list_) {
    // The steps of these versions stand in one record per experiment
    // (types 1201...); a record that cannot be read whole fails the read.
    CNexilxxNewExpSubsetList subsets(this, *list_);
    subsets.SetCount(storedSteps);
    if (const uint16_t bad = subsets.ReadSubsets(file)) {
      stepError_ = subsets.GetReadError();
      if (stepError_.IsEmpty()) stepError_ = FormatTextWith(CStr(IDS_STORED_STEPS), static_cast<int>(bad));
      return 0;
    }
  }
  return 1;
}

// ---------------------------------------------------------------- 1201...

CNewExpSubset::CNewExpSubset(CCoordSubset* conditions, CChemLibTaskList& steps, uint16_t index)
    : CCoordSubset(conditions), conditions_(conditions), steps_(steps), index_(index) {}

bool CNewExpSubset::IsMarker(const CChemLibTaskBase& step) {
  return step.StartsExperiment() || step.EndsProgram();
}

std::pair<int, int> CNewExpSubset::RangeOf(const CChemLibTaskList& steps, uint16_t index) {
  const int n = steps.GetCount();
  int seen = 0, first = n;
  for (int i = 0; i < n; ++i) {
    if (!IsMarker(*steps.GetItem(i))) continue;
    if (++seen == index) {
      first = i;
      break;
    }
  }
  if (first == n) return {n, n};
  int last = first + 1;
  while (last < n && !IsMarker(*steps.GetItem(last))) ++last;
  return {first, last};
}

bool CNewExpSubset::Read(std::istream& is) {
  readError_ = CStr();
  const CChemLibTaskList::Prototypes prototypes = steps_.GetPrototypes();
  if (!prototypes || prototypes->IsEmpty()) return false;
  uint16_t n = 0;
  is.read(reinterpret_cast<char*>(&n), 2);
  if (!is.good()) return false;
  // Records written before version 2 numbered the vapour calibration 18.
  const bool code18As19 = GetStoredVersion() == 1 && conditions_ &&
                          conditions_->GetSubsetOptions().IsOn(CChemLibTaskList::kOptionCode18As19);
  bool ok = true;
  for (uint16_t i = 0; i < n && ok; ++i) {
    uint16_t code = 0;
    is.read(reinterpret_cast<char*>(&code), 2);
    if (!is.good()) return false;
    if (code18As19 && code == 18) code = 19;
    CChemLibTaskBase* proto = prototypes->FindByTypeCode(code);
    if (!proto) {
      readError_ = FormatTextWith(CStr(IDS_UNKNOWN_STEP_CODE), static_cast<int>(code), static_cast<int>(i) + 1);
      return false;
    }
    std::shared_ptr<CChemLibTaskBase> step = proto->CreateNew(conditions_);
    ok = step && step->Load(is);
    if (ok) steps_.Append(std::move(step));
  }
  return ok;
}

bool CNewExpSubset::Write(std::ostream& os) {
  const auto [first, last] = RangeOf(steps_, index_);
  const uint16_t n = static_cast<uint16_t>(last - first);
  os.write(reinterpret_cast<const char*>(&n), 2);
  for (int i = first; i < last && os.good(); ++i) {
    CChemLibTaskBase* step = steps_.GetItem(i);
    const uint16_t code = step->GetTypeCode();
    os.write(reinterpret_cast<const char*>(&code), 2);
    if (!os.good() || !step->Save(os)) return false;
  }
  return os.good();
}

uint16_t CNewExpSubset::ReadFromFile(CSubsetFile* file) {
  if (!file) return 0;
  return file->ReadSubsetFromFile(*this) ? 1 : 0;
}

bool CNexilxxNewExpSubsetList::ReadCountHeader(std::istream& is) {
  if (is.peek() != 0x80) return is.good();
  is.get();
  uint16_t n = 0;
  is.read(reinterpret_cast<char*>(&n), 2);
  if (is.good()) count_ = n;
  return is.good();
}

bool CNexilxxNewExpSubsetList::WriteCountHeader(std::ostream& os) const {
  const uint8_t marker = 0x80;
  const uint16_t n = CountMarkers(steps_);
  os.write(reinterpret_cast<const char*>(&marker), 1);
  os.write(reinterpret_cast<const char*>(&n), 2);
  return os.good();
}

uint16_t CNexilxxNewExpSubsetList::CountMarkers(const CChemLibTaskList& steps) {
  uint16_t m = 0;
  for (int i = 0; i < steps.GetCount(); ++i)
    if (CNewExpSubset::IsMarker(*steps.GetItem(i))) ++m;
  return m;
}

uint16_t CNexilxxNewExpSubsetList::ReadSubsets(CSubsetFile* file) {
  steps_.Clear();
  readError_ = CStr();
  if (!file) return 0;
  for (uint16_t i = 1; i <= count_; ++i) {
    // Read raw first: a record the file lacks adds nothing, one it holds
    // must read whole.
    CRawSubset raw(static_cast<uint16_t>(CNewExpSubset::kFirstTypeId + i));
    if (!file->ReadSubsetFromFile(raw) || raw.Bytes().empty()) continue;
    CNewExpSubset subset(conditions_, steps_, i);
    std::istringstream is(raw.Bytes(), std::ios::binary);
    if (!subset.Load(is)) {
      readError_ = subset.GetReadError();
      steps_.Clear();
      return i;
    }
  }
  return 0;
}

int CNexilxxNewExpSubsetList::WriteSubsets(CSubsetFile* file) {
  if (!file) return -1;
  const uint16_t m = CountMarkers(steps_);
  for (uint16_t i = 1; i <= m; ++i) {
    CNewExpSubset subset(conditions_, steps_, i);
    if (!file->WriteSubset(subset)) return -1;
  }
  return m;
}

// ---------------------------------------------------------------- factories

CCoordSubset* NewFlowChemAnalysisConditions(const CFileSpec& path, EHrxState state) {
  return NFlowChem::CAnalysisConditions::Create(path, state).release();
}

void UseFlowChemAnalysisConditions() {
  SFlowChemRecordFactories& f = FlowChemRecordFactories();
  f.analysis = [](CCoordSubset* sample) -> std::unique_ptr<CCoordSubset> {
    std::shared_ptr<MetalTable> metals;
    if (auto* s = dynamic_cast<CFlowChemSample*>(sample))
      if (auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo())) metals = info->GetMetalTable();
    return NFlowChem::CAnalysisConditions::CreateForSample(sample, std::move(metals));
  };
  RegisterSampleType(NFlowChem::CAnalysisConditions::kTypeId, &NewFlowChemAnalysisConditions,
                     SAMPLE_KIND_CONDITIONS);
  // A conditions file of the first generation holds only the older record;
  // it opens as the current record, converted on the way in.
  RegisterSampleType(CNexilAnalysisConditions::kTypeId, &NewFlowChemAnalysisConditions, SAMPLE_KIND_CONDITIONS,
                     NFlowChem::CAnalysisConditions::kTypeId);
}

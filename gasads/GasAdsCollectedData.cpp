#include "gasads/GasAdsCollectedData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/CompressibilityData.h"
#include "adsorptive/NISTRefProp.h"
#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/GasAdsSample.h"
#include "gasads/PoAndTDC.h"
#include "models/FreeSpace.h"
#include "models/GasCompressibilityTable.h"
#include "models/PoAndT.h"
#include "reports/framework/ReportTables.h"
#include "services/DataImport.h"
#include "services/IniSettings.h"

namespace {

constexpr double kLegacyFSFactor = 0.003;
constexpr int kLegacyDriverBytes = 62;
constexpr int kLegacyOriginBytes = 24;
// A signal matrix has one row per collected point, and a pressure table holds
// at most 65535 rows. Rows without columns carry no bytes, so the bytes left
// cannot bound them: without this a short record could ask for hundreds of
// millions of empty rows.
constexpr uint32_t kMaxSignalRowsWithoutValues = 0xFFFF;

// Bytes from the stream's position to its end; nullopt when it cannot tell.
std::optional<uint64_t> BytesLeft(std::istream& is) {
  if (!is.good()) return 0;
  const std::istream::pos_type here = is.tellg();
  if (here == std::istream::pos_type(-1)) return std::nullopt;
  is.seekg(0, std::ios::end);
  const std::istream::pos_type end = is.tellg();
  is.seekg(here);
  if (end == std::istream::pos_type(-1) || end < here) return std::nullopt;
  return static_cast<uint64_t>(end - here);
}

// The list 300 the rows' exclusion bits refer to; an empty one before the
// registration (tests, tools).
const CReportListBase* CollectedReportList() {
  static const CReportListBase empty;
  const CReportListBase* list = GetGasAdsReportList();
  return list ? list : &empty;
}

struct SProfileValues {
  bool loaded = false;
  bool disabled = false;
  bool overrides = false;
  double fsFactor = kLegacyFSFactor;
  double nonideality = 0;
};
SProfileValues& Profile() {
  static SProfileValues p;
  return p;
}
CFileSpec& ProfileFile() {
  static CFileSpec f;
  return f;
}
// A number of the profile: the classic notation, the default for a missing
// or empty value, 0 for text that does not start with a number.
double ProfileNumber(const CStr& section, const CStr& key, double def) {
  const CStr text = GetDocumentShell().ReadProfileString(section, key, CStr());
  if (text.IsBlank()) return def;
  double v = 0;
  return NDataImport::ParseNumber(text.ToUtf8(), v) ? v : 0.0;
}

const SProfileValues& LoadedProfile() {
  SProfileValues& p = Profile();
  if (p.loaded) return p;
  p.loaded = true;
  const CStr testing(u"Testing"), priv(u"Private");
  if (ProfileFile().IsEmpty()) {
    // The program's profile file, through the document shell.
    p.disabled = ProfileNumber(testing, CStr(u"DisableFSFactor"), 0) != 0;
    p.overrides = ProfileNumber(testing, CStr(u"OverrideFSFactor"), 0) != 0;
    p.fsFactor = ProfileNumber(priv, CStr(u"FSFactor"), kLegacyFSFactor);
    p.nonideality = ProfileNumber(priv, CStr(u"NonidealityCorrection"), 0);
    return p;
  }
  CIniSettings ini(ProfileFile());
  int disabled = 0, overrides = 0;
  ini.ReadInt(testing, CStr(u"DisableFSFactor"), disabled, 0);
  ini.ReadInt(testing, CStr(u"OverrideFSFactor"), overrides, 0);
  p.disabled = disabled != 0;
  p.overrides = overrides != 0;
  ini.ReadDouble(priv, CStr(u"FSFactor"), p.fsFactor, kLegacyFSFactor);
  ini.ReadDouble(priv, CStr(u"NonidealityCorrection"), p.nonideality, 0);
  return p;
}

}  // namespace

CStr PoOptionLabel(uint16_t option) {
  if (option == 0) return CStr(CGasAdsCollectedData::IDS_ENTERED);
  if (option <= 8) return CStr(8750u + option - 1);
  return CStr(CGasAdsCollectedData::IDS_UNKNOWN);
}

CStr TemperatureOptionLabel(uint16_t option) {
  if (option == 0) return CStr(CGasAdsCollectedData::IDS_ENTERED);
  if (option == 1) return CStr(CGasAdsCollectedData::IDS_CALCULATED);
  return CStr(CGasAdsCollectedData::IDS_UNKNOWN);
}

// ---------------------------------------------------------------------------
// Construction and members

CGasAdsCollectedData::CGasAdsCollectedData(const CFileSpec& path, EHrxState mode) : CollectedDataBase(path, mode) {
  Construct();
  RegisterKey();
}

CGasAdsCollectedData::CGasAdsCollectedData(CCoordSubset* parent) : CollectedDataBase(parent) {
  Construct();
  if (parent) {
    RegisterKey();
    if (!ReadFollows()) ReadFromFile(GetSubsetFile());
  }
}

CGasAdsCollectedData::CGasAdsCollectedData() { Construct(); }

CGasAdsCollectedData::~CGasAdsCollectedData() = default;

CGasAdsReportOpt* CGasAdsCollectedData::GetReportOptions() const {
  if (reportOptions_) return reportOptions_;
  // Inside a sample the options are the sample's, made after this record.
  if (auto* sample = dynamic_cast<CGasAdsSample*>(const_cast<CGasAdsCollectedData*>(this)->GetRootRecord()))
    return dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  return nullptr;
}

void CGasAdsCollectedData::Construct() {
  pressTable_ = std::make_unique<CGasCollPressTable>(CollectedReportList());
  psatAdsorptive_ = std::make_unique<CCollPsatAdsorptiveData>(this);
  poAndT_ = std::make_unique<CGasCollPoAndT>(this, psatAdsorptive_.get());
  freespace_ = std::make_unique<CGasCollFreespace>(this);
  compressibility_ = std::make_unique<CCompressibilityDataContainer>();
  scanData_ = std::make_unique<CScanData>(this);
  fsFactor_ = kConstructedFSFactor;
  nonidealityCorrection_ = 0;
  pressTable_->InitNew();
  poAndT_->Reset();
  freespace_->Reset();
}

void CGasAdsCollectedData::Reset() {
  CollectedDataBase::Reset();
  if (!pressTable_) return;  // the base's constructor: members come next
  pressTable_->Reset();
  poAndT_->Reset();
  freespace_->Reset();
  compressibility_->Reset();
  driverName_.Empty();
  flagWord_ = 1;
  fsFactor_ = GetProfileFSFactor();
  nonidealityCorrection_ = GetProfileNonidealityCorrection();
  compressibilityNote_.Empty();
}

void CGasAdsCollectedData::SetMassSpectrometerData(std::vector<double> masses, CNumMatrix<double> signals) {
  masses_ = std::move(masses);
  signals_ = std::move(signals);
}

void CGasAdsCollectedData::SetAdsorptive(CAdsorptiveDataSubset* adsorptive) {
  adsorptive_ = adsorptive;
  if (!adsorptive) {
    poAndT_->SetAnalysisGasRelation(nullptr);
    poAndT_->SetAnalysisGasTable(nullptr);
    return;
  }
  poAndT_->SetAnalysisGasRelation(&adsorptive->GetPsatVsT());
  poAndT_->SetAnalysisGasTable(&compressibility_->table);
  if (GetStoredVersion() != 0 && GetStoredVersion() < 10) {
    *compressibility_ = adsorptive->GetCompressibilityData();
    compressibilityNote_ = adsorptive->GetAuxText();
  }
}

void CGasAdsCollectedData::SetCompressibilityData(const CStr& note, const CCompressibilityDataContainer& data) {
  compressibilityNote_ = note;
  *compressibility_ = data;
}

void CGasAdsCollectedData::SetSampleTube(const CSampleTubeData* tube) {
  sampleTube_ = tube;
  freespace_->SetSampleTubeLink(tube);
}

void CGasAdsCollectedData::InitFromConditions(const PoAndTDC& poAndT, const CGasAdsFreespace& freeSpace,
                                              const DPortVolume& portVolume, uint8_t nonIdealityMode,
                                              double nonIdealityFactor, const CStr& compressibilityNote,
                                              const CCompressibilityDataContainer& compressibility) {
  poAndT_->InitFromConditions(poAndT);
  freespace_->SetFromAnalysisConditions(freeSpace.FreeSpaceType, freeSpace.GetVolume1Ref().GetValue(),
                                        freeSpace.GetVolume2Ref().GetValue(), nonIdealityMode, nonIdealityFactor,
                                        portVolume);
  SetCompressibilityData(compressibilityNote, compressibility);
  pressTable_->SetBranchSplit(poAndT.PoOption == kPoSingleValue ? 1 : 0);
}

void CGasAdsCollectedData::SetAdjustedPo(double po, uint16_t minutes) {
  poAndT_->SetAdjustmentPoint(po, minutes);
  NotifyObservers();
}

double CGasAdsCollectedData::GetSaturationPressure() const {
  std::shared_ptr<CPoAndT> s = poAndT_->GetTemperatureSource();
  return s ? s->GetAveragePo() : 0;
}

double CGasAdsCollectedData::GetAnalysisTemperature() const {
  std::shared_ptr<CPoAndT> s = poAndT_->GetTemperatureSource();
  return s ? s->GetAnalysisTemperature() : 0;
}

bool CGasAdsCollectedData::IsGasUnstated() const {
  return GetPerGramDoseMass() > 0 || (adsorptive_ && adsorptive_->GetMnemonic() == CStr(u"??"));
}

double CGasAdsCollectedData::GetSampleMass() const {
  return sampleInfo_ ? sampleInfo_->GetSampleMass().GetValue() : 1.0;
}

double CGasAdsCollectedData::GetPerGramDoseMass() const { return GetPerGramImportMass(); }

void CGasAdsCollectedData::SetPerGramDoseMass(double mass) { SetPerGramImportMass(mass); }

double CGasAdsCollectedData::GetReductionMass() const {
  const double m = GetPerGramDoseMass();
  return m > 0 ? m : GetSampleMass();
}

double CGasAdsCollectedData::GetSampleDensity() const {
  return sampleInfo_ ? sampleInfo_->GetMass().GetDensity().GetValue() : 0.0;
}

std::shared_ptr<CFreeSpace> CGasAdsCollectedData::GetFreeSpaceModel(const CPoAndT* source) const {
  if (!source) return nullptr;
  return freespace_->MakeCurrentFreeSpace(GetSampleMass(), GetSampleDensity(), EffectiveFSFactor(), *source);
}

void CGasAdsCollectedData::GetFreeSpaceVolumes(double& warm, double& cold, bool withCorrection) const {
  std::shared_ptr<CPoAndT> s = poAndT_->GetTemperatureSource();
  std::shared_ptr<CFreeSpace> fs = GetFreeSpaceModel(s.get());
  if (!fs) return;
  warm = fs->GetWarm(withCorrection);
  cold = fs->GetCold(withCorrection);
}

bool CGasAdsCollectedData::UseRefPropCompressibility(CAdsorptiveDataSubset& adsorptive) {
  auto table = std::make_unique<CNISTRefPropCompressibility>(adsorptive.GetMnemonic());
  double p = 0;
  const bool serves = table->GetSaturationPressure(p, GetAnalysisTemperature(), false) && p > 0;
  ownCompressibility_ = std::move(table);
  // The adsorptive now takes its gas data from the library while it lives,
  // and its saturation pressure from its table where the library has none
  // at the analysis temperature.
  adsorptive.CheckReferenceCompressibility(ownCompressibility_.get(), GetAnalysisTemperature());
  return serves;
}

void CGasAdsCollectedData::SetOwnCompressibility(std::unique_ptr<CGasCompressibilityBase> table) {
  ownCompressibility_ = std::move(table);
}

bool CGasAdsCollectedData::HasNoPoints() const {
  return pressTable_->GetAdsorptionCount() == 0 || pressTable_->Points().GetCount() == 0;
}

CGasCompressibilityBase* CGasAdsCollectedData::GetCompressibilityTable() const {
  if (IsSpecialInstrument() && ownCompressibility_) return ownCompressibility_.get();
  return &compressibility_->table;
}

CStr CGasAdsCollectedData::GetCompressibilitySourceText() const {
  if (!ownCompressibility_) return CStr(IDS_COMPRESSIBILITY_DEFAULT);
  auto* refprop = dynamic_cast<CNISTRefPropCompressibility*>(ownCompressibility_.get());
  const CStr name = refprop ? refprop->GetFluidName() : CStr();
  return FormatTextWith(CStr(u"%s  (%s)"), name.ToWide(), std::wstring(L"NIST REFPROP 8.0"));
}

bool CGasAdsCollectedData::IsOptionOn(int id) const { return GetSubsetOptions().IsOn(id); }

double CGasAdsCollectedData::GetNonIdealityFactor() const {
  if (IsOptionOn(kOptionNonIdealDoses)) return adsorptive_ ? adsorptive_->GetNonIdeality() : 0.0;
  return freespace_->GetNonIdealityFactor();
}

bool CGasAdsCollectedData::IsSpecialInstrument() const { return driverName_ == CStr(IDS_SPECIAL_INSTRUMENT); }

bool CGasAdsCollectedData::CheckInstrumentKind() const {
  return IsOptionOn(kOptionInstrumentKind) || IsSpecialInstrument();
}

CStr CGasAdsCollectedData::GetFillGADErrorText(int code) const {
  switch (code) {
    case kFillNoTemperature: {
      const DPoPress po(GetSaturationPressure());
      return CStr(FormatFromStringId(IDS_ERR_TEMPERATURE) % po.FormatWithUnit().ToWide());
    }
    case kFillSmoothing:
      return CStr(FormatFromStringId(IDS_ERR_SMOOTHING) % DPressureRel().GetUnits().GetLabel().ToWide());
    case kFillNoPo:
      return CStr(FormatFromStringId(IDS_ERR_PO) % DPoPress().GetUnits().GetLabel().ToWide());
    case kFillNoFreeSpace:
      return CStr(IDS_ERR_FREE_SPACE);
    default:
      return CStr();
  }
}

// ---------------------------------------------------------------------------
// Profile settings

void CGasAdsCollectedData::SetProfileFile(const CFileSpec& file) {
  ProfileFile() = file;
  ForgetProfileValues();
}

void CGasAdsCollectedData::ForgetProfileValues() { Profile() = SProfileValues(); }

bool CGasAdsCollectedData::IsFSFactorDisabled() { return LoadedProfile().disabled; }

double CGasAdsCollectedData::GetProfileFSFactor() {
  const SProfileValues& p = LoadedProfile();
  return p.disabled ? 0.0 : p.fsFactor;
}

double CGasAdsCollectedData::GetProfileNonidealityCorrection() {
  const SProfileValues& p = LoadedProfile();
  return p.disabled ? 0.0 : p.nonideality;
}

double CGasAdsCollectedData::EffectiveFSFactor(double stored) {
  return LoadedProfile().overrides ? GetProfileFSFactor() : stored;
}

double CGasAdsCollectedData::EffectiveNonidealityCorrection(double stored) {
  return LoadedProfile().overrides ? GetProfileNonidealityCorrection() : stored;
}

// ---------------------------------------------------------------------------
// Observers

void CGasAdsCollectedData::AddObserver(CGasAdsCollectedDataObserver* o) {
  if (!o) return;
  for (auto*& slot : observers_)
    if (!slot) {
      slot = o;
      return;
    }
}

void CGasAdsCollectedData::RemoveObserver(CGasAdsCollectedDataObserver* o) {
  for (auto*& slot : observers_)
    if (slot == o) slot = nullptr;
}

void CGasAdsCollectedData::NotifyObservers() {
  if (notificationsOff_) return;
  for (auto* o : observers_)
    if (o) o->OnSaturationPressureChanged(*this);
}

// ---------------------------------------------------------------------------
// Persistence

bool CGasAdsCollectedData::ReadSignals(std::istream& is) {
  uint32_t rows = 0, columns = 0;
  if (!zad::ReadLE(is, rows) || !zad::ReadLE(is, columns)) return false;
  // A damaged count must not make the reader allocate what the record
  // cannot hold: the doubles are checked against the bytes left first.
  if (rows > kMaxSignalRows || columns > kMaxSignalColumns ||
      (columns == 0 && rows > kMaxSignalRowsWithoutValues)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  const uint64_t need = static_cast<uint64_t>(rows) * columns * sizeof(double);
  const std::optional<uint64_t> left = BytesLeft(is);
  if (left && need > *left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  CNumMatrix<double> m;
  if (rows > 0 && columns > 0) {
    // Without a known length a damaged count is still met by a failed read
    // before much is allocated: rows come one at a time.
    std::vector<std::vector<double>> read;
    for (uint32_t i = 0; i < rows; ++i) {
      std::vector<double> row(columns);
      is.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(columns * sizeof(double)));
      if (!is) return false;
      read.push_back(std::move(row));
    }
    m.Resize(rows, columns);
    for (uint32_t i = 0; i < rows; ++i)
      for (uint32_t j = 0; j < columns; ++j) m(i, j) = read[i][j];
  } else if (need == 0 && (rows > 0 || columns > 0)) {
    m.Resize(rows, columns);
  }
  uint32_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  const std::optional<uint64_t> leftMasses = BytesLeft(is);
  if (count > kMaxMasses || (leftMasses && static_cast<uint64_t>(count) * sizeof(double) > *leftMasses)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<double> masses(count);
  if (count) is.read(reinterpret_cast<char*>(masses.data()), static_cast<std::streamsize>(count * sizeof(double)));
  if (!is) return false;
  signals_ = std::move(m);
  masses_ = std::move(masses);
  return true;
}

bool CGasAdsCollectedData::ReadLegacyLayout(std::istream& is, uint8_t v) {
  uint16_t ignored = 0, fsWord = 0;
  zad::ReadLE(is, ignored);
  zad::ReadLE(is, fsWord);
  freespace_->wordA = fsWord;
  freespace_->wordB = fsWord;
  double cold = 0, warm = 0;
  zad::ReadLE(is, cold);
  zad::ReadLE(is, warm);
  if (is) freespace_->SetEnteredFreeSpace(cold, warm);
  startTime_.Read(is);
  endTime_.Read(is);
  zad::ReadLE(is, dataCode_);
  zad::ReadLE(is, mode_);
  origin_.ReadAnsi(is, kLegacyOriginBytes);
  zad::ReadLE(is, count_);
  if (is) {
    PoTable& po = poAndT_->PoOption == kPoFromPsatGas && poAndT_->TempOption == kTempFromPo ? poAndT_->Series2
                                                                                            : poAndT_->Series1;
    po.Load(is);
    if (poAndT_->PoOption == kPoMeasured && po.IsEmpty()) poAndT_->PoOption = kPoEntered;
  }
  if (!pressTable_->Points().Load(is)) return false;
  if (v == 2) {
    uint16_t a = 0;
    if (!zad::ReadLE(is, a)) return false;
    pressTable_->SetAdsorptionCount(a);
  } else {
    double highest = -9999;
    int last = -1;
    const CPressureTable& rows = pressTable_->Points();
    for (uint16_t i = 0; i < rows.GetCount(); ++i)
      if (rows.GetRow(i).Value(0) >= highest) {
        highest = rows.GetRow(i).Value(0);
        last = i;
      }
    pressTable_->SetAdsorptionCount(static_cast<uint16_t>(last + 1));
  }
  driverName_ = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultAppName(GetTypeId()) : CStr();
  flagWord_ = 1;
  fsFactor_ = kLegacyFSFactor;
  nonidealityCorrection_ = 0;
  comment_.Empty();
  return static_cast<bool>(is);
}

bool CGasAdsCollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  if (v < 3) return ReadLegacyLayout(is, v);
  if (!CollectedDataBase::Read(is)) return false;
  if (!pressTable_->Load(is)) return false;
  if (!poAndT_->Load(is)) return false;
  if (!freespace_->Load(is)) return false;
  if (v < 13) {
    if (v >= 11) driverName_.Read(is);
    else driverName_.ReadAnsi(is, kLegacyDriverBytes);
    zad::ReadLE(is, flagWord_);
  }
  if (v >= 4) zad::ReadLE(is, fsFactor_);
  else fsFactor_ = GetProfileFSFactor();
  if (v >= 8) zad::ReadLE(is, nonidealityCorrection_);
  else nonidealityCorrection_ = GetProfileNonidealityCorrection();
  if (v < 13) {
    if (v >= 6) comment_.Read(is);
    else comment_.Empty();
  }
  bool legacyNote = false;
  compressibilityNote_.Empty();
  if (v >= 10) {
    compressibilityNote_.Read(is);
  } else if (v == 9 && is.good() && IsLegacyStrRecordNext(is)) {
    compressibilityNote_.Read(is);
    legacyNote = true;
  }
  signals_ = CNumMatrix<double>();
  masses_.clear();
  if (v >= 9 && !legacyNote && is.good()) ReadSignals(is);
  if (v >= 12 && is.good()) compressibility_->Load(is);
  if (v >= 14) scanData_->Load(is);
  return is.good();
}

bool CGasAdsCollectedData::Write(std::ostream& os) {
  CollectedDataBase::Write(os);
  pressTable_->Save(os);
  poAndT_->Save(os);
  freespace_->Save(os);
  zad::WriteLE<double>(os, fsFactor_);
  zad::WriteLE<double>(os, nonidealityCorrection_);
  compressibilityNote_.Write(os);
  const uint32_t rows = signals_.GetRows(), columns = signals_.GetColumns();
  zad::WriteLE<uint32_t>(os, rows);
  zad::WriteLE<uint32_t>(os, columns);
  for (uint32_t i = 0; i < rows; ++i)
    for (uint32_t j = 0; j < columns; ++j) zad::WriteLE<double>(os, signals_(i, j));
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(masses_.size()));
  for (double m : masses_) zad::WriteLE<double>(os, m);
  compressibility_->Save(os);
  scanData_->Save(os);
  return os.good();
}

uint16_t CGasAdsCollectedData::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  // A sample without analysis data has no record yet: a new one.
  if (!FileHasSubset(file, GetTypeId())) {
    Reset();
    return 1;
  }
  const uint16_t ok = CollectedDataBase::ReadFromFile(file);
  if (!ok) return 0;
  const uint8_t v = GetStoredVersion();
  if (v < 9) {
    compressibility_->Reset();
    return ok;
  }
  if (v < 12) {
    CCompressibilityData older(this, compressibility_.get(), kCompressibilitySubset, v);
    return older.ReadFromFile(file) ? ok : 0;
  }
  return ok;
}

// ---------------------------------------------------------------------------
// The collected-data writer

int CGasAdsCollectedData::WriteCollected(CSubsetFile* file) {
  if (!file) return 0;
  CGasAdsCollectedData copy(file->GetPath(), HRX_READER);
  if (!copy.IsValid() || copy.GetHubState() != HRX_READER) return 0;
  const EHrxState state = GetHubState();
  int result = 0;
  if (state == HRX_EDIT || state == HRX_EDIT_OTHER) {
    if (!copy.ReadFromHub()) return 0;
    bool changed = pressTable_->UpdateFrom(copy.GetPressTable()) != 0;
    const CGasCollPoAndT before = *poAndT_;
    poAndT_->CopySeriesFrom(copy.GetPoAndT());
    changed = !poAndT_->SameValues(before) || changed;
    changed = freespace_->CopyMeasuredFrom(copy.GetFreespace()) != 0 || changed;
    dataCode_ = copy.dataCode_;
    mode_ = copy.mode_;
    origin_ = copy.origin_;
    count_ = copy.count_;
    startTime_ = copy.startTime_;
    endTime_ = copy.endTime_;
    driverName_ = copy.driverName_;
    flagWord_ = copy.flagWord_;
    comment_ = copy.comment_;
    modelText_ = copy.modelText_;
    extraText_ = copy.extraText_;
    value64_ = copy.value64_;
    thirdTime_ = copy.thirdTime_;
    fsFactor_ = copy.fsFactor_;
    nonidealityCorrection_ = copy.nonidealityCorrection_;
    result = changed ? CCoordSubset::WriteToFile(file) : 1;
  } else if (state == HRX_DEGAS_ATTACH) {
    if (copy.ReadFromHub()) {
      pressTable_->CopyFlagsFrom(copy.GetPressTable());
      poAndT_->CopyOptionsFrom(copy.GetPoAndT());
      freespace_->CopyEnteredFrom(copy.GetFreespace());
    }
    result = CCoordSubset::WriteToFile(file);
    CHrxHub* hub = CHrxHub::Get();
    if (hub && !GetOwnKey().IsNull()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
  } else {
    result = CCoordSubset::WriteToFile(file);
  }
  return result;
}

void CGasAdsCollectedData::OnCDWriteAllNotify(const CHrxKey& key, EHrxState) {
  if (key != GetOwnKey()) return;
  const EHrxState st = GetHubState();
  if (st == HRX_EDIT || st == HRX_DEGAS_CREATE || st == HRX_REPORT) ReadFromHub();
}

// ---------------------------------------------------------------------------
// Report rows

CReportDataItemBase* CGasAdsCollectedData::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                          uint16_t selection, bool showLabels) {
  if (!page) return after;
  if (selection & kReportSummary) {
    auto table = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
    table->AddIdRow(7012, GetStartTimeText());
    table->AddIdRow(7013, GetEndTimeText());
    table->AddIdRow(7014, FormatTextWith(CStr(u"%c"), static_cast<wchar_t>(GetDataCodeLetter())));
    table->AddIdRow(7015, CStr::FromUtf8(std::to_string(mode_)));
    table->AddIdRow(7016, origin_);
    table->AddBoolRow(7019, count_ != 0);
    after = table->GetItem(after);
  }
  if (selection & kReportConditions) {
    after = poAndT_->BuildReportTable(page, after, showLabels);
    after = AddFreeSpaceRows(page, after, showLabels);
  }
  if (selection & kReportNoPoints) return after;
  CPressureTable rows(pressTable_->Points());
  RecomputeFromOptions(rows);
  const bool flag = sampleInfo_ && sampleInfo_->GetExtraWord() != 0;
  return rows.AddPointsTable(page, after, 0, showLabels, true, flag);
}

CReportDataItemBase* CGasAdsCollectedData::AddFreeSpaceRows(CReportPageData* page, CReportDataItemBase* after,
                                                            bool showLabels) const {
  if (!page) return after;
  const bool option1031 = IsOptionOn(kOptionNonIdealDoses);
  const bool kind = CheckInstrumentKind();
  double warm = DFreespaceVolume().GetValue(), cold = warm;
  GetFreeSpaceVolumes(warm, cold, true);
  const unsigned warmLabel = kind ? 6720 : 6693;
  const unsigned coldLabel = kind ? 6721 : option1031 ? 8252 : 6694;
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(6730u)), 75, 775);
  auto text = [&](unsigned id) { table->AddTextRow(CStr(), CStr(id)); };
  auto value = [&](unsigned label, double v) {
    AddReportValueRow(*table, CStr(label), DFreespaceVolume(v), nullptr);
  };
  switch (freespace_->method) {
    case 0:
    case 2:
      text(freespace_->method == 0 ? 6687 : 6692);
      if (!option1031) value(warmLabel, warm);
      value(coldLabel, cold);
      break;
    case 1:
      text(8249);
      value(warmLabel, warm);
      value(coldLabel, cold);
      break;
    case 3:
      value(6690, cold);
      break;
    case 4:
    case 5:
      text(6691);
      if (!option1031) value(warmLabel, warm);
      value(coldLabel, cold);
      if (option1031) value(6698, freespace_->GetUpperStemVolume().GetValue());
      break;
    case 6:
      text(6700);
      value(8252, cold);
      break;
    case 7:
      text(6701);
      break;
    default:
      break;
  }
  if (IsOptionOn(kOptionPortVolume)) AddReportValueRow(*table, CStr(8148u), freespace_->portVolume, nullptr);
  after = table->GetItem(after);
  if (freespace_->method == kFreeSpaceQuasiEquilibrium) after = freespace_->AddReportTables(page, after, showLabels);
  return after;
}

// ---------------------------------------------------------------------------
// The sample's record

void UseGasAdsCollectedDataRecord() {
  GasAdsRecordFactories().collected = [](CCoordSubset* s) -> std::unique_ptr<CollectedDataBase> {
    auto d = std::make_unique<CGasAdsCollectedData>(s);
    if (auto* sample = dynamic_cast<CGasAdsSample*>(s)) {
      d->SetSampleInfo(sample->GetSampleInfo());
      d->SetAdsorptive(sample->GetAdsorptive());
    }
    return d;
  };
}

// ---------------------------------------------------------------------------
// Reflection

void CGasAdsCollectedData::RegisterMeta() {
  using namespace NMeta;
  using C = CGasAdsCollectedData;
  auto note = [](unsigned short id) { return ParenLabel(SMemberLabel(id), SMemberLabel(IDS_META_NOTE)); };
  // The signal matrix is listed by its size only.
  SMemberDesc signals;
  signals.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      detail::AddAbsent(ref, target);
      return target;
    }
    const auto& m = *static_cast<const CNumMatrix<double>*>(ref.address);
    const CStr text = FormatTextWith(CStr(u"rows=%u cols=%u"), m.GetRows(), m.GetColumns());
    target.AddMember(SMeta(text, text, ref.label));
    return target;
  };
  signals.label = note(IDS_META_SIGNALS).func;
  signals.offset = MemberOffset(&C::signals_);
  NMeta::Register<C>({
      MakeMemberMeta<C, std::unique_ptr<CGasCollPressTable>>(SMemberLabel(IDS_META_PRESS_TABLE), &C::pressTable_),
      MakeMemberMeta<C, std::unique_ptr<CGasCollPoAndT>>(SMemberLabel(IDS_META_POANDT), &C::poAndT_),
      MakeMemberMeta<C, std::unique_ptr<CGasCollFreespace>>(SMemberLabel(IDS_META_FREESPACE), &C::freespace_),
      MakeMemberMeta<C, double>(SMemberLabel(IDS_META_FSFACTOR), &C::fsFactor_),
      MakeMemberMeta<C, double>(SMemberLabel(IDS_META_NONIDEALITY_CORRECTION), &C::nonidealityCorrection_),
      MakeMemberMeta<C, CStr>(SMemberLabel(IDS_META_COMPRESSIBILITY_NOTE), &C::compressibilityNote_),
      signals,
      MakeVectorMemberMeta<C, double>(note(IDS_META_MASSES), &C::masses_, {}),
      MakeMemberMeta<C, std::unique_ptr<CCompressibilityDataContainer>>(SMemberLabel(IDS_META_COMPRESSIBILITY),
                                                                        &C::compressibility_),
      MakeMemberMeta<C, std::unique_ptr<CCollPsatAdsorptiveData>>(SMemberLabel(IDS_META_PSAT_ADSORPTIVE),
                                                                  &C::psatAdsorptive_),
  });
}

namespace {
[[maybe_unused]] const bool g_gasAdsCollectedDataMeta = (CGasAdsCollectedData::RegisterMeta(), true);
}  // namespace

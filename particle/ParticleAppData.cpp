#include "particle/ParticleAppData.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "services/IniSettings.h"

namespace {

constexpr int kPrivateSection = 1;
constexpr char16_t kMaterialFileName[] = u"matrlVedeze.dat";

std::unique_ptr<CParticleAppData>& Instance() {
  static std::unique_ptr<CParticleAppData> instance;
  return instance;
}

}  // namespace

// --- the material file's record ---

CParticleAppData::CSubset::CSubset(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Reset();
  Register();
}

std::shared_ptr<CParticleAppData::CSubset> CParticleAppData::CSubset::Create() {
  CParticleAppData* app = CParticleAppData::Get();
  if (!app) return nullptr;
  return std::make_shared<CSubset>(app->GetMaterialFile(), HRX_EDIT);
}

void CParticleAppData::CSubset::Reset() {
  sieves_.Reset();
  materials_.SetDefaults();
}

bool CParticleAppData::CSubset::Read(std::istream& is) {
  CSelectedSieves sieves;
  NPartlib::CSamplePropList materials;
  if (!ReadNestedRecord(is, sieves) || !ReadNestedRecord(is, materials)) return false;
  sieves_ = sieves;
  materials_ = std::move(materials);
  return true;
}

bool CParticleAppData::CSubset::Write(std::ostream& os) {
  return WriteNestedRecord(os, sieves_) && WriteNestedRecord(os, materials_);
}

void CParticleAppData::CSubset::ReportError() {
  CFileManager* fm = CFileManager::Get();
  const int32_t code = fm && fm->GetPendingError() ? fm->GetPendingError() : GetFileError();
  LogMessageBox(FormatTextWith(CStr(u"%s %d"), CStr(static_cast<unsigned>(IDS_MATERIAL_FILE_ERROR)).ToWide(), code),
                nullptr, 2);
}

bool CParticleAppData::CSubset::SaveInPlaceOrReload() {
  if (SaveAs(CFileSpec())) return true;
  Load(CFileSpec(), HRX_EDIT);
  ReportError();
  return false;
}

// --- the application data ---

CParticleAppData::CParticleAppData(const CFileSpec& settingsFile, const CFileSpec& dataDir)
    : settingsFile_(settingsFile), dataDir_(dataDir) {
  if (settingsFile_.IsEmpty()) return;
  CIniSettings ini(settingsFile_);
  auto read = [&](const char16_t* key, int def) {
    int v = def;
    ini.ReadSectionInt(kPrivateSection, CStr(key), v, def);
    return v;
  };
  vqxmosCompatable_ = read(u"VqxmosCompatable", 0) != 0;
  invertSizeAxis_ = read(u"InvertSizeAxis", 1) != 0;
  meanBLFSMethod_ = read(u"MeanBLFSMethod", 0) != 0;
  adjustHighSpeed_ = read(u"AdjustHighSpeed", 1) != 0;
  reynolds_ = read(u"ReynoldsNumber", 10) / 100.0;
}

CParticleAppData& CParticleAppData::Install(const CFileSpec& settingsFile, const CFileSpec& dataDir) {
  Instance().reset(new CParticleAppData(settingsFile, dataDir));
  return *Instance();
}

CParticleAppData* CParticleAppData::Get() { return Instance().get(); }

void CParticleAppData::UninstallForTests() { Instance().reset(); }

void CParticleAppData::WriteSwitch(const char16_t* key, bool on) {
  if (settingsFile_.IsEmpty()) return;
  CIniSettings(settingsFile_).WriteSectionInt(kPrivateSection, CStr(key), on ? 1 : 0);
}

void CParticleAppData::SetInvertSizeAxis(bool on) {
  invertSizeAxis_ = on;
  WriteSwitch(u"InvertSizeAxis", on);
}
void CParticleAppData::SetMeanBLFSMethod(bool on) {
  meanBLFSMethod_ = on;
  WriteSwitch(u"MeanBLFSMethod", on);
}
void CParticleAppData::SetAdjustHighSpeed(bool on) {
  adjustHighSpeed_ = on;
  WriteSwitch(u"AdjustHighSpeed", on);
}
void CParticleAppData::SetVqxmosCompatable(bool on) {
  vqxmosCompatable_ = on;
  WriteSwitch(u"VqxmosCompatable", on);
}

DVedezeReynoldsNumber CParticleAppData::GetReynoldsNumber() const { return DVedezeReynoldsNumber(reynolds_); }

void CParticleAppData::SetReynoldsNumber(double value) {
  if (!std::isfinite(value)) return;
  reynolds_ = value;
  if (settingsFile_.IsEmpty()) return;
  CIniSettings(settingsFile_)
      .WriteSectionInt(kPrivateSection, CStr(u"ReynoldsNumber"), static_cast<int>(value * 100 + 0.5));
}

CFileSpec CParticleAppData::GetMaterialFile() const {
  CFileSpec file;
  file.SetFolder(dataDir_.GetFolder());
  file.SetFileName(kMaterialFileName);
  return file;
}

NPartlib::CSamplePropList CParticleAppData::GetSamplePropList() const {
  CSubset record(GetMaterialFile(), HRX_READER);
  return record.GetMaterials();
}

CSelectedSieves CParticleAppData::GetSelectedSieves() const {
  CSubset record(GetMaterialFile(), HRX_READER);
  return record.GetSieves();
}

EMaterialStore CParticleAppData::StoreSamplePropList(const NPartlib::CSamplePropList& list) {
  CSubset record(GetMaterialFile(), HRX_EDIT);
  if (record.GetHubState() != HRX_EDIT) return EMaterialStore::kHeldElsewhere;
  record.GetMaterials().Assign(list);
  return record.SaveInPlaceOrReload() ? EMaterialStore::kStored : EMaterialStore::kFailed;
}

EMaterialStore CParticleAppData::StoreSelectedSieves(const CSelectedSieves& sieves) {
  CSubset record(GetMaterialFile(), HRX_EDIT);
  if (record.GetHubState() != HRX_EDIT) return EMaterialStore::kHeldElsewhere;
  record.GetSieves().Assign(sieves);
  return record.SaveInPlaceOrReload() ? EMaterialStore::kStored : EMaterialStore::kFailed;
}

namespace NPartlib {

TFormattedNumeric<double> MakeAmountQuantity(int basis) {
  const CFmtNum& fmt = BasisLabelFmt(basis >= 1 && basis <= 3 ? basis : 0);
  return TFormattedNumeric<double>(&fmt, 0.0);
}

namespace {
struct SAnalyzers {
  AnalyzerAccessor accessor;
  int count = 0;
};
SAnalyzers& Analyzers() {
  static SAnalyzers a;
  return a;
}
}  // namespace

void SetAnalyzerAccessor(AnalyzerAccessor accessor, int count) {
  Analyzers().accessor = std::move(accessor);
  Analyzers().count = count < 0 ? 0 : count;
}

int GetAnalyzerCount() { return Analyzers().accessor ? Analyzers().count : 0; }

const IParticleAnalyzer* GetAnalyzer(int index) {
  if (index < 0 || index >= GetAnalyzerCount()) return nullptr;
  return Analyzers().accessor(index);
}

DVedezeReynoldsNumber MakeReynoldsNumber() {
  const CParticleAppData* app = CParticleAppData::Get();
  return app ? app->GetReynoldsNumber() : DVedezeReynoldsNumber(0.0);
}

}  // namespace NPartlib

#include "porosimetry/JaxtilAnalysisCond.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"

namespace {

constexpr double kDegreesToRadians = 0.0174532925;
// -4 / (dyn/cm² per psia) in ångström: Washburn's equation in the family's units.
constexpr double kWashburnConstant = -5801.52;

}  // namespace

bool IsDensityTableModel(const CCoordSubset* record) {
  if (!record) return false;
  const CCoordSubset* root = record->GetRootRecord();
  CSubsetFile* file = record->GetSubsetFile();
  if (!root || !file) return false;
  // The model sets hold the option as a value; a set built from flags
  // holds it as a flag.
  const CSubsetOptions& options = root->GetSubsetOptions();
  if (!options.IsOn(kOptionMercuryDensityTable) && options.GetValue(kOptionMercuryDensityTable) == 0) return false;
  const CStr older(u"SulvekXX");
  return !(file->GetAttribute(FATTR_APP_NAME) == older) && !(file->GetAttribute(FATTR_SECOND_NAME) == older);
}

void CReverberiOptions::Reset() {
  FirstPoreSize = DReverberiPoreSize(NHgPoro::ReverberiPoreSizeFmt().minimum);
  SecondPoreSize = DReverberiPoreSize(NHgPoro::ReverberiPoreSizeFmt().maximum);
  FirstSizeCount = UReverberiSizes();
  SecondSizeCount = UReverberiSizes();
}

bool CReverberiOptions::Read(std::istream& is) {
  SStreamRef ref(&is);
  ::Serialize(ref, FirstPoreSize);
  ::Serialize(ref, SecondPoreSize);
  ::Serialize(ref, FirstSizeCount);
  ::Serialize(ref, SecondSizeCount);
  return ref.IsGood();
}

bool CReverberiOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, FirstPoreSize);
  ::Serialize(ref, SecondPoreSize);
  ::Serialize(ref, FirstSizeCount);
  ::Serialize(ref, SecondSizeCount);
  return ref.IsGood();
}

CJaxtilAnalysisCond::CJaxtilAnalysisCond(const CFileSpec& spec, EHrxState mode) : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilAnalysisCond::CJaxtilAnalysisCond(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

CJaxtilAnalysisCond::~CJaxtilAnalysisCond() = default;

void CJaxtilAnalysisCond::Construct() {
  NHgPoro::EnsureMetaRegistered();
  MercuryProperties = std::make_unique<CMercuryProperties>(IsDensityTableModel(this));
  ReverberiOptions = std::make_unique<CReverberiOptions>();
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  } else {
    Register();  // reads the record, or resets it when that fails
  }
}

void CJaxtilAnalysisCond::Reset() {
  Description = CStr(static_cast<unsigned>(IDS_HGPORO_NEW_CONDITIONS));
  MercuryProperties->Reset();
  LPEvacuation.Reset();
  LowPressureEquil.Reset();
  HighPressureEquil.Reset();
  PressureTable.Reset();
  ReverberiOptions->Reset();
  UseEquilInterval = false;
  EquilInterval = UEquilInterval();
  UseReverberi = false;
}

bool CJaxtilAnalysisCond::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v == 1) SerializeAnsi(ref, Description, 41);
  else ::Serialize(ref, Description);
  DSpecificIntVol lowVolume, highVolume;
  if (v <= 2) {
    ::Serialize(ref, lowVolume);
    ::Serialize(ref, highVolume);
  }
  if (!ref.IsGood() || !LowPressureEquil.Load(is)) return false;
  const bool scanTables = LowPressureEquil.GetStoredVersion() == 2;
  auto skipByteAndTable = [&is](CScanTable& t) {
    char unused = 0;
    return static_cast<bool>(is.read(&unused, 1)) && t.Load(is);
  };
  CScanTable dropped, pressureScan, intrusionScan;
  if (scanTables && (!skipByteAndTable(dropped) || !skipByteAndTable(dropped))) return false;
  if (!HighPressureEquil.Load(is)) return false;
  if (scanTables && (!skipByteAndTable(pressureScan) || !skipByteAndTable(intrusionScan))) return false;
  if (!LPEvacuation.Load(is) || !MercuryProperties->Load(is) || !PressureTable.Load(is)) return false;
  if (v <= 2) {
    for (size_t i = 0; i < PressureTable.GetCount(); ++i)
      PressureTable.GetAt(i).SpecificIntrusionVolume = i <= PressureTable.LastLowPressureIndex ? lowVolume : highVolume;
  }
  if (scanTables)
    PressureTable.ConvertScanTables(pressureScan, intrusionScan, HighPressureEquil.specialMode,
                                    HighPressureEquil.specialModeVariant);
  UseEquilInterval = false;
  EquilInterval = UEquilInterval();
  if (v >= 4) {
    ::Serialize(ref, UseEquilInterval);
    ::Serialize(ref, EquilInterval);
  }
  UseReverberi = false;
  ReverberiOptions->Reset();
  if (v >= 5) {
    ::Serialize(ref, UseReverberi);
    if (ref.IsGood() && !ReverberiOptions->Load(is)) return false;
  }
  return ref.IsGood();
}

bool CJaxtilAnalysisCond::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  if (!ref.IsGood() || !LowPressureEquil.Save(os) || !HighPressureEquil.Save(os) || !LPEvacuation.Save(os) ||
      !MercuryProperties->Save(os) || !PressureTable.Save(os))
    return false;
  ::Serialize(ref, UseEquilInterval);
  ::Serialize(ref, EquilInterval);
  ::Serialize(ref, UseReverberi);
  if (!ref.IsGood() || !ReverberiOptions->Save(os)) return false;
  return ref.IsGood();
}

int CJaxtilAnalysisCond::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent()) return r;
  // A body that failed leaves the file's header as it was; the save around
  // it then keeps the old content.
  if (!r || !file) return 0;
  WriteRootAttributes(*file, CStr(u"AnlCond"));
  return r;
}

double CJaxtilAnalysisCond::GetWashburnFactor(bool advancing) const {
  const double theta = advancing ? MercuryProperties->AdvancingContactAngle.GetValue()
                                 : MercuryProperties->RecedingContactAngle.GetValue();
  return std::cos(theta * kDegreesToRadians) * MercuryProperties->SurfaceTension.GetValue() * kWashburnConstant;
}

DJaxtilPressure CJaxtilAnalysisCond::GetPressureForPoreSize(const DHGPoreSize& size, bool advancing) const {
  if (size.GetFmt().Format(size.GetValue()) == size.GetFmt().Format(0.0))
    return DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  return DJaxtilPressure(GetWashburnFactor(advancing) / size.GetValue());
}

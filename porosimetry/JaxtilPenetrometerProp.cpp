#include "porosimetry/JaxtilPenetrometerProp.h"

#include <istream>
#include <ostream>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "reports/framework/ReportTables.h"

#include <memory>

CJaxtilPenetrometerProp::CJaxtilPenetrometerProp(const CFileSpec& spec, EHrxState mode)
    : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilPenetrometerProp::CJaxtilPenetrometerProp(CCoordSubset* collectedData) : CCoordSubset(collectedData) {
  Construct();
}

void CJaxtilPenetrometerProp::Construct() {
  NHgPoro::EnsureMetaRegistered();
  Reset();
  if (!GetParent()) {
    Register();
    return;
  }
  RegisterKey();
  ReadFromFile(GetSubsetFile());
  // Another holder that refuses a write of all collected data edits this
  // record's data: our copy must not overwrite it.
  CHrxHub* hub = CHrxHub::Get();
  const CHrxKey& key = GetOwnKey();
  if (hub && !key.IsNull() && GetHubState() != HRX_DEGAS_ATTACH &&
      hub->CDWriteAllRequest(this, key, GetHubState()) == HRX_REFUSED)
    WriteBlocked = true;
}

void CJaxtilPenetrometerProp::Reset() {
  // The name says what the defaults below hold: a 1 mL bulb and the stem's
  // 0.412 mL. A stored record keeps the name it was saved with.
  Description = CStr(kDefaultDescription);
  PenConstant = DPenConstant();
  AssemblyMass = DAssemblyMass();
  PenVolume = DPenVolume();
  StemVolume = DPenStemVolume();
  HeadPressure = DPenHeadPress();
  CorrectionType = kCorrection2;
  BlankDescription = CStr(static_cast<unsigned>(IDS_HGPORO_BLANK_NONE));
  BlankFile = CFileSpec();
  BlankAbsolute = true;
  BlankData.Clear();
}

SPenConstants CJaxtilPenetrometerProp::GetConstants() const {
  SPenConstants c;
  c.constant = PenConstant.GetValue();
  c.stemVolume = StemVolume.GetValue();
  c.headPressure = HeadPressure.GetValue();
  c.constantShowsZero = PenConstant.GetFmt().Format(c.constant) == PenConstant.GetFmt().Format(0.0);
  c.stemShowsZero = StemVolume.GetFmt().Format(c.stemVolume) == StemVolume.GetFmt().Format(0.0);
  return c;
}

bool CJaxtilPenetrometerProp::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v <= 2) SerializeAnsi(ref, Description, 41);
  else ::Serialize(ref, Description);
  ref.Value(CorrectionType);
  if (v >= 3) ::Serialize(ref, BlankDescription);
  else if (v == 2) SerializeAnsi(ref, BlankDescription, 51);
  else BlankDescription = CStr(static_cast<unsigned>(IDS_HGPORO_BLANK_NONE));
  BlankAbsolute = true;
  if (v >= 2) ::Serialize(ref, BlankAbsolute);
  ::Serialize(ref, PenConstant);
  ::Serialize(ref, AssemblyMass);
  ::Serialize(ref, PenVolume);
  ::Serialize(ref, StemVolume);
  ::Serialize(ref, HeadPressure);
  ::Serialize(ref, static_cast<CBaseDataContainer&>(BlankFile));
  if (!ref.IsGood()) return false;
  if (v >= 2) return BlankData.Read(is, GetConstants());
  BlankFile = CFileSpec();
  BlankData.Clear();
  return true;
}

bool CJaxtilPenetrometerProp::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  ref.Value(CorrectionType);
  ::Serialize(ref, BlankDescription);
  ::Serialize(ref, BlankAbsolute);
  ::Serialize(ref, PenConstant);
  ::Serialize(ref, AssemblyMass);
  ::Serialize(ref, PenVolume);
  ::Serialize(ref, StemVolume);
  ::Serialize(ref, HeadPressure);
  ::Serialize(ref, static_cast<CBaseDataContainer&>(BlankFile));
  return ref.IsGood() && BlankData.Write(os);
}

EHrxResponse CJaxtilPenetrometerProp::OnCDWriteAllRequest(const CHrxKey& key, EHrxState /*state*/) {
  if (key != GetOwnKey()) return HRX_NO_OBJECTION;
  const EHrxState st = GetHubState();
  if (st == HRX_DEGAS_ATTACH) return HRX_REFUSED;
  if (st == HRX_EDIT) return WriteBlocked ? HRX_ACCEPTED : HRX_REFUSED;
  return HRX_ACCEPTED;
}

void CJaxtilPenetrometerProp::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  if (key != GetOwnKey() || GetHubState() != HRX_EDIT) return;
  CSubsetFile* file = GetSubsetFile();
  if (!file) return;
  // Re-read what the other holder wrote, then tell this record's views.
  if (file->GetSubsetLength(GetTypeId()) > 0) ReadFromFile(file);
  if (CHrxHub* hub = CHrxHub::Get()) hub->DataNewValueNotify(this, key);
}

int CJaxtilPenetrometerProp::WriteToFile(CSubsetFile* file) {
  if (!file) return 0;
  CHrxHub* hub = CHrxHub::Get();
  if (GetHubState() == HRX_DEGAS_ATTACH) {
    const int r = CCoordSubset::WriteToFile(file);
    if (hub) {
      const CHrxKey key = hub->HubRegister(this, GetTypeId(), file->GetPath(), HRX_HOLDER);
      if (!key.IsNull()) hub->CDWriteAllNotify(this, key, HRX_NONE);
      if (key != GetOwnKey()) hub->HubUnregister(this, key);
    }
    return r;
  }
  // Another window edits this record and writes it itself: the owner's
  // save goes on without it, and the file keeps what that window wrote.
  if (WriteBlocked) {
    LogInfo(CStr::FromUtf8("The penetrometer properties of " + file->GetPath().GetDisplayPath().ToUtf8() +
                           " are left as the window that edits them writes them."));
    return 1;
  }
  const int r = CCoordSubset::WriteToFile(file);
  if (r && !GetParent()) WriteRootAttributes(*file, CStr(u"PenProp"));
  return r;
}

bool CJaxtilPenetrometerProp::SetBlankFromSample(const CFileSpec& file, bool showMessages) {
  std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(file, HRX_READER));
  auto refuse = [&](unsigned id) {
    if (showMessages) {
      if (sample) sample->ReportError();
      LogMessageBox(FormatStringId(id, {file.GetDisplayPath()}), nullptr, 2);
    }
    return false;
  };
  if (!sample || !sample->IsValid() || sample->IsReadFailed() || !sample->GetJaxtilCollectedData())
    return refuse(IDS_HGPORO_BLANK_UNREADABLE);
  const CIntrusionData& data = sample->GetJaxtilCollectedData()->IntrusionData;
  const SPenConstants pen = GetConstants();
  bool usable = false;
  for (uint16_t i = 0; i < data.GetPointCount() && !usable; ++i)
    usable = data.GetPressure(i, pen) > 0 && !data.IsExcluded(i);
  if (!usable) return refuse(IDS_HGPORO_BLANK_NO_POINTS);

  BlankFile = file;
  BlankDescription = sample->GetJaxtilSampleInfo()->GetUserText(1);
  const double mass = sample->GetJaxtilSampleInfo()->GetSampleMass();
  const bool perGram = mass != 0;
  const double m = perGram ? mass : 1.0;
  BlankAbsolute = !perGram;
  const bool decreasesAllowed = !perGram || sample->GetFirstReportFlag();
  double previousP = 0, previousV = 0;
  bool clamped = false;
  BlankData.Clear();
  for (uint16_t k = 0; k < data.GetSegmentCount(); ++k) {
    BlankData.AddSegmentStart(BlankData.GetPointCount());
    for (uint16_t j = 0; j < data.GetSegmentLength(k); ++j) {
      const double p = data.GetSegmentPressure(k, j, pen);
      if (p < 0 || data.IsExcludedInSegment(k, j)) continue;
      double v = data.GetSegmentVolume(k, j, pen) / m;
      if (BlankData.GetPointCount() > 0 && !decreasesAllowed && (v - previousV) * (p - previousP) < 0) {
        v = previousV;
        clamped = true;
      }
      BlankData.AddPoint(BlankData.GetPointCount(), p, v / (pen.constant * -0.001), 0, false);
      previousP = p;
      previousV = v;
    }
  }
  if (clamped && showMessages) LogMessageBoxId(IDS_HGPORO_BLANK_CLAMPED, nullptr, 2);
  CorrectionType = kBlankRun;
  return true;
}

CReportDataItemBase* CJaxtilPenetrometerProp::AddExportTable(CReportPageData& page, bool labels,
                                                             CReportDataItemBase* anchor) const {
  enum : unsigned { IDS_TITLE = 19092, IDS_NAME = 19093, IDS_MASS = 19094, IDS_CONSTANT = 19095, IDS_VOLUME = 19096,
                    IDS_STEM = 19097, IDS_HEAD = 19098, IDS_BLANK_FILE = 19099, IDS_CORRECTION = 20143 };
  auto table = CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  CReportDataItemBase* item = table->GetItem(anchor);
  table->AddIdRow(IDS_NAME, Description);
  AddReportValueRowById(*table, IDS_MASS, AssemblyMass, nullptr);
  AddReportValueRowById(*table, IDS_VOLUME, PenVolume, nullptr);
  AddReportValueRowById(*table, IDS_CONSTANT, PenConstant, nullptr);
  AddReportValueRowById(*table, IDS_STEM, StemVolume, nullptr);
  AddReportValueRowById(*table, IDS_HEAD, HeadPressure, nullptr);
  const unsigned correction = CorrectionType == 0 ? 19926u : CorrectionType == 1 ? 19928u : CorrectionType == 2 ? 19930u : 0u;
  table->AddIdRow(IDS_CORRECTION, correction ? CStr(correction) : CStr());
  if (CorrectionType == kBlankRun) table->AddIdRow(IDS_BLANK_FILE, BlankFile.GetFullPath());
  return item;
}

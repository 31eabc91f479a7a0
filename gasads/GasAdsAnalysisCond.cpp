#include "gasads/GasAdsAnalysisCond.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsReportList.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ExportOptions.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr double kLegacyBathTemperature = 77.15;

// Little-endian fields of an older instrument's record held in memory. A
// field that does not lie wholly inside the image reads as 0 and marks the
// image damaged.
class CLegacyImage {
 public:
  explicit CLegacyImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Has(size_t offset, size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
  uint8_t Byte(size_t offset) {
    if (!Has(offset, 1)) return Damaged(), 0;
    return bytes_[offset];
  }
  uint16_t U16(size_t offset) {
    if (!Has(offset, 2)) return Damaged(), 0;
    return static_cast<uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  int16_t S16(size_t offset) { return static_cast<int16_t>(U16(offset)); }
  double F32(size_t offset) {
    if (!Has(offset, 4)) return Damaged(), 0.0;
    uint32_t bits = static_cast<uint32_t>(bytes_[offset]) | (static_cast<uint32_t>(bytes_[offset + 1]) << 8) |
                    (static_cast<uint32_t>(bytes_[offset + 2]) << 16) | (static_cast<uint32_t>(bytes_[offset + 3]) << 24);
    float f;
    std::memcpy(&f, &bits, 4);
    return static_cast<double>(f);
  }
  // The text at the offset up to its first zero byte, never past maxBytes
  // nor the image's end.
  CStr Text(size_t offset, size_t maxBytes) {
    if (offset >= bytes_.size()) return Damaged(), CStr();
    const size_t n = std::min(maxBytes, bytes_.size() - offset);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + offset), n);
    if (size_t z = s.find('\0'); z != std::string::npos) s.resize(z);
    return CStr(s.c_str());
  }
  // A stored point count bounded: negative counts give none, counts past
  // the record's capacity or the image's end are cut, both marking the
  // image damaged.
  uint16_t Count(size_t countOffset, size_t firstValue, uint16_t capacity) {
    const int16_t stored = S16(countOffset);
    if (stored < 0) return Damaged(), 0;
    uint16_t n = static_cast<uint16_t>(stored);
    if (n > capacity) {
      Damaged();
      n = capacity;
    }
    const size_t fit = firstValue <= bytes_.size() ? (bytes_.size() - firstValue) / 4 : 0;
    if (n > fit) {
      Damaged();
      n = static_cast<uint16_t>(fit);
    }
    return n;
  }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  bool IsWhole() const { return whole_; }

 private:
  void Damaged() { whole_ = false; }
  std::span<const uint8_t> bytes_;
  bool whole_ = true;
};

// Where the description of the SI, SK and SM records ends: their first
// setting follows it.
constexpr size_t kLegacyDescriptionBytes = 0x19;

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CGasAdsAnalysisCond::CGasAdsAnalysisCond(const CFileSpec& path, EHrxState state)
    : CCoordSubset(path, state, false),
      AnalysisAdsorptive(std::make_unique<CAnalysisCondAdsorptiveData>(this)),
      PrepBackfillAdsorptive(std::make_unique<CPrepBackfillAdsorptiveData>(this)),
      PsatAdsorptive(std::make_unique<CPsatAdsorptiveData>(this)),
      TermBackfillAdsorptive(std::make_unique<CTermBackfillAdsorptiveData>(this)),
      PressureOptions(this),
      DoseOptions(this),
      Preparation(this, PrepBackfillAdsorptive.get()),
      FreeSpace(this),
      Equilibration(this),
      Backfill(this, TermBackfillAdsorptive.get()),
      PressureTable(GetGasAdsReportList()),
      PoAndT(this, PsatAdsorptive.get()) {
  Construct();
}

CGasAdsAnalysisCond::CGasAdsAnalysisCond(CCoordSubset* parent)
    : CCoordSubset(parent),
      AnalysisAdsorptive(std::make_unique<CAnalysisCondAdsorptiveData>(this)),
      PrepBackfillAdsorptive(std::make_unique<CPrepBackfillAdsorptiveData>(this)),
      PsatAdsorptive(std::make_unique<CPsatAdsorptiveData>(this)),
      TermBackfillAdsorptive(std::make_unique<CTermBackfillAdsorptiveData>(this)),
      PressureOptions(this),
      DoseOptions(this),
      Preparation(this, PrepBackfillAdsorptive.get()),
      FreeSpace(this),
      Equilibration(this),
      Backfill(this, TermBackfillAdsorptive.get()),
      PressureTable(GetGasAdsReportList()),
      PoAndT(this, PsatAdsorptive.get()) {
  Construct();
}

CGasAdsAnalysisCond::~CGasAdsAnalysisCond() = default;

void CGasAdsAnalysisCond::Construct() {
  OptionSwitch1 = 0;
  OptionSwitch2 = 0;
  InitNew();
  if (GetParent()) {
    RegisterKey();
    if (!ReadFollows()) ReadFromFile(GetSubsetFile());
  } else {
    Register();  // reads the record, or resets it when that fails
  }
}

CGasAdsAdsorptiveData* CGasAdsAnalysisCond::StoredAdsorptive(int i) const {
  switch (i) {
    case 0: return PrepBackfillAdsorptive.get();
    case 1: return PsatAdsorptive.get();
    case 2: return TermBackfillAdsorptive.get();
    default: return AnalysisAdsorptive.get();
  }
}

void CGasAdsAnalysisCond::InitNew() {
  Description = CStr(IDS_NEW_DESCRIPTION);
  IsoCollectType = AtTargetPressures;
  Preparation.Reset();
  FreeSpace.Reset();
  Equilibration.Reset();
  Backfill.InitNew();
  PressureOptions.Reset();
  DoseOptions.Reset();
  PoAndT.Reset();
  OptionSwitch1 = 0;
  OptionSwitch2 = 0;
  PressureTable.RemoveAll();
  CPressureData first;
  first.ValueRef(1) = 1e-9;
  PressureTable.Add(first);
  PressureTable.Reset();
  PressureTable.SetPressureMode(0);
  if (!GetParent()) {
    if (CSubsetFile* file = GetSubsetFile()) {
      CFileManager* fm = CFileManager::Get();
      if (file->GetAttribute(FATTR_APP_NAME).IsEmpty() && fm)
        file->SetAttribute(FATTR_APP_NAME, fm->GetAppName(GetTypeId()));
      file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
      file->SetAttribute(FATTR_KIND, CStr(u"AnlCond"));
    }
  }
}

// ---------------------------------------------------------------------------
// Body

bool CGasAdsAnalysisCond::Write(std::ostream& os) {
  Description.Write(os);
  WriteLE(os, IsoCollectType);
  Preparation.Save(os);
  FreeSpace.Save(os);
  Equilibration.Save(os);
  Backfill.Save(os);
  PressureTable.Save(os);
  PressureOptions.Save(os);
  DoseOptions.Save(os);
  PoAndT.Save(os);
  WriteLE(os, OptionSwitch1);
  WriteLE(os, OptionSwitch2);
  return os.good();
}

bool CGasAdsAnalysisCond::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 9)
    Description.Read(is);
  else
    Description.ReadAnsi(is, v == 1 ? 60 : 41);
  OptionSwitch1 = 0;
  if (v >= 5) {
    ReadLE(is, IsoCollectType);
    // The nested records in a chain that stops at the first failure; the
    // ones after it keep their values.
    CDataContainer* chain[] = {&Preparation, &FreeSpace, &Equilibration, &Backfill,
                               &PressureTable, &PressureOptions, &DoseOptions, &PoAndT};
    for (CDataContainer* c : chain)
      if (!is.good() || !c->Load(is)) break;
    if (v >= 8) ReadLE(is, OptionSwitch1);
    if (v >= 11) {
      ReadLE(is, OptionSwitch2);
    } else {
      OptionSwitch2 = 0;
      if (v == 6) {
        uint16_t a = 0, b = 0, discarded = 0;
        double d = 0;
        ReadLE(is, a);
        ReadLE(is, d);
        ReadLE(is, b);
        ReadLE(is, discarded);
        Equilibration.SetMethodWords(a, b);
        Preparation.EvacuationRatePerMinute = d;
      } else if (v == 5) {
        Equilibration.SetMethodWords(0, CGasAdsAnalysisEquil::kDefaultMethodValue);
        Preparation.EvacuationRatePerMinute = 300.0;
      }
    }
  } else {
    ReadOldestLayout(is, v);
  }
  // The targets are always read as relative pressures.
  PressureTable.SetPressureMode(0);
  return is.good();
}

void CGasAdsAnalysisCond::ReadOldestLayout(std::istream& is, uint8_t v) {
  const bool descriptionRead = is.good();
  uint16_t a = 0, b = 0, f = 0, g = 0, i = 0, j = 0, m = 0, n = 0, o = 0;
  double c = 0, d = 0, e = 0, h = 0, k = 0;
  ReadLE(is, a);
  ReadLE(is, b);
  ReadLE(is, c);
  ReadLE(is, d);
  ReadLE(is, e);
  ReadLE(is, f);
  ReadLE(is, g);
  ReadLE(is, h);
  ReadLE(is, i);
  ReadLE(is, j);
  ReadLE(is, k);
  if (v >= 3) {
    uint8_t discarded = 0;
    ReadLE(is, discarded);
  }
  ReadLE(is, m);
  if (v >= 3) {
    ReadLE(is, n);
    ReadLE(is, o);
  }
  if (descriptionRead && is.good()) {
    CDataContainer* chain[] = {&PressureTable, &FreeSpace, &PressureOptions, &PoAndT};
    for (CDataContainer* rec : chain)
      if (!is.good() || !rec->Load(is)) break;
  }
  // The values of this layout go to the records that took them over.
  Equilibration.SetSingleInterval(a);
  PressureOptions.VolumeIncrementOn = b;
  PressureOptions.MaxVolumeIncrement = c;
  PressureOptions.RelativeTolerance = d;
  PressureOptions.AbsoluteTolerance = e;
  Equilibration.SetHighPressureDelay(f);
  Preparation.UnrestrictedEvacuation = static_cast<int16_t>(g);
  Preparation.UnrestrictedFromPressure = h;
  Preparation.TimedTest = static_cast<int16_t>(i);
  Preparation.TimedTestDuration = static_cast<int16_t>(j);
  Preparation.EvacuationTime = k;
  Backfill.GasName = CGasAdsAnalysisBackf::GasNameFromWord(m);
  if (v >= 3) {
    Backfill.BackfillOption = n;
    Backfill.BackfillEnabled = o;
  }
  if (v <= 3) PressureTable.ClearModeForOldVersion();
  IsoCollectType = AtTargetPressures;
  Equilibration.SetMethodWords(0, CGasAdsAnalysisEquil::kDefaultMethodValue);
  Preparation.EvacuationRatePerMinute = 300.0;
}

// ---------------------------------------------------------------------------
// File level

uint16_t CGasAdsAnalysisCond::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  // A new sample or a new file: the defaults.
  if (!FileHasSubset(file, GetTypeId())) {
    InitNew();
    return 1;
  }
  if (!CCoordSubset::ReadFromFile(file)) return 0;
  // Before version 10 the gases were not stored with the conditions.
  if (GetStoredVersion() <= 9) return 1;
  for (int i = 0; i < 4; ++i) {
    CGasAdsAdsorptiveData* a = StoredAdsorptive(i);
    if (!FileHasSubset(file, a->GetTypeId()) || !a->ReadFromFile(file)) {
      InitNew();
      return 0;
    }
  }
  return 1;
}

int CGasAdsAnalysisCond::WriteToFile(CSubsetFile* file) {
  int r = CCoordSubset::WriteToFile(file);
  for (int i = 0; i < 4 && r; ++i) r = StoredAdsorptive(i)->WriteToFile(file);
  if (GetParent()) return r;
  // A failed write leaves the file's attributes as they were too: the save
  // around it keeps the file's old content whole.
  if (!r || !file) return 0;
  WriteRootAttributes(*file, CStr(u"AnlCond"));
  return 1;
}

// ---------------------------------------------------------------------------
// Queries

unsigned CGasAdsAnalysisCond::GetEditorTemplateId() const {
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(1028)) return 5180;
  if (o.IsOn(1046)) return 5459;
  if (o.IsOn(1040)) return 5032;
  return 5466;
}

double CGasAdsAnalysisCond::GetLowPressureDose() const {
  if (PressureOptions.LowPressureRangeOn) return PressureOptions.LowPressureRangeDose;
  if (PressureOptions.LowPressureDoseOn) return PressureOptions.LowPressureDose;
  if (GetSubsetOptions().IsOn(1046) && PressureTable.GetCount() > 0) return PressureTable.GetRow(0).doseIncrement;
  return 0.0;
}

void CGasAdsAnalysisCond::GetEquilibrationIntervalRange(uint16_t& shortest, uint16_t& longest) const {
  shortest = longest = Equilibration.Rows[0].interval;
  if (!GetSubsetOptions().IsOn(1046) || PressureTable.GetCount() == 0) return;
  shortest = longest = PressureTable.GetRow(0).equilibrationInterval;
  for (uint16_t i = 1; i < PressureTable.GetCount(); ++i) {
    const uint16_t t = PressureTable.GetRow(i).equilibrationInterval;
    shortest = std::min(shortest, t);
    longest = std::max(longest, t);
  }
}

// ---------------------------------------------------------------------------
// Report

CReportItem* CGasAdsAnalysisCond::AddReportTable(CReportModel* model, CReportItem* anchor) {
  return AddReportTable(model, anchor, true, true, true);
}

CReportItem* CGasAdsAnalysisCond::AddExportReportTable(CReportModel* model, CReportItem* anchor,
                                                       const CExportOptions& options) {
  if (model && !anchor && model->GetPageCount()) anchor = (model->GetPagesEnd() - 1)->get();
  return AddReportTable(model, anchor, options.GetFlag(5), true, options.GetFlag(0));
}

CReportItem* CGasAdsAnalysisCond::AddReportTable(CReportModel* model, CReportItem* anchor, bool withPressureTable,
                                                 bool measured, bool showLabels) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(Description).get();
  CReportDataItemBase* last = BuildReportTable(page, item, measured, withPressureTable, showLabels);
  return last ? static_cast<CReportItem*>(last) : anchor;
}

CReportDataItemBase* CGasAdsAnalysisCond::BuildReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                           bool full, bool withPressureTable, bool showLabels) const {
  if (!page) return after;
  const CSubsetOptions& o = GetSubsetOptions();
  const bool absolute = OptionSwitch1 != 0;
  {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
    if (full) {
      t->AddIdRow(IDS_DESCRIPTION, Description);
      if (o.IsOn(1028))
        t->AddIdIdRow(IDS_COLLECT_ROW, IsoCollectType == AtTargetPressures ? IDS_COLLECT_TARGETS : IDS_COLLECT_DOSING);
      if (o.IsOn(1025)) t->AddBoolRow(IDS_SWITCH1, OptionSwitch1 != 0);
      if (o.IsOn(1026)) t->AddBoolRow(IDS_SWITCH2, OptionSwitch2 != 0);
    } else {
      t->AddIdRow(IDS_SHORT_ROW, CStr());
    }
    after = t->GetItem(after);
  }
  if (withPressureTable && IsoCollectType == AtTargetPressures)
    after = PressureTable.BuildTableText(page, after, absolute, o.IsOn(1046), showLabels);
  after = Preparation.AddReportRows(page, after, showLabels);
  after = FreeSpace.AddReportRows(page, after, showLabels);
  after = PoAndT.BuildReportTable(page, after, showLabels);
  if (o.IsOn(8204)) {
    if (IsoCollectType == ByDosing)
      after = DoseOptions.AddReportTable(page, after, absolute, showLabels);
    else
      after = PressureOptions.AddReportTable(page, after, absolute, showLabels);
  }
  if (!o.IsOn(1046)) after = Equilibration.AddReportTables(page, after, absolute, showLabels);
  if (o.IsOn(1027)) after = Backfill.AddReportTable(page, after, showLabels);
  return after;
}

// ---------------------------------------------------------------------------
// Older instruments' data

void CGasAdsAnalysisCond::ReplaceRows(const std::vector<double>& values) {
  PressureTable.RemoveAll();
  for (double v : values) {
    CPressureData row;
    row.ValueRef(1) = v;
    PressureTable.Add(row);
  }
}

void CGasAdsAnalysisCond::SetCommonLegacy(std::span<const uint8_t> image, bool bathFromImage) {
  CLegacyImage img(image);
  Description = img.Text(0, kLegacyDescriptionBytes);
  PoAndT.BathTemperature = DBathTemp(bathFromImage ? img.F32(0x27) : kLegacyBathTemperature);
  PoAndT.TempOption = kTempEntered;
  Backfill.BackfillOption = 1;
  Backfill.BackfillEnabled = 1;
  Backfill.GasName = CStr(u"N2");
}

bool CGasAdsAnalysisCond::SetFromMgdImage(std::span<const uint8_t> image) {
  InitNew();
  CLegacyImage img(image);
  Preparation.EvacuationTime = img.F32(0x100);
  Equilibration.SetSingleInterval(img.U16(0x205A));
  FreeSpace.FreeSpaceType = kFreeSpaceMeasured;
  PoAndT.PoOption = kPoEntered;
  PoAndT.SetPoPress(img.F32(0x214C));
  PoAndT.BathTemperature = DBathTemp(kLegacyBathTemperature);
  PoAndT.TempOption = kTempEntered;
  // Two lists of 1000 slots each; the second list's first slot is not a point.
  constexpr size_t kFirst = 0x116, kSecond = 0x10B8;
  constexpr uint16_t kCapacity = 1000;
  if (img.S16(0x112) != 0 || img.S16(0x10B6) != 0) {
    std::vector<double> values;
    const uint16_t n1 = img.Count(0x112, kFirst, kCapacity);
    for (uint16_t i = 0; i < n1; ++i) values.push_back(img.F32(kFirst + 4u * i));
    const uint16_t n2 = img.Count(0x10B6, kSecond, kCapacity);
    for (uint16_t i = 1; i < n2; ++i) values.push_back(img.F32(kSecond + 4u * i));
    ReplaceRows(values);
  }
  PressureTable.SetPressureMode(0);
  return img.IsWhole();
}

void CGasAdsAnalysisCond::SetFromImportedRecord(const SImportedConditions& record) {
  Description = FormatTextWith(CStr(u"%s  (%s)"), CStr(IDS_IMPORTED_DESCRIPTION).ToWide(),
                               (record.propertySource.IsEmpty() ? CStr(IDS_OWN_EQUATIONS_OF_STATE)
                                                                : record.propertySource).ToWide());
  FreeSpace.FreeSpaceType = kFreeSpaceMeasured;
  FreeSpace.FreespaceVolume1 = DFreespaceVolume(record.freeSpace1);
  FreeSpace.FreespaceVolume2 = DFreespaceVolume(record.freeSpace2);
  PoAndT.PoOption = kPoEntered;
  PoAndT.SetPoPress(record.po);
  PoAndT.TempOption = kTempEntered;
  PoAndT.BathTemperature = DBathTemp(record.bathTemperature);
  OptionSwitch1 = 1;
  OptionSwitch2 = 0;
  PressureTable.SetPressureMode(1);
}

namespace {

// The measured Po or the record's own, and the Po option that goes with it.
double TakePo(CLegacyImage& img, PoAndTDC& po, size_t flagAt, size_t valueAt, double callerPo, uint16_t measured) {
  double divisor;
  if (img.Byte(flagAt) != 0 && callerPo != 0) {
    po.PoOption = measured;
    divisor = callerPo;
  } else {
    po.PoOption = kPoEntered;
    divisor = img.F32(valueAt);
  }
  po.SetPoPress(img.F32(valueAt));
  return divisor;
}

// Absolute points become relative ones; a divisor that cannot give a
// pressure leaves them as read.
void ToRelative(std::vector<double>& values, bool relative, double divisor, bool& whole) {
  if (relative) return;
  if (!(divisor > 0)) {
    whole = false;
    return;
  }
  for (double& v : values) v /= divisor;
}

}  // namespace

bool CGasAdsAnalysisCond::SetFromSkRecord(std::span<const uint8_t> image, double po, bool relative, int) {
  CLegacyImage img(image);
  SetCommonLegacy(image, false);
  Equilibration.SetSingleInterval(img.U16(0x1D));
  PressureOptions.VolumeIncrementOn = 0;
  PressureOptions.AbsoluteTolerance = img.F32(0x1F);
  PressureOptions.RelativeTolerance = img.F32(0x23);
  PressureOptions.LowPressureDoseOn = 0;
  PressureOptions.LowPressureRangeOn = 0;
  Preparation.UnrestrictedFromPressure = 10.0;
  Preparation.UnrestrictedEvacuation = img.Byte(0x19) != 0;
  Preparation.TimedTest = img.Byte(0x1A) != 0;
  Preparation.TimedTestDuration = static_cast<int16_t>(img.U16(0x1B));
  if (img.Byte(0x3E) == 1) {
    FreeSpace.Type0Option = 0;
    FreeSpace.OutgasEnabled = 1;
    FreeSpace.OutgasDuration = DOutgasDuration(img.U16(0x28));
  }
  const double divisor = TakePo(img, PoAndT, 0x27, 0x2A, po, kPoMeasured);
  PoAndT.PoMeasurementInterval = DPoMeasurementInterval(img.S16(0x28));
  std::vector<double> values;
  const uint16_t n = img.Count(0x58, 0x5A, kMaxImportedPoints);
  for (uint16_t i = 0; i < n; ++i) values.push_back(img.F32(0x5A + 4u * i));
  bool whole = img.IsWhole();
  ToRelative(values, relative, divisor, whole);
  ReplaceRows(values);
  PressureTable.FlagsFromPointBits(image, 0x3F);
  PressureTable.SetPressureMode(0);
  return whole;
}

bool CGasAdsAnalysisCond::SetFromSmRecord(std::span<const uint8_t> image, double po, bool relative, int, uint16_t,
                                          uint16_t) {
  CLegacyImage img(image);
  SetCommonLegacy(image, true);
  Preparation.EvacuationTime = img.F32(0x19);
  Equilibration.SetSingleInterval(img.U16(0x37));
  PressureOptions.VolumeIncrementOn = 0;
  PressureOptions.AbsoluteTolerance = img.F32(0x39);
  PressureOptions.RelativeTolerance = img.F32(0x3D);
  PressureOptions.LowPressureRangeOn = 1;
  PressureOptions.LowPressureDoseOn = 0;
  PressureOptions.LowPressureRangeDose = img.F32(0x2C);
  PressureOptions.RangeLowerBound = img.F32(0x41);
  PressureOptions.RangeUpperBound = img.F32(0x45);
  Preparation.UnrestrictedEvacuation = img.Byte(0x1D) != 0;
  Preparation.UnrestrictedFromPressure = img.F32(0x1E);
  Preparation.TimedTest = img.Byte(0x22) != 0;
  Preparation.TimedTestDuration = static_cast<int16_t>(img.U16(0x23));
  if (img.Byte(0x49) != 0) {
    FreeSpace.FreeSpaceType = kFreeSpaceMeasured;
  } else {
    FreeSpace.FreeSpaceType = kFreeSpaceEntered;
    if (const double v = img.F32(0x4A); v != 0) FreeSpace.FreespaceVolume1 = DFreespaceVolume(v);
    if (const double v = img.F32(0x4E); v != 0) FreeSpace.FreespaceVolume2 = DFreespaceVolume(v);
  }
  FreeSpace.EvacuationTime = DEvacuationTime(img.F32(0x52));
  FreeSpace.OutgasEnabled = static_cast<int8_t>(img.Byte(0x22));
  FreeSpace.OutgasDuration = DOutgasDuration(img.U16(0x25));
  const double divisor = TakePo(img, PoAndT, 0x30, 0x33, po, kPoMeasured);
  PoAndT.PoMeasurementInterval = DPoMeasurementInterval(img.S16(0x31));
  std::vector<double> values;
  const uint16_t n = img.Count(0x73, 0x75, kMaxImportedPoints);
  for (uint16_t i = 0; i < n; ++i) values.push_back(img.F32(0x75 + 4u * i));
  bool whole = img.IsWhole();
  ToRelative(values, relative, divisor, whole);
  ReplaceRows(values);
  PressureTable.FlagsFromPointBitsAlt(image, 0x5A);
  PressureTable.SetPressureMode(0);
  return whole;
}

bool CGasAdsAnalysisCond::SetFromSiRecord(std::span<const uint8_t> image, double po, bool relative, int dataKind,
                                          uint16_t, uint16_t secondSwitch, CStr& message) {
  CLegacyImage img(image);
  SetCommonLegacy(image, false);
  Equilibration.SetSingleInterval(img.U16(0x1D));
  PressureOptions.VolumeIncrementOn = 0;
  PressureOptions.AbsoluteTolerance = img.F32(0x1F);
  PressureOptions.RelativeTolerance = img.F32(0x23);
  Preparation.UnrestrictedEvacuation = img.Byte(0x19) != 0;
  Preparation.TimedTest = img.Byte(0x1A) != 0;
  Preparation.TimedTestDuration = static_cast<int16_t>(img.U16(0x1B));
  Preparation.UnrestrictedFromPressure = 10.0;
  if (const double dose = img.F32(0x2E); dose > 0) {
    PressureOptions.LowPressureDoseOn = 1;
    PressureOptions.LowPressureDose = dose;
  } else {
    PressureOptions.LowPressureDoseOn = 0;
  }
  PressureOptions.LowPressureRangeOn = 0;
  double divisor;
  if (dataKind != 4) {
    divisor = TakePo(img, PoAndT, 0x27, 0x2A, po, kPoMeasured);
    PoAndT.PoMeasurementInterval = DPoMeasurementInterval(img.S16(0x28));
  } else {
    if (secondSwitch == 0) {
      FreeSpace.Type0Option = 0;
    } else {
      FreeSpace.Type0Option = 1;
      FreeSpace.EvacuationTime = DEvacuationTime(0.25);
    }
    divisor = TakePo(img, PoAndT, 0x27, 0x2A, po, kPoFromPsatGas);
    PoAndT.PoMeasurementInterval = DPoMeasurementInterval(img.S16(0x28));
    FreeSpace.OutgasEnabled = 1;
    FreeSpace.OutgasDuration = DOutgasDuration(img.U16(0x28));
  }
  std::vector<double> v;
  const uint16_t n = img.Count(0x57, 0x59, kMaxImportedPoints);
  for (uint16_t i = 0; i < n; ++i) v.push_back(img.F32(0x59 + 4u * i));
  // The run from the smallest value: rising up to the largest, falling
  // after it; a point against the run and the points before the smallest
  // are dropped.
  std::vector<double> kept;
  bool dropped = false;
  if (!v.empty()) {
    const size_t lo = static_cast<size_t>(std::min_element(v.begin(), v.end()) - v.begin());
    const size_t hi = static_cast<size_t>(std::max_element(v.begin(), v.end()) - v.begin());
    dropped = lo > 0;
    double previous = 0;
    bool rising = hi >= lo;
    for (size_t i = lo; i < v.size(); ++i) {
      const bool keep = rising ? v[i] >= previous : (kept.empty() || v[i] <= previous);
      if (keep) {
        kept.push_back(v[i]);
        previous = v[i];
      } else {
        dropped = true;
      }
      if (i == hi) rising = false;
    }
  }
  if (dropped) message = CStr::FromUtf8(message.ToUtf8() + CStr(IDS_POINTS_DROPPED).ToUtf8());
  bool whole = img.IsWhole();
  ToRelative(kept, relative, divisor, whole);
  ReplaceRows(kept);
  PressureTable.FlagsFromPointBits(image, 0x3E);
  PressureTable.SetPressureMode(0);
  return whole;
}

// ---------------------------------------------------------------------------
// Factories

CGasAdsAnalysisCond* NewGasAdsAnalysisCond(const CFileSpec& path, EHrxState state) {
  return new CGasAdsAnalysisCond(path, state);
}

void UseGasAdsAnalysisCondRecord() {
  RegisterGasAdsAnalysisCondMeta();
  SGasAdsRecordFactories& f = GasAdsRecordFactories();
  f.analysis = [](CCoordSubset* s) -> std::unique_ptr<CCoordSubset> { return std::make_unique<CGasAdsAnalysisCond>(s); };
  f.analysisCreator = [](const CFileSpec& path, EHrxState state) -> CCoordSubset* {
    return NewGasAdsAnalysisCond(path, state);
  };
}

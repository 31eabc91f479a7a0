#include "gasads/SampleTubeData.h"

#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : unsigned {
  IDS_STEM_SMALL = 7592,
  IDS_SEAL_0 = 7001,
  IDS_SEAL_1 = 7002,
  IDS_SEAL_2 = 7003,
  IDS_SEAL_FRIT = 7606,
  IDS_NOT_AVAILABLE = 10400,
  IDS_CM3 = 10291,
  IDS_DESCRIPTION = 7591,
  IDS_WARM_FS = 6995,
  IDS_COLD_FS = 6996,
  IDS_NONIDEALITY = 6999,
  IDS_OPTION1 = 7602,
  IDS_OPTION2 = 7603,
  IDS_SEAL = 7000,
  IDS_STEM = 7590,
  IDS_TUBE_VOLUME = 7601,
  IDS_SYSTEM_VOLUME = 6990,
  IDS_WARM_STEM = 6991,
  IDS_COLD_STEM = 6992,
  IDS_WARM_EXTRA = 6993,
  IDS_COLD_EXTRA = 6994,
  IDS_UNITS_COLUMN = 6973,
};

template <class Q>
bool ReadQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

CStr VolumeText(const TFormattedNumeric<double>& q) {
  return q.Format() + CStr(u" ") + CStr(IDS_CM3);
}

}  // namespace

CStr SampleTubeStemSizeLabel(uint16_t stem) {
  return CStr(stem <= 2 ? IDS_STEM_SMALL + stem : IDS_NOT_AVAILABLE);
}

double PortVolumeCorrection(double portVolume) { return portVolume <= 0 ? 0 : portVolume - 2.77; }

// ---- system data

void CSampleTubeSystemData::Reset() {
  SystemVolume = DSampleTubeVolume();
  for (size_t i = 0; i < kStemSizes; ++i) {
    WarmStemVolume[i] = DSampleTubeVolume();
    ColdStemVolume[i] = DSampleTubeVolume();
    WarmExtraVolume[i] = DSampleTubeVolume();
    ColdExtraVolume[i] = DSampleTubeVolume();
  }
}

bool CSampleTubeSystemData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!ReadQuantity(is, SystemVolume)) return false;
  for (size_t i = 0; i < kStemSizes; ++i) {
    if (!ReadQuantity(is, WarmStemVolume[i])) return false;
    if (v >= 2) {
      if (!ReadQuantity(is, ColdStemVolume[i])) return false;
    } else {
      // Older tubes had no cold stem volume: nothing is added, not the default.
      ColdStemVolume[i] = DSampleTubeVolume(0.0);
    }
    if (!ReadQuantity(is, WarmExtraVolume[i]) || !ReadQuantity(is, ColdExtraVolume[i])) return false;
  }
  return is.good();
}

bool CSampleTubeSystemData::Write(std::ostream& os) {
  WriteLE(os, SystemVolume.GetValue());
  for (size_t i = 0; i < kStemSizes; ++i) {
    WriteLE(os, WarmStemVolume[i].GetValue());
    WriteLE(os, ColdStemVolume[i].GetValue());
    WriteLE(os, WarmExtraVolume[i].GetValue());
    WriteLE(os, ColdExtraVolume[i].GetValue());
  }
  return os.good();
}

bool CSampleTubeSystemData::operator==(const CSampleTubeSystemData& o) const {
  if (SystemVolume.GetValue() != o.SystemVolume.GetValue()) return false;
  for (size_t i = 0; i < kStemSizes; ++i) {
    if (WarmStemVolume[i].GetValue() != o.WarmStemVolume[i].GetValue() ||
        ColdStemVolume[i].GetValue() != o.ColdStemVolume[i].GetValue() ||
        WarmExtraVolume[i].GetValue() != o.WarmExtraVolume[i].GetValue() ||
        ColdExtraVolume[i].GetValue() != o.ColdExtraVolume[i].GetValue())
      return false;
  }
  return true;
}

CReportDataItemBase* CSampleTubeSystemData::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                           bool showLabels) const {
  auto params = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(CSampleTubeData::IDS_SAMPLE_TUBE)), 75, 775);
  params->AddTextRow(CStr(IDS_SYSTEM_VOLUME), VolumeText(SystemVolume));
  CReportDataItemBase* item = params->GetItem(after);
  auto table = CReportStdTable::CreateTitled(true, page, CFormattedText(CStr(u" ")), 5, 75, 775);
  table->SetColumnTitle(0, CFormattedText(CStr(u" ")));
  for (uint16_t i = 0; i < 3; ++i) table->SetColumnTitle(static_cast<uint16_t>(i + 1), CFormattedText(CStr(IDS_STEM_SMALL + i)));
  table->SetColumnTitle(4, CFormattedText(CStr(IDS_UNITS_COLUMN)));
  const std::pair<unsigned, const Volumes*> rows[] = {
      {IDS_WARM_STEM, &WarmStemVolume},
      {IDS_COLD_STEM, &ColdStemVolume},
      {IDS_WARM_EXTRA, &WarmExtraVolume},
      {IDS_COLD_EXTRA, &ColdExtraVolume},
  };
  for (const auto& [label, vols] : rows) {
    table->AddColumnText(0, CStr(label));
    for (uint16_t i = 0; i < 3; ++i) table->AddColumnText(static_cast<uint16_t>(i + 1), (*vols)[i].Format());
    table->AddColumnText(4, CStr(IDS_CM3));
  }
  return table->GetItem(item);
}

// ---- tube data

CSampleTubeData::CSampleTubeData(CCoordSubset* link) : CLinkSubsetOptions(link) { Reset(); }

CSampleTubeData::CSampleTubeData(const CSampleTubeData& o) : CDataContainer(o), CLinkSubsetOptions(o) {
  *this = o;
}

CSampleTubeData& CSampleTubeData::operator=(const CSampleTubeData& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  Description = o.Description;
  TubeType = o.TubeType;
  TubeOption1 = o.TubeOption1;
  TubeOption2 = o.TubeOption2;
  StemSize = o.StemSize;
  TubeVolume = o.TubeVolume;
  HasSystemData = o.HasSystemData;
  SystemData = o.SystemData;
  WarmFreeSpace = o.WarmFreeSpace;
  ColdFreeSpace = o.ColdFreeSpace;
  NonIdeality = o.NonIdeality;
  SealType = o.SealType;
  return *this;
}

void CSampleTubeData::Reset() {
  Description = CStr(IDS_SAMPLE_TUBE);
  TubeType = kDefaultTubeType;
  TubeOption1 = 0;
  TubeOption2 = 0;
  StemSize = kStemMedium;
  TubeVolume = DSampleTubeVolume();
  HasSystemData = 0;
  SystemData.Reset();
  WarmFreeSpace = DFreespaceVolume();
  ColdFreeSpace = DFreespaceVolume();
  NonIdeality = DNonIdeality();
  SealType = kSealNone;
}

bool CSampleTubeData::SameValues(const CSampleTubeData& o) const {
  return Description == o.Description && TubeType == o.TubeType && TubeOption1 == o.TubeOption1 &&
         TubeOption2 == o.TubeOption2 && StemSize == o.StemSize && TubeVolume.GetValue() == o.TubeVolume.GetValue() &&
         HasSystemData == o.HasSystemData && SystemData == o.SystemData &&
         WarmFreeSpace.GetValue() == o.WarmFreeSpace.GetValue() &&
         ColdFreeSpace.GetValue() == o.ColdFreeSpace.GetValue() &&
         NonIdeality.GetValue() == o.NonIdeality.GetValue() && SealType == o.SealType;
}

bool CSampleTubeData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  const CSubsetOptions& opts = GetSubsetOptions();
  const int16_t hadSystemData = HasSystemData;
  const CSampleTubeSystemData keptSystemData = SystemData;

  if (v >= 5)
    Description.Read(is);
  else
    Description.ReadAnsi(is, 51);
  if (!is) return false;
  if (!ReadLE(is, StemSize) || !ReadQuantity(is, TubeVolume)) return false;
  const bool goodBeforeOptions = is.good();
  if (!ReadLE(is, TubeOption1) || !ReadLE(is, TubeOption2) || !ReadLE(is, HasSystemData)) return false;
  if (goodBeforeOptions && !SystemData.Load(is)) return false;
  if (hadSystemData != 0 && HasSystemData == 0) {
    // A tube that carries calibrated volumes keeps them when it reads a tube
    // without any.
    HasSystemData = hadSystemData;
    SystemData = keptSystemData;
  }
  if (v >= 2) {
    if (!ReadLE(is, TubeType)) return false;
    if (TubeType == kTubeKind0 && !opts.IsOn(1040) && !opts.IsOn(8208)) TubeType = kTubeKind1;
    if (!ReadQuantity(is, WarmFreeSpace) || !ReadQuantity(is, ColdFreeSpace)) return false;
    if (v == 3) {
      double port = 0;
      if (!ReadLE(is, port)) return false;
      if (opts.IsOn(8210)) {
        const double c = PortVolumeCorrection(port);
        WarmFreeSpace = DFreespaceVolume(WarmFreeSpace.GetValue() - c);
        ColdFreeSpace = DFreespaceVolume(ColdFreeSpace.GetValue() - c);
      }
    }
    if (!ReadQuantity(is, NonIdeality) || !ReadLE(is, SealType)) return false;
  } else {
    if (opts.IsOn(8210))
      TubeType = kTubeKind0;
    else if (opts.IsOn(1025) && !opts.IsOn(8208))
      TubeType = kTubeKind1;
    WarmFreeSpace = DFreespaceVolume();
    ColdFreeSpace = DFreespaceVolume();
    NonIdeality = DNonIdeality();
    SealType = kSealNone;
  }
  if (TubeType == kTubeKind0 && kDefaultTubeType == 2) TubeType = kTubeKind2;
  return !is.fail();
}

bool CSampleTubeData::Write(std::ostream& os) {
  Description.Write(os);
  WriteLE(os, StemSize);
  WriteLE(os, TubeVolume.GetValue());
  WriteLE(os, TubeOption1);
  WriteLE(os, TubeOption2);
  WriteLE(os, HasSystemData);
  if (!SystemData.Save(os)) return false;
  WriteLE(os, TubeType);
  WriteLE(os, WarmFreeSpace.GetValue());
  WriteLE(os, ColdFreeSpace.GetValue());
  WriteLE(os, NonIdeality.GetValue());
  WriteLE(os, SealType);
  return os.good();
}

double CSampleTubeData::GetWarmZoneVolume() const {
  const size_t s = StemSize < CSampleTubeSystemData::kStemSizes ? StemSize : 0;
  double v = SystemData.SystemVolume.GetValue() + SystemData.WarmStemVolume[s].GetValue();
  if (TubeOption2 == 0) v += SystemData.WarmExtraVolume[s].GetValue();
  return v;
}

double CSampleTubeData::GetColdZoneVolume() const {
  const size_t s = StemSize < CSampleTubeSystemData::kStemSizes ? StemSize : 0;
  double v = TubeVolume.GetValue() + SystemData.ColdStemVolume[s].GetValue();
  if (TubeOption2 == 0) v += SystemData.ColdExtraVolume[s].GetValue();
  return v;
}

CStr CSampleTubeData::TubeTypeLabel(uint16_t type) {
  switch (type) {
    case kTubeKind0: return CStr(u"Cosp");
    case kTubeKind1: return CStr(u"Drux");
    case kTubeKind2: return CStr(u"Hilp");
    default: return CStr(IDS_NOT_AVAILABLE);
  }
}

CStr CSampleTubeData::SealTypeLabel(uint16_t seal) {
  switch (seal) {
    case kSealNone: return CStr(IDS_SEAL_0);
    case kSealFrit: return CStr(IDS_SEAL_1) + CStr(u" / ") + CStr(IDS_SEAL_FRIT);
    case kSealCheck: return CStr(IDS_SEAL_2);
    default: return CStr(IDS_NOT_AVAILABLE);
  }
}

CReportDataItemBase* CSampleTubeData::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                     bool showLabels) const {
  const CSubsetOptions& opts = GetSubsetOptions();
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_SAMPLE_TUBE)), 75, 775);
  t->AddTextRow(CStr(IDS_DESCRIPTION), Description);
  if (TubeType != kTubeKind0) {
    t->AddTextRow(CStr(IDS_WARM_FS), VolumeText(WarmFreeSpace));
    t->AddTextRow(CStr(IDS_COLD_FS), VolumeText(ColdFreeSpace));
    if (opts.IsOn(8209)) t->AddTextRow(CStr(IDS_NONIDEALITY), NonIdeality.Format());
    t->AddBoolRow(IDS_OPTION1, TubeOption1 != 0);
    t->AddBoolRow(IDS_OPTION2, TubeOption2 != 0);
    t->AddTextRow(CStr(IDS_SEAL), CStr(TubeType == kTubeKind2 && SealType == kSealFrit ? IDS_SEAL_FRIT
                                       : SealType <= kSealCheck                       ? IDS_SEAL_0 + SealType
                                                                                      : IDS_NOT_AVAILABLE));
  } else {
    t->AddTextRow(CStr(IDS_STEM), SampleTubeStemSizeLabel(StemSize));
    t->AddTextRow(CStr(IDS_TUBE_VOLUME), VolumeText(TubeVolume));
    t->AddBoolRow(IDS_OPTION1, TubeOption1 != 0);
    t->AddBoolRow(IDS_OPTION2, TubeOption2 != 0);
  }
  CReportDataItemBase* item = t->GetItem(after);
  // The calibrated volumes are shown to the service only.
  if (HasSystemData != 0 && GetDocumentShell().IsServiceMode()) item = SystemData.AddReportTable(page, item, showLabels);
  return item;
}

namespace {

// An element of a three-volume array, labelled with the array's label and
// the element's index.
NMeta::SMemberLabel IndexedLabel(unsigned short id, size_t i) {
  return NMeta::SMemberLabel(NMeta::LabelFunc([id, i] {
    return CStr(static_cast<unsigned>(id)) + CStr(u"[") + CStr(std::to_wstring(i).c_str()) + CStr(u"]");
  }));
}

}  // namespace

void CSampleTubeSystemData::RegisterMeta() {
  using C = CSampleTubeSystemData;
  using NMeta::SMemberLabel;
  std::vector<NMeta::SMemberDesc> m;
  m.push_back(NMeta::MakeMemberMeta<C, DSampleTubeVolume>(SMemberLabel(uint16_t{8660}), &C::SystemVolume));
  const std::pair<unsigned short, Volumes C::*> arrays[] = {
      {8661, &C::WarmStemVolume}, {8662, &C::ColdStemVolume}, {8663, &C::WarmExtraVolume}, {8664, &C::ColdExtraVolume}};
  for (const auto& [label, member] : arrays) {
    const int32_t base = NMeta::MemberOffset(member);
    for (size_t i = 0; i < kStemSizes; ++i)
      m.push_back(NMeta::MakeMemberMeta<DSampleTubeVolume>(
          IndexedLabel(label, i), base + static_cast<int32_t>(i * sizeof(DSampleTubeVolume))));
  }
  NMeta::Register<C>(std::move(m), SMemberLabel(uint16_t{3449}));
}

void CSampleTubeData::RegisterMeta() {
  using C = CSampleTubeData;
  using NMeta::SMemberLabel;
  CSampleTubeSystemData::RegisterMeta();
  auto label = [](unsigned id) { return SMemberLabel(static_cast<uint16_t>(id)); };
  NMeta::TextConv<uint16_t> stem = [](const uint16_t& v) { return SampleTubeStemSizeLabel(v); };
  NMeta::TextConv<uint16_t> kind = [](const uint16_t& v) { return TubeTypeLabel(v); };
  NMeta::TextConv<uint16_t> seal = [](const uint16_t& v) { return SealTypeLabel(v); };
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, CStr>(label(3464), &C::Description),
      NMeta::MakeMemberMeta<C, uint16_t>(label(8653), &C::StemSize, stem),
      NMeta::MakeMemberMeta<C, DSampleTubeVolume>(label(3525), &C::TubeVolume),
      NMeta::MakeMemberMeta<C, int16_t>(label(8654), &C::TubeOption1),
      NMeta::MakeMemberMeta<C, int16_t>(label(8655), &C::TubeOption2),
      NMeta::MakeMemberMeta<C, int16_t>(label(8656), &C::HasSystemData),
      NMeta::MakeMemberMeta<C, CSampleTubeSystemData>(label(8657), &C::SystemData),
      NMeta::MakeMemberMeta<C, uint16_t>(label(3465), &C::TubeType, kind),
      NMeta::MakeMemberMeta<C, DFreespaceVolume>(label(8701), &C::WarmFreeSpace),
      NMeta::MakeMemberMeta<C, DFreespaceVolume>(label(8700), &C::ColdFreeSpace),
      NMeta::MakeMemberMeta<C, DNonIdeality>(label(8658), &C::NonIdeality),
      NMeta::MakeMemberMeta<C, uint16_t>(label(8659), &C::SealType, seal),
  }, label(8650));
}

namespace {
[[maybe_unused]] const bool g_sampleTubeDataMeta = (CSampleTubeData::RegisterMeta(), true);
}  // namespace

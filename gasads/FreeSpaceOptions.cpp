#include "gasads/FreeSpaceOptions.h"

#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : unsigned {
  IDS_TITLE = 6730,
  IDS_TYPE0_OPTION = 6695,
  IDS_EVACUATION_TIME = 6671,
  IDS_OUTGAS = 6696,
  IDS_OUTGAS_DURATION = 6697,
  IDS_VOLUME1 = 6693,
  IDS_VOLUME2 = 6694,
  IDS_VOLUME1_ALT = 6720,
  IDS_VOLUME2_ALT = 6721,
  IDS_TYPE1_VOLUME1 = 8250,
  IDS_TYPE1_VOLUME2 = 8251,
  IDS_NOT_AVAILABLE = 10400,
};

template <class Q>
bool ReadQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

template <class Q>
void DefaultWhenOutOfRange(Q& q, double fallback) {
  if (!q.IsInRange()) q = Q(fallback);
}

}  // namespace

CStr FreeSpaceTypeLabel(uint16_t type) {
  switch (type) {
    case 0: return CStr(8710u);
    case 1: return CStr(8711u);
    case 2: return CStr(3460u);
    case 3: return CStr(8712u);
    case 4: return CStr(3461u);
    case 5: return CStr(8714u) + CStr(u" (") + CStr(3461u) + CStr(u")");
    case 6: return CStr(8713u);
    default: return CStr(IDS_NOT_AVAILABLE);
  }
}

unsigned FreeSpaceTypeHeading(uint16_t type) {
  static const unsigned headings[] = {6687, 8249, 6692, 6690, 6691, 6691, 6700, 6701};
  return type < 8 ? headings[type] : 0;
}

CGasAdsFreespace::CGasAdsFreespace(CCoordSubset* link) : CLinkSubsetOptions(link) { Reset(); }

void CGasAdsFreespace::Reset() {
  FreeSpaceType = kFreeSpaceMeasured;
  Type0Option = 1;
  EvacuationTime = DEvacuationTime();
  OutgasEnabled = 0;
  OutgasDuration = DOutgasDuration();
  FreespaceVolume1 = DFreespaceVolume(kVolume1Default);
  FreespaceVolume2 = DFreespaceVolume(kVolume2Default);
  Type1EvacuationTime = DEvacuationTime();
  Type1FreespaceVolume1 = DFreespaceVolume(kVolume1Default);
  Type1FreespaceVolume2 = DFreespaceVolume(kVolume2Default);
}

bool CGasAdsFreespace::SameValues(const CGasAdsFreespace& o) const {
  return FreeSpaceType == o.FreeSpaceType && Type0Option == o.Type0Option &&
         EvacuationTime.GetValue() == o.EvacuationTime.GetValue() && OutgasEnabled == o.OutgasEnabled &&
         OutgasDuration.GetValue() == o.OutgasDuration.GetValue() &&
         FreespaceVolume1.GetValue() == o.FreespaceVolume1.GetValue() &&
         FreespaceVolume2.GetValue() == o.FreespaceVolume2.GetValue() &&
         Type1EvacuationTime.GetValue() == o.Type1EvacuationTime.GetValue() &&
         Type1FreespaceVolume1.GetValue() == o.Type1FreespaceVolume1.GetValue() &&
         Type1FreespaceVolume2.GetValue() == o.Type1FreespaceVolume2.GetValue();
}

bool CGasAdsFreespace::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 4) {
    if (!ReadLE(is, FreeSpaceType) || !ReadLE(is, Type0Option) || !ReadQuantity(is, EvacuationTime) ||
        !ReadLE(is, OutgasEnabled) || !ReadQuantity(is, OutgasDuration) || !ReadQuantity(is, FreespaceVolume1) ||
        !ReadQuantity(is, FreespaceVolume2) || !ReadQuantity(is, Type1EvacuationTime) ||
        !ReadQuantity(is, Type1FreespaceVolume1) || !ReadQuantity(is, Type1FreespaceVolume2))
      return false;
    if (v == 4) {
      uint16_t discarded = 0;
      if (!ReadLE(is, discarded)) return false;
    }
    return !is.fail();
  }
  uint16_t outgas = 0;
  if (!ReadLE(is, FreeSpaceType) || !ReadLE(is, Type0Option) || !ReadQuantity(is, EvacuationTime) ||
      !ReadQuantity(is, FreespaceVolume1) || !ReadQuantity(is, FreespaceVolume2) || !ReadLE(is, OutgasEnabled) ||
      !ReadLE(is, outgas))
    return false;
  // Value 1 came in later: the older types above 0 move up by one.
  if (FreeSpaceType != 0) ++FreeSpaceType;
  OutgasDuration = DOutgasDuration(outgas);
  if (v == 3) {
    uint16_t discarded = 0;
    if (!ReadLE(is, discarded)) return false;
  }
  Type1EvacuationTime = DEvacuationTime();
  Type1FreespaceVolume1 = DFreespaceVolume(kVolume1Default);
  Type1FreespaceVolume2 = DFreespaceVolume(kVolume2Default);
  if (v == 1) {
    DefaultWhenOutOfRange(EvacuationTime, EvacuationTimeFmt().defaultValue);
    DefaultWhenOutOfRange(OutgasDuration, OutgasDurationFmt().defaultValue);
    DefaultWhenOutOfRange(FreespaceVolume1, kVolume1Default);
    DefaultWhenOutOfRange(FreespaceVolume2, kVolume2Default);
  }
  return !is.fail();
}

bool CGasAdsFreespace::Write(std::ostream& os) {
  WriteLE(os, FreeSpaceType);
  WriteLE(os, Type0Option);
  WriteLE(os, EvacuationTime.GetValue());
  WriteLE(os, OutgasEnabled);
  WriteLE(os, OutgasDuration.GetValue());
  WriteLE(os, FreespaceVolume1.GetValue());
  WriteLE(os, FreespaceVolume2.GetValue());
  WriteLE(os, Type1EvacuationTime.GetValue());
  WriteLE(os, Type1FreespaceVolume1.GetValue());
  WriteLE(os, Type1FreespaceVolume2.GetValue());
  return os.good();
}

DFreespaceVolume& CGasAdsFreespace::GetVolume1Ref() {
  return FreeSpaceType == kFreeSpaceMeasuredEntered ? Type1FreespaceVolume1 : FreespaceVolume1;
}
DFreespaceVolume& CGasAdsFreespace::GetVolume2Ref() {
  return FreeSpaceType == kFreeSpaceMeasuredEntered ? Type1FreespaceVolume2 : FreespaceVolume2;
}
const DFreespaceVolume& CGasAdsFreespace::GetVolume1Ref() const {
  return FreeSpaceType == kFreeSpaceMeasuredEntered ? Type1FreespaceVolume1 : FreespaceVolume1;
}
const DFreespaceVolume& CGasAdsFreespace::GetVolume2Ref() const {
  return FreeSpaceType == kFreeSpaceMeasuredEntered ? Type1FreespaceVolume2 : FreespaceVolume2;
}

uint16_t CGasAdsFreespace::GetEditorTemplateId() const {
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(1031)) return 5279;
  if (o.IsOn(1042)) return 5491;
  return 5294;
}

CReportDataItemBase* CGasAdsFreespace::AddReportRows(CReportPageData* page, CReportDataItemBase* after,
                                                     bool showLabels) const {
  const CSubsetOptions& o = GetSubsetOptions();
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  const unsigned heading = FreeSpaceTypeHeading(FreeSpaceType);
  if (heading) t->AddTextRow(CStr(heading), CStr());
  switch (FreeSpaceType) {
    case kFreeSpaceMeasured:
      if (!o.IsOn(1031)) {
        t->AddBoolRow(IDS_TYPE0_OPTION, Type0Option != 0);
        AddReportValueRow(*t, CStr(IDS_EVACUATION_TIME), EvacuationTime, nullptr);
        t->AddBoolRow(IDS_OUTGAS, OutgasEnabled != 0);
        if (OutgasEnabled) AddReportValueRow(*t, CStr(IDS_OUTGAS_DURATION), OutgasDuration, nullptr);
      }
      break;
    case kFreeSpaceMeasuredEntered:
      AddReportValueRow(*t, CStr(IDS_EVACUATION_TIME), Type1EvacuationTime, nullptr);
      AddReportValueRow(*t, CStr(IDS_TYPE1_VOLUME1), Type1FreespaceVolume1, nullptr);
      AddReportValueRow(*t, CStr(IDS_TYPE1_VOLUME2), Type1FreespaceVolume2, nullptr);
      break;
    case kFreeSpaceEntered: {
      const bool alt = o.IsOn(8208);
      if (!o.IsOn(1031)) AddReportValueRow(*t, CStr(alt ? IDS_VOLUME1_ALT : IDS_VOLUME1), FreespaceVolume1, nullptr);
      AddReportValueRow(*t, CStr(alt ? IDS_VOLUME2_ALT : IDS_VOLUME2), FreespaceVolume2, nullptr);
      break;
    }
    default:
      break;
  }
  return t->GetItem(after);
}

void CGasAdsFreespace::RegisterMeta() {
  using namespace NMeta;
  using C = CGasAdsFreespace;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); };
  Register<C>({
      MakeMemberMeta<C, uint16_t>(label(3465), &C::FreeSpaceType,
                                  [](const uint16_t& v) { return FreeSpaceTypeLabel(v); }),
      MakeMemberMeta<C, int16_t>(label(8715), &C::Type0Option),
      MakeMemberMeta<C, DEvacuationTime>(label(8672), &C::EvacuationTime),
      MakeMemberMeta<C, int16_t>(label(8716), &C::OutgasEnabled),
      MakeMemberMeta<C, DOutgasDuration>(label(8717), &C::OutgasDuration),
      MakeMemberMeta<C, DFreespaceVolume>(label(8701), &C::FreespaceVolume1),
      MakeMemberMeta<C, DFreespaceVolume>(label(8700), &C::FreespaceVolume2),
      MakeMemberMeta<C, DEvacuationTime>(label(8718), &C::Type1EvacuationTime),
      MakeMemberMeta<C, DFreespaceVolume>(ParenLabel(label(3462), label(8701)), &C::Type1FreespaceVolume1),
      MakeMemberMeta<C, DFreespaceVolume>(ParenLabel(label(3462), label(8700)), &C::Type1FreespaceVolume2),
  }, label(8692));
}

[[maybe_unused]] const bool g_gasAdsFreespaceMeta = (CGasAdsFreespace::RegisterMeta(), true);

#include "gasads/GasCollFreespace.h"

#include <istream>
#include <ostream>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

template <class Q>
bool ReadQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

// Legacy products by 273.15 are taken in single precision.
double TimesT0(float f) { return static_cast<double>(f * 273.15f); }

}  // namespace

// ---- the record

CGasCollFreespace::CGasCollFreespace(CCoordSubset* owner) : CLinkSubsetOptions(owner), tubeData(owner) { Reset(); }

CGasCollFreespace::CGasCollFreespace(const CGasCollFreespace& o)
    : CDataContainer(o), CLinkSubsetOptions(o), tubeData(o.tubeData) {
  *this = o;
}

CGasCollFreespace& CGasCollFreespace::operator=(const CGasCollFreespace& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  method = o.method;
  enteredCold = o.enteredCold;
  enteredWarm = o.enteredWarm;
  nonIdealityMode = o.nonIdealityMode;
  nonIdealityFactor = o.nonIdealityFactor;
  measuredWarmPresent = o.measuredWarmPresent;
  measuredColdPresent = o.measuredColdPresent;
  measuredCold = o.measuredCold;
  measuredWarm = o.measuredWarm;
  wordA = o.wordA;
  wordB = o.wordB;
  useOwnTubeData = o.useOwnTubeData;
  tubeData = o.tubeData;
  table = o.table;
  wordC = o.wordC;
  correction = o.correction;
  upperStemVolume = o.upperStemVolume;
  portVolume = o.portVolume;
  createdWithMethod1 = o.createdWithMethod1;
  tubeLink_ = o.tubeLink_;
  return *this;
}

void CGasCollFreespace::Reset() {
  method = kFreeSpaceEntered;
  enteredCold = DFreespaceVolume(1.0);
  enteredWarm = DFreespaceVolume(1.0);
  nonIdealityMode = GetSubsetOptions().IsOn(8209) ? 1 : 0;
  nonIdealityFactor = DNonIdeality(6.2e-05);
  measuredWarmPresent = 0;
  measuredColdPresent = 0;
  measuredCold = DFreespaceVolume(1.0);
  measuredWarm = DFreespaceVolume(1.0);
  wordA = wordB = wordC = 0;
  useOwnTubeData = 0;
  tubeData.Reset();
  // The table's own reset keeps its count of default points; a reset record
  // is the record as constructed, with an empty table (a failed read must
  // not leave default points behind that the quasi-equilibrium method would
  // take as measured).
  table.RemoveAll();
  correction = DFreespaceVolumeCorrection(0.0);
  upperStemVolume = DFreespaceVolume(0.0);
  portVolume = DPortVolume(0.0);
  // Not a stored member: a record that was not filled from the analysis
  // conditions was not made with method 1.
  createdWithMethod1 = false;
}

bool CGasCollFreespace::SameValues(const CGasCollFreespace& o) const {
  return method == o.method && enteredCold.GetValue() == o.enteredCold.GetValue() &&
         enteredWarm.GetValue() == o.enteredWarm.GetValue() && nonIdealityMode == o.nonIdealityMode &&
         nonIdealityFactor.GetValue() == o.nonIdealityFactor.GetValue() &&
         measuredWarmPresent == o.measuredWarmPresent && measuredColdPresent == o.measuredColdPresent &&
         measuredCold.GetValue() == o.measuredCold.GetValue() && measuredWarm.GetValue() == o.measuredWarm.GetValue() &&
         wordA == o.wordA && wordB == o.wordB && useOwnTubeData == o.useOwnTubeData &&
         tubeData.SameValues(o.tubeData) && table == o.table && wordC == o.wordC &&
         correction.GetValue() == o.correction.GetValue() &&
         upperStemVolume.GetValue() == o.upperStemVolume.GetValue() &&
         portVolume.GetValue() == o.portVolume.GetValue();
}

bool CGasCollFreespace::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  const CSubsetOptions& opts = GetSubsetOptions();
  if (!ReadQuantity(is, enteredCold) || !ReadQuantity(is, enteredWarm)) return false;
  if (v >= 3 && !ReadQuantity(is, nonIdealityFactor)) return false;
  if (!ReadQuantity(is, measuredCold) || !ReadQuantity(is, measuredWarm)) return false;
  if (!tubeData.Load(is) || !table.Load(is)) return false;
  if (!ReadLE(is, method) || !ReadLE(is, measuredWarmPresent) || !ReadLE(is, measuredColdPresent) ||
      !ReadLE(is, wordA) || !ReadLE(is, wordB) || !ReadLE(is, useOwnTubeData) || !ReadLE(is, wordC))
    return false;
  if (v >= 2 && !ReadQuantity(is, correction)) return false;
  if (v >= 4) {
    if (!ReadQuantity(is, portVolume)) return false;
    if (v == 4) {
      if (opts.IsOn(8210)) portVolume = DPortVolume(PortVolumeCorrection(portVolume.GetValue()));
      const double pv = portVolume.GetValue();
      // An entered value still at its default was never typed: it keeps 1.0.
      if (!DisplaysEqual(enteredCold, 1.0)) enteredCold = DFreespaceVolume(enteredCold.GetValue() - pv);
      if (!DisplaysEqual(enteredWarm, 1.0)) enteredWarm = DFreespaceVolume(enteredWarm.GetValue() - pv);
      measuredCold = DFreespaceVolume(measuredCold.GetValue() - pv);
      measuredWarm = DFreespaceVolume(measuredWarm.GetValue() - pv);
    }
  } else {
    portVolume = DPortVolume(0.0);
  }
  bool readMode = v >= 6;
  if (v == 5) {
    CSubsetFile* file = GetSubsetFile();
    readMode = file && file->GetAttribute(FATTR_APP_NAME) == CStr(u"Drux");
  }
  if (readMode) {
    if (!ReadLE(is, nonIdealityMode)) return false;
  } else {
    nonIdealityMode = opts.IsOn(8209) ? 1 : 0;
  }
  // Method value 1 was inserted with version 7.
  if (v < 7 && method != 0) ++method;
  if (v > 7 && !ReadQuantity(is, upperStemVolume)) return false;
  return is.good();
}

bool CGasCollFreespace::Write(std::ostream& os) {
  WriteLE(os, enteredCold.GetValue());
  WriteLE(os, enteredWarm.GetValue());
  WriteLE(os, nonIdealityFactor.GetValue());
  WriteLE(os, measuredCold.GetValue());
  WriteLE(os, measuredWarm.GetValue());
  if (!os || !tubeData.Save(os) || !table.Save(os)) return false;
  for (uint16_t w : {method, measuredWarmPresent, measuredColdPresent, wordA, wordB,
                     static_cast<uint16_t>(useOwnTubeData), wordC})
    WriteLE(os, w);
  WriteLE(os, correction.GetValue());
  WriteLE(os, portVolume.GetValue());
  WriteLE(os, nonIdealityMode);
  WriteLE(os, upperStemVolume.GetValue());
  return os.good();
}

uint16_t CGasCollFreespace::GetEditorTemplateId() const { return GetSubsetOptions().IsOn(1031) ? 5462 : 5455; }

void CGasCollFreespace::SetFromAnalysisConditions(uint16_t m, double cold, double warm, uint8_t mode, double factor,
                                                  const DPortVolume& port) {
  method = m;
  enteredCold = DFreespaceVolume(cold);
  enteredWarm = DFreespaceVolume(warm);
  if (m == kFreeSpaceMeasuredEntered) {
    measuredCold = DFreespaceVolume(cold);
    measuredWarm = DFreespaceVolume(warm);
  }
  nonIdealityMode = mode;
  nonIdealityFactor = DNonIdeality(factor);
  createdWithMethod1 = m == kFreeSpaceMeasuredEntered;
  if (GetSubsetOptions().IsOn(8210)) portVolume = DPortVolume(PortVolumeCorrection(port.GetValue()));
}

void CGasCollFreespace::SetEnteredFreeSpace(double cold, double warm) {
  enteredCold = DFreespaceVolume(cold);
  enteredWarm = DFreespaceVolume(warm);
}

int CGasCollFreespace::CopyMeasuredFrom(const CGasCollFreespace& o) {
  measuredWarmPresent = o.measuredWarmPresent;
  measuredColdPresent = o.measuredColdPresent;
  measuredCold = o.measuredCold;
  measuredWarm = o.measuredWarm;
  wordA = o.wordA;
  wordB = o.wordB;
  table = o.table;
  wordC = o.wordC;
  correction = o.correction;
  return 0;
}

void CGasCollFreespace::CopyEnteredFrom(const CGasCollFreespace& o) {
  method = o.method;
  enteredCold = o.enteredCold;
  enteredWarm = o.enteredWarm;
  nonIdealityMode = o.nonIdealityMode;
  nonIdealityFactor = o.nonIdealityFactor;
  useOwnTubeData = o.useOwnTubeData;
  tubeData = o.tubeData;
  portVolume = o.portVolume;
}

CStr CGasCollFreespace::GetMethodText() const {
  switch (method) {
    case 0:
    case 1:
    case 6: return CStr(measuredWarmPresent && measuredColdPresent ? 6934u : 8267u);
    case 2: return CStr(6935u);
    case 3: return CStr(6690u);
    case 4:
    case 5: return CStr(6936u);
    case 7: return CStr(6701u);
    default: return CStr();
  }
}

CReportDataItemBase* CGasCollFreespace::AddReportTables(CReportPageData* page, CReportDataItemBase* after,
                                                        bool showLabels) const {
  CReportDataItemBase* last = table.AddReportTable(page, after, showLabels);
  return tubeData.AddReportTable(page, last, showLabels);
}

void CGasCollFreespace::ImportLegacy(const NLegacyFreeSpace::SLayout1& l) {
  table.RemoveAll();
  wordC = 0;
  portVolume = DPortVolume(0.0);
  measuredWarmPresent = measuredColdPresent = 1;
  wordA = wordB = 0;
  measuredWarm = DFreespaceVolume(0.0);
  measuredCold = DFreespaceVolume(l.flag ? static_cast<double>(l.f1 * 760.0f) : 0.0);
  correction = DFreespaceVolumeCorrection(l.f2);
}

void CGasCollFreespace::ImportLegacy(const NLegacyFreeSpace::SLayout2& l) {
  table.RemoveAll();
  wordC = 0;
  portVolume = DPortVolume(0.0);
  measuredCold = DFreespaceVolume(l.v1);
  measuredWarm = DFreespaceVolume(l.v2);
  measuredWarmPresent = DisplaysEqual(measuredWarm, 0.0) ? 0 : 1;
  measuredColdPresent = DisplaysEqual(measuredCold, 0.0) ? 0 : 1;
  method = measuredWarmPresent || measuredColdPresent ? kFreeSpaceMeasured : kFreeSpaceEntered;
  wordA = wordB = 0;
  correction = DFreespaceVolumeCorrection(0.0);
  nonIdealityMode = 0;
  upperStemVolume = DFreespaceVolume(l.v3);
}

void CGasCollFreespace::ImportLegacy(const NLegacyFreeSpace::SLayout3& l) {
  table.RemoveAll();
  wordC = 0;
  portVolume = DPortVolume(0.0);
  method = kFreeSpaceMeasured;
  if (l.kind == 4) {
    measuredWarmPresent = measuredColdPresent = 0;
  } else {
    measuredWarmPresent = measuredColdPresent = 1;
    measuredCold = DFreespaceVolume(TimesT0(l.f));
    measuredWarm = DFreespaceVolume(0.0);
    wordA = wordB = 0;
  }
  correction = DFreespaceVolumeCorrection(0.0);
}

void CGasCollFreespace::ImportLegacy(const NLegacyFreeSpace::SLayout4& l) {
  table.RemoveAll();
  wordC = 0;
  portVolume = DPortVolume(0.0);
  method = kFreeSpaceMeasured;
  measuredWarmPresent = measuredColdPresent = 1;
  measuredCold = DFreespaceVolume(TimesT0(l.f));
  measuredWarm = DFreespaceVolume(0.0);
  wordA = wordB = 0;
  correction = DFreespaceVolumeCorrection(0.0);
}

void CGasCollFreespace::ImportLegacy(const NLegacyFreeSpace::SLayout5& l) {
  table.RemoveAll();
  wordC = 0;
  portVolume = DPortVolume(0.0);
  if (l.kind == 4) {
    measuredWarmPresent = measuredColdPresent = 0;
    method = kFreeSpaceEntered;
  } else {
    measuredWarmPresent = measuredColdPresent = l.measured;
    if (l.measured == 0) {
      method = kFreeSpaceEntered;
    } else {
      method = kFreeSpaceMeasured;
      measuredCold = DFreespaceVolume(TimesT0(l.f1));
      measuredWarm = DFreespaceVolume(TimesT0(l.f2));
      wordA = wordB = 0;
    }
  }
  correction = DFreespaceVolumeCorrection(0.0);
}

void CGasCollFreespace::RegisterMeta() {
  using namespace NMeta;
  using C = CGasCollFreespace;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); };
  // Only what the analysis conditions gave is described; the measured group,
  // the tube copy, the table and the corrections belong to the instrument.
  Register<C>({
      MakeMemberMeta<C, DFreespaceVolume>(ParenLabel(label(8700), label(3460)), &C::enteredCold),
      MakeMemberMeta<C, DFreespaceVolume>(ParenLabel(label(8701), label(3460)), &C::enteredWarm),
      MakeMemberMeta<C, DNonIdeality>(label(3484), &C::nonIdealityFactor),
      MakeMemberMeta<C, uint16_t>(label(3465), &C::method, [](const uint16_t& v) { return FreeSpaceTypeLabel(v); }),
      MakeMemberMeta<C, uint16_t>(ParenLabel(label(3484), label(3526)), &C::nonIdealityMode),
  }, label(8692));
}

[[maybe_unused]] const bool g_gasCollFreespaceMeta = (CGasCollFreespace::RegisterMeta(), true);

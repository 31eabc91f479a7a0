#include "gasads/reports/AlphaSReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "models/NumInterpTable.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// The interpolator keeps at most this many reference points.
constexpr size_t kMaxInterpolated = 2500;

}  // namespace

const CFmtNum& SurfaceArea0Fmt() {
  static const CFmtNum fmt(0, 9999.9999, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_SurfaceArea());
  return fmt;
}

namespace {

// The pressure range is the base's, reached through its getter.
NMeta::SMemberDesc PressureRangeMember(const NMeta::SMemberLabel& label) {
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    auto& report = *static_cast<CAlphaSReportType*>(const_cast<void*>(ref.address));
    target.AddMember(NMeta::Walk(report.GetPressureRange(), NMeta::SMemberLabel(ref.label)));
    return target;
  };
  return d;
}

}  // namespace

void CAlphaSReportType::RegisterMeta() {
  using C = CAlphaSReportType;
  using L = NMeta::SMemberLabel;
  using NMeta::ParenLabel;
  NMeta::Register<C>({
      NMeta::MakeVectorMemberMeta<C, CQdPoint>(L(uint16_t{IDS_META_REFERENCE}), &C::reference,
                                               [](int i) { return NMeta::detail::IntegerText(i + 1); }),
      NMeta::MakeMemberMeta<C, double>(ParenLabel(L(uint16_t{IDS_META_LOWER}), L(uint16_t{IDS_META_RANGE})),
                                       &C::lowerLimit),
      NMeta::MakeMemberMeta<C, double>(ParenLabel(L(uint16_t{IDS_META_UPPER}), L(uint16_t{IDS_META_RANGE})),
                                       &C::upperLimit),
      PressureRangeMember(ParenLabel(L(uint16_t{IDS_META_PRESSURE}), L(uint16_t{IDS_META_RANGE}))),
      NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_META_TABLE}), &C::tableFlag),
      NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_META_GRAPH}), &C::graphFlag),
      NMeta::MakeMemberMeta<C, CPlotData>(L(uint16_t{IDS_META_PLOT}), &C::plot),
      NMeta::MakeMemberMeta<C, CStr>(L(uint16_t{IDS_META_NAME}), &C::referenceName),
      NMeta::MakeMemberMeta<C, double>(ParenLabel(L(uint16_t{IDS_META_AREA}), L(uint16_t{IDS_META_AREA_KIND})),
                                       &C::referenceArea),
      NMeta::MakeMemberMeta<C, double>(L(uint16_t{IDS_META_AMOUNT04}), &C::referenceAmount04),
  });
}

namespace {
[[maybe_unused]] const bool g_alphaSMeta = (CAlphaSReportType::RegisterMeta(), true);
}

CAlphaSReportType::CAlphaSReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  ClearWorkingState();
  Register();
}

CAlphaSReportType::CAlphaSReportType(CCoordSubset* owner) : CReportType(owner) { ClearWorkingState(); }

CAlphaSReportType::~CAlphaSReportType() = default;

CReportTypeBase* CAlphaSReportType::Clone(CCoordSubset* owner) const { return new CAlphaSReportType(owner); }

void CAlphaSReportType::ClearWorkingState() {
  samplePoints_.clear();
  alphaPoints_.clear();
  inReference_.clear();
  inFit_.clear();
  fit_ = CPointTableFit();
  failed_.fill(0);
  failedAny_ = 0;
}

void CAlphaSReportType::Reset() {
  reference.assign(1, CQdPoint(1e-9, 1e-4));
  lowerLimit = 0.2;
  upperLimit = 0.4;
  GetPressureRange().Reset();
  GetPressureRange().Set(0, 1.0, 1);
  tableFlag = graphFlag = 1;
  plot.SetDefaults();
  referenceName = CStr();
  referenceArea = 0;
  referenceAmount04 = 0;
}

bool CAlphaSReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  if (v < 5 && !ReadLegacyReportTitles(is)) return false;
  uint16_t count = 0;
  if (!ReadLE(is, count)) return false;
  std::vector<CQdPoint> points;
  points.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t coordinates = 0;
    CQdPoint p;
    if (!ReadLE(is, coordinates) || !ReadLE(is, p.x) || !ReadLE(is, p.y)) return false;
    points.push_back(p);
  }
  double lower = 0, upper = 0;
  if (!ReadLE(is, lower) || !ReadLE(is, upper)) return false;
  if (v >= 3) {
    if (!ReadNestedRecord(is, GetPressureRange())) return false;
  } else {
    double from = 0, to = 0;
    if (!ReadLE(is, from) || !ReadLE(is, to)) return false;
    GetPressureRange().Set(from, to, 1);
  }
  uint16_t table = 0, graph = 0;
  if (!ReadLE(is, table) || !ReadLE(is, graph) || !ReadNestedRecord(is, plot)) return false;
  CStr name;
  if (!IsStrRecordNext(is) && !IsLegacyStrRecordNext(is)) return false;
  name.Read(is);
  if (!is) return false;
  double area = 0;
  if (v >= 2 && !ReadLE(is, area)) return false;
  double amount04 = 0;
  if (v >= 6 && !ReadLE(is, amount04)) return false;
  reference = std::move(points);
  lowerLimit = lower;
  upperLimit = upper;
  tableFlag = table;
  graphFlag = graph;
  referenceName = name;
  referenceArea = area;
  referenceAmount04 = std::isfinite(amount04) && amount04 > 0 ? amount04 : 0;
  // Records of version 3 and older that never had a reference kept the
  // range 0 to 1000, which fits nothing useful: they get the default range.
  const CFmtNum& f = AlphaSFmt();
  if (v < 4 && reference.size() < 2 && f.Format(lowerLimit) == f.Format(0) && f.Format(upperLimit) == f.Format(1000)) {
    lowerLimit = 0.2;
    upperLimit = 0.4;
  }
  return static_cast<bool>(is);
}

bool CAlphaSReportType::Write(std::ostream& os) {
  const uint16_t count = static_cast<uint16_t>(std::min<size_t>(reference.size(), 0xFFFF));
  WriteLE(os, count);
  for (uint16_t i = 0; i < count; ++i) {
    WriteLE(os, uint16_t{2});
    WriteLE(os, reference[i].x);
    WriteLE(os, reference[i].y);
  }
  WriteLE(os, lowerLimit);
  WriteLE(os, upperLimit);
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  WriteLE(os, tableFlag);
  WriteLE(os, graphFlag);
  ::Serialize(ref, static_cast<CDataContainer&>(plot));
  referenceName.Write(os);
  WriteLE(os, referenceArea);
  WriteLE(os, referenceAmount04);
  return ref.IsGood() && os.good();
}

void CAlphaSReportType::SetAlphaSRange(double lower, double upper) {
  DAlphaS lo, hi;
  lowerLimit = lo.SetValue(lower);
  upperLimit = hi.SetValue(upper);
}

void CAlphaSReportType::TransformDataSet(const GAD& data) {
  samplePoints_.clear();
  alphaPoints_.clear();
  inReference_.clear();
  inFit_.clear();
  data.GetReportPoints(samplePoints_, 1, *this);
  auto* source = dynamic_cast<CAlphaSReportType*>(data.FindReportType(kListId));
  if (!source) {
    // A sample without alpha-s settings has no fit of its own: the line of
    // the data set before it must not be shown as this one's.
    fit_ = CPointTableFit();
    return;
  }
  const double lower = source->lowerLimit, upper = source->upperLimit;
  const std::vector<CQdPoint>& ref = source->reference;
  double spanFrom = 0, spanTo = -1;
  if (!ref.empty()) {
    spanFrom = ref.front().x;
    spanTo = ref.back().x;
  }
  // Every vector is sized once for its points instead of growing point by
  // point (long isotherms, many overlays).
  std::vector<double> rx, ry;
  const size_t kept = std::min<size_t>(ref.size(), kMaxInterpolated);
  rx.reserve(kept);
  ry.reserve(kept);
  for (size_t i = 0; i < ref.size() && rx.size() < kMaxInterpolated; ++i) {
    rx.push_back(ref[i].x);
    ry.push_back(ref[i].y);
  }
  CAkima table;
  table.SetPoints(static_cast<uint32_t>(rx.size()), rx.data(), ry.data());
  const bool usable = table.GetCount() >= 2;
  // A reference of amounts adsorbed becomes alpha-s here; one already
  // divided by its n(0.4) reads 1 there and stays as it is.
  const double n04 = ReferenceAmountAt04(ref);
  const double scale = n04 > 0 ? 1.0 / n04 : 1.0;

  std::vector<CQdPoint> fitList;
  fitList.reserve(samplePoints_.size());
  alphaPoints_.reserve(samplePoints_.size());
  inReference_.reserve(samplePoints_.size());
  inFit_.reserve(samplePoints_.size());
  for (const CQdPoint& p : samplePoints_) {
    if (p.x >= spanFrom && p.x <= spanTo) {
      const double a = usable ? table.Evaluate(p.x) * scale : 0.0;
      alphaPoints_.emplace_back(a, p.y);
      inReference_.push_back(1);
      const bool inside = a >= lower && a <= upper;
      if (inside) fitList.emplace_back(a, p.y);
      inFit_.push_back(inside ? 1 : 0);
    } else {
      alphaPoints_.emplace_back(-1, -1);
      inReference_.push_back(0);
      inFit_.push_back(0);
    }
  }
  if (fitList.size() >= 2) {
    fit_.FitPoints(fitList);
    return;
  }
  const CStr note(static_cast<unsigned>(IDS_TOO_FEW_IN_RANGE));
  if (GetMessages().empty() || GetMessages().back() != note) AddMessage(note);
  fit_ = CPointTableFit();
}

double CAlphaSReportType::ReferenceAmountAt04(const std::vector<CQdPoint>& ref) {
  constexpr double kAt = 0.4;
  for (size_t i = 0; i < ref.size(); ++i) {
    if (ref[i].x < kAt) continue;
    double n = 0;
    if (ref[i].x == kAt) n = ref[i].y;
    else if (i == 0) return 0;
    else {
      const CQdPoint& a = ref[i - 1];
      const CQdPoint& b = ref[i];
      n = a.y + (kAt - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return std::isfinite(n) && n > 0 ? n : 0;
  }
  return 0;
}

bool CAlphaSReportType::IsNormalised(double amountAt04) {
  return amountAt04 > 0 && std::fabs(amountAt04 - 1) < kAlphaSAt04Tolerance;
}

bool CAlphaSReportType::IsNormalisedReference() const { return IsNormalised(ReferenceAmountAt04(reference)); }

double CAlphaSReportType::GetReferenceAmountAt04() const {
  if (!IsNormalisedReference()) return ReferenceAmountAt04(reference);
  return referenceAmount04 > 0 ? referenceAmount04 : 0;
}

bool CAlphaSReportType::ComputeSurfaceArea(DSurfaceArea0& out) const {
  if (!fit_.IsValid()) return false;
  // A reference of alpha-s values reads 1 at p/p0 0.4: the amount adsorbed
  // the area needs comes with it as an entered field, and without one no
  // area is better than one off by that unknown amount.
  const double n04 = GetReferenceAmountAt04();
  if (!(n04 > 0)) return false;
  out.SetValue(referenceArea * fit_.GetSlope() / n04);
  return true;
}

double CAlphaSReportType::MicroporeVolume(const GAD& data) const { return data.densityConversion * fit_.GetIntercept(); }

bool CAlphaSReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  for (unsigned i = 0; i < count; ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      const CStr note(static_cast<unsigned>(IDS_SAMPLE_NOTE));
      if (note != lastSampleNote_) {
        AddMessage(note);
        lastSampleNote_ = note;
      }
    } else {
      CStr line(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayLines_.begin(), overlayLines_.end(), line) == overlayLines_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(line);
        for (CStr& slot : overlayLines_)
          if (slot.IsEmpty()) {
            slot = line;
            break;
          }
      }
    }
    if (gad) TransformDataSet(*gad);
    else fit_ = CPointTableFit();
    if (gad && samplePoints_.size() > 1 && fit_.IsValid()) {
      const CStr note(static_cast<unsigned>(IDS_SUCCESS));
      if (note != lastSuccessNote_) {
        AddMessage(note);
        lastSuccessNote_ = note;
      }
      continue;
    }
    failedAny_ = 1;
    if (i == 0) return false;
    if (i < failed_.size()) failed_[i] = 1;
  }
  return true;
}

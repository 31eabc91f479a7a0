#include "gasads/reports/MPMethodReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <new>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "gasads/GAD.h"
#include "gasads/reports/OldMPReportConverter.h"
#include "reports/framework/PointInterpolator.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

int32_t OldQuantityCode(int16_t code, int32_t keep) { return code >= 1 && code <= 4 ? code + 1 : keep; }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reflection data are registered with the type, in static initialisation.
[[maybe_unused]] const bool g_meta = (CMPMethodReportType::RegisterMeta(), true);

}  // namespace

// ---- column array ----------------------------------------------------------

void MPColumnArray::Reset() {
  kinds = {MPColInterval, MPColMeanRadius, MPColIncVolume, MPColCumVolume, MPColVolumeDeriv, MPColIncArea};
  for (auto& v : values) v.clear();
}

bool MPColumnArray::Read(std::istream& is) {
  std::array<uint16_t, kColumns> k{};
  for (uint16_t& v : k)
    if (!ReadLE(is, v)) return false;
  kinds = k;
  return true;
}

bool MPColumnArray::Write(std::ostream& os) {
  for (uint16_t v : kinds) WriteLE(os, v);
  return os.good();
}

std::vector<CStr> MPColumnArray::GetColumnChoices(int position) {
  if (position == 0) return {CStr(static_cast<unsigned>(CMPMethodReportType::IDS_COLUMN_RADIUS_INTERVAL))};
  if (position == 1) return {CStr(static_cast<unsigned>(CMPMethodReportType::IDS_COLUMN_MEAN_RADIUS))};
  std::vector<CStr> out;
  for (unsigned k = 0; k <= MPColAreaDeriv; ++k) out.emplace_back(CMPMethodReportType::IDS_COLUMN_CHOICE + k);
  return out;
}

int MPColumnArray::SetColumn(int position, int kind) {
  if (kind < 0 || kind > MPColMeanRadius) return kind;
  if (position == 0) return kinds[0] = MPColInterval;
  if (position == 1) return kinds[1] = MPColMeanRadius;
  if (position >= 2 && position < kColumns) kinds[static_cast<size_t>(position)] = static_cast<uint16_t>(kind);
  return kind;
}

int MPColumnArray::GetColumn(int position) const {
  return position >= 2 && position < kColumns ? kinds[static_cast<size_t>(position)] : 0;
}

// ---- result table ----------------------------------------------------------

SMPTable::SMPTable(uint16_t gridSize) : d(gridSize) {
  for (std::vector<double>* v : {&dS, &cumS, &dSdt, &dV, &cumV, &dVdt, &upperT, &meanT})
    v->assign(static_cast<size_t>(d) + 1, 0.0);
  n = d > 0 ? static_cast<uint16_t>(d - 1) : 0;
}

// ---- the report type -------------------------------------------------------

CMPMethodReportType::CMPMethodReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CMPMethodReportType::CMPMethodReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

CMPMethodReportType::~CMPMethodReportType() = default;

void CMPMethodReportType::Init() { Reset(); }

CReportTypeBase* CMPMethodReportType::Clone(CCoordSubset* owner) const {
  return new (std::nothrow) CMPMethodReportType(owner);
}

void CMPMethodReportType::Reset() {
  thicknessEquation = CThicknessFunction::Harkins;
  halsey.Reset();
  harkins.Reset();
  outputs = {1, 0, 0, 0, 0, 0};
  columns.Reset();
  for (int i = 0; i < MPPlotCount; ++i) {
    plots[static_cast<size_t>(i)].Reset();
    plots[static_cast<size_t>(i)].quantity = i + 2;
  }
  GetPressureRange().Reset();
}

bool CMPMethodReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  bool ok = true;
  if (v < 4) ok = ReadLegacyReportTitles(is);
  uint16_t type = 0;
  ok = ok && ReadLE(is, type);
  if (ok && type <= 5) thicknessEquation = type;
  ok = ok && ReadNestedRecord(is, halsey) && ReadNestedRecord(is, harkins);
  for (int16_t& o : outputs) ok = ok && ReadLE(is, o);
  ok = ok && ReadNestedRecord(is, columns);
  for (int i = 0; i < MPPlotCount && ok; ++i) {
    MPPlotData& p = plots[static_cast<size_t>(i)];
    ok = ReadNestedRecord(is, p);
    if (p.quantity < 2 || p.quantity > 6) p.quantity = i + 2;
  }
  if (ok && v == 2) {
    std::array<int16_t, 6> block{};
    for (int16_t& b : block) ok = ok && ReadLE(is, b);
    for (int i = 0; i < MPPlotCount && ok; ++i)
      plots[static_cast<size_t>(i)].quantity =
          OldQuantityCode(block[static_cast<size_t>(i + 1)], plots[static_cast<size_t>(i)].quantity);
  }
  if (ok && v >= 2) ok = ReadNestedRecord(is, GetPressureRange());
  else if (ok) GetPressureRange().Reset();
  // This instance's own copy: another sample's record must not decide it.
  recordSummary_ = outputs[MPReportSummary] ? 1 : 0;
  return ok && static_cast<bool>(is);
}

bool CMPMethodReportType::Write(std::ostream& os) {
  WriteLE(os, static_cast<uint16_t>(thicknessEquation & 0xFFFF));
  WriteNestedRecord(os, halsey);
  WriteNestedRecord(os, harkins);
  for (int16_t o : outputs) WriteLE(os, o);
  WriteNestedRecord(os, columns);
  for (MPPlotData& p : plots) WriteNestedRecord(os, p);
  WriteNestedRecord(os, GetPressureRange());
  return os.good();
}

COldReportConverter* CMPMethodReportType::CreateOldSettingsConverter() { return new COldMPReportConverter(this); }

bool CMPMethodReportType::HasOutputSelected() const {
  for (int i = 0; i < MPPlotCount; ++i)
    if (outputs[static_cast<size_t>(MPReportPlot0 + i)] && plots[static_cast<size_t>(i)].overlay == MPOverlaySamples)
      return true;
  return false;
}

const SMPTable* CMPMethodReportType::GetTable(unsigned slot) const {
  return slot < tables_.size() ? tables_[slot].get() : nullptr;
}

const SMPDataSetInput* CMPMethodReportType::GetInput(unsigned slot) const {
  return slot < inputs_.size() ? inputs_[slot].get() : nullptr;
}

double CMPMethodReportType::GetSurfaceArea() const { return HasResult(GetTable(0)) ? GetTable(0)->totalArea : kNaN; }
double CMPMethodReportType::GetPoreVolume() const { return HasResult(GetTable(0)) ? GetTable(0)->totalVolume : kNaN; }
double CMPMethodReportType::GetPoreLength() const { return HasResult(GetTable(0)) ? GetTable(0)->meanRadius : kNaN; }
double CMPMethodReportType::GetMinRadius() const { return HasResult(GetTable(0)) ? GetTable(0)->lowerRadius : kNaN; }
double CMPMethodReportType::GetMaxRadius() const { return HasResult(GetTable(0)) ? GetTable(0)->upperRadius : kNaN; }

bool CMPMethodReportType::PrepareDataSets(const GADList& data, uint16_t count) {
  const CStr sampleNote(static_cast<unsigned>(IDS_SAMPLE_NOTE));
  if (sampleNote != lastSampleNote_) AddMessage(sampleNote);
  lastSampleNote_ = sampleNote;
  const unsigned n = std::min<unsigned>(count, kMaxDataSets);
  for (unsigned i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i > 0) {
      CStr text(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) text += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayNotes_.begin(), overlayNotes_.end(), text) == overlayNotes_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(text);
        for (CStr& slot : overlayNotes_)
          if (slot.IsEmpty()) {
            slot = text;
            break;
          }
      }
    }
    auto input = std::unique_ptr<SMPDataSetInput>(new (std::nothrow) SMPDataSetInput);
    if (!input) {
      AddOutOfMemoryError();
      return false;
    }
    if (gad) {
      input->densityConversion = gad->densityConversion;
      gad->GetReportPoints(input->points, 1, *this);
    }
    input->usable = input->points.size() >= 2 ? 1 : 0;
    inputs_[i] = std::move(input);
    tables_[i].reset();
    if (!inputs_[i]->usable) {
      failed_[i] = 1;
      failedAny_ = 1;
      AddMessageId(IDS_NO_DATA_FOR_MP);
      if (i == 0) return false;
      continue;
    }
    const CStr success(static_cast<unsigned>(IDS_SUCCESS));
    if (success != lastSuccessNote_) AddMessage(success);
    lastSuccessNote_ = success;
  }
  return true;
}

bool CMPMethodReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  for (auto& t : tables_) t.reset();
  if (!PrepareDataSets(data, count)) return false;
  const unsigned n = std::min<unsigned>(count, kMaxDataSets);
  for (unsigned i = 0; i < n; ++i) {
    if (failed_[i] || !inputs_[i]) continue;
    ComputeDataSet(*inputs_[i], i);
    // A slot left without a table (overrun, allocation) fails like an empty
    // one: its pages and totals must never read a table it does not have.
    if (!HasResult(GetTable(i))) {
      AddMessageId(IDS_NO_DATA_FOR_MP);
      failed_[i] = 1;
      failedAny_ = 1;
    }
  }
  return true;
}

void CMPMethodReportType::ComputeDataSet(const SMPDataSetInput& input, unsigned slot) {
  if (slot >= tables_.size()) return;
  tables_[slot].reset();
  const CThicknessFunction& f = GetThicknessEquation().Function();
  std::vector<double> T{0.0}, Q{0.0};
  for (const CQdPoint& p : input.points) {
    const double t = f.GetThickness(p.x);
    if (!(t >= 0) || !std::isfinite(p.y)) continue;  // no film thickness there
    T.push_back(t);
    Q.push_back(p.y);
  }
  const size_t m = T.size();

  // Upper concave envelope from the origin: each step takes the steepest
  // positive chord; points not beyond the current one in thickness are
  // skipped (equal thicknesses would divide by zero).
  std::vector<CQdPoint> vertices;
  size_t s = 0;
  while (s + 1 < m) {
    double best = -1.0;
    size_t at = 0;
    for (size_t i = s + 1; i < m; ++i) {
      if (T[i] <= T[s]) continue;
      const double slope = (Q[i] - Q[s]) / (T[i] - T[s]);
      if (slope > best) {
        best = slope;
        at = i;
      }
    }
    if (!(best > 0)) break;
    vertices.emplace_back(T[at], Q[at]);
    s = at;
  }
  if (vertices.empty()) {
    tables_[slot] = std::make_unique<SMPTable>(0);
    return;
  }

  // The grid: 0, the first vertex, then the multiples of 0.2 Å above it.
  const double first = vertices.front().x, last = vertices.back().x;
  std::vector<double> G{0.0, first};
  const double g = std::floor(first / kGridStep + 1) * kGridStep;
  if (last >= g) {
    const double c = (last - first) / kGridStep + 3.0;
    const unsigned long C = c < 4.0e9 ? static_cast<unsigned long>(c) : 4000000000ul;
    if (C > kMaxGrid) {
      AddMessage(CStr(u"1093-  INTERNAL: MP internal table overrun."));
      AddMessage(FormatTextWith(CStr(u"      first intvl= %#g, last intvl=%#g"), first, last));
      AddMessage(FormatTextWith(CStr(u"      (last-first)/%d = %ld entries needed."), kGridStep, static_cast<long>(C)));
      failedAny_ = 1;
      return;
    }
    G.push_back(g);
    for (unsigned long k = 3; k < C; ++k) G.push_back(G.back() + kGridStep);
  }
  const uint16_t d = static_cast<uint16_t>(G.size());
  auto table = std::unique_ptr<SMPTable>(new (std::nothrow) SMPTable(d));
  if (!table) {
    failedAny_ = 1;
    AddOutOfMemoryError();
    return;
  }
  SMPTable& t = *table;
  const uint16_t n = t.n;

  // Quantities on the grid: a monotone cubic through the vertices, the last
  // vertex's quantity beyond it.
  CPointInterpolator interp;
  const bool smooth = vertices.size() >= 2 &&
                      interp.Build(vertices, static_cast<uint16_t>(vertices.size()), 0, 0, false, false, 2500);
  std::vector<double> V(d, 0.0);
  if (d > 1) V[1] = vertices.front().y;
  for (uint16_t k = 2; k < d; ++k) {
    if (!smooth || G[k] >= last) V[k] = vertices.back().y;
    else V[k] = interp.Interpolate(G[k]);
  }

  const double factor = input.densityConversion * 10000.0;
  std::vector<double> S(n, 0.0);
  for (uint16_t j = 0; j < n; ++j) {
    S[j] = (V[j + 1] - V[j]) * factor / (G[j + 1] - G[j]);
    t.dS[j] = j == 0 ? 0.0 : S[j - 1] - S[j];
    t.upperT[j] = G[j + 1];
    t.meanT[j] = (G[j] + G[j + 1]) * 0.5;
  }
  t.S0 = n > 0 ? S[0] : 0.0;
  for (uint16_t j = 1; j < n; ++j) {
    t.cumS[j] = t.dS[j] + t.cumS[j - 1];
    const double dt = t.upperT[j] - t.upperT[j - 1];
    t.dSdt[j] = t.dS[j] / dt;
    t.dV[j] = t.dS[j] * 1e-4 * t.meanT[j];
    t.cumV[j] = t.dV[j] + t.cumV[j - 1];
    t.dVdt[j] = t.dV[j] / dt;
  }
  if (n > 0) {
    t.totalArea = t.cumS[n - 1];
    t.totalVolume = t.cumV[n - 1];
    t.upperRadius = t.upperT[n - 1];
    t.lowerRadius = t.upperT[0];
  }
  t.meanRadius = t.totalArea != 0 ? t.totalVolume * 10000.0 / t.totalArea : 0.0;
  tables_[slot] = std::move(table);
}

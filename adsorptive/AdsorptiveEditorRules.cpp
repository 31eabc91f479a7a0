#include "adsorptive/AdsorptiveEditorRules.h"

#include <algorithm>
#include <cmath>

namespace {

void Hide(std::set<int>& h, std::initializer_list<int> ids) { h.insert(ids.begin(), ids.end()); }

}  // namespace

bool OffersDosingChoice(const CSubsetOptions& o) {
  return o.IsOn(8204) && (o.IsOn(8200) || o.IsOn(8201) || !o.IsOn(8205));
}

int LastDosingButton(const CSubsetOptions& o, bool fifthMode) {
  if (fifthMode) return 144;
  return o.IsOn(8202) ? 143 : 142;
}

std::set<int> AdsorptiveEditorHiddenControls(const CSubsetOptions& o, const SAdsEditorContext& c) {
  std::set<int> h;
  const bool psatCheckShown = (!o.IsOn(8199) || o.IsOn(8209)) && o.IsOn(8198);
  if (c.liveReference || (o.IsOn(8199) && !o.IsOn(8209)) || !o.IsOn(8198)) Hide(h, {119});
  if (!psatCheckShown) Hide(h, {116});
  if (!o.IsOn(8194)) Hide(h, {111, 112, 113});
  if (!o.IsOn(8213)) Hide(h, {122, 123, 124, 10013});
  if (!o.IsOn(8193)) Hide(h, {107, 108});
  if (!o.IsOn(8211)) Hide(h, {153, 152});
  if (!(o.IsOn(8199) && o.IsOn(8209))) Hide(h, {150, 151});
  if (!(o.IsOn(8199) && o.IsOn(8192))) Hide(h, {109});
  if (!o.IsOn(8199)) Hide(h, {109, 128, 110, 121});
  if (!o.IsOn(8209)) Hide(h, {117, 118, 105, 106});
  const bool dosing = OffersDosingChoice(o);
  if (dosing) {
    const int last = LastDosingButton(o, c.offerFifthDosingMode);
    for (int b = last + 1; b <= 144; ++b) h.insert(b);
    if (!o.IsOn(8203)) Hide(h, {100, 120});
    // The choices the model offers.
    if (!(o.IsOn(8200) || o.IsOn(8201))) Hide(h, {141});
    if (!(o.IsOn(8200) && o.IsOn(8201))) Hide(h, {142});
    if (!o.IsOn(8202)) Hide(h, {143, 101, 126, 125, 127});
    if (o.IsOn(8200) && !o.IsOn(8201)) Hide(h, {100, 120, 101, 126, 125, 127});
  } else {
    Hide(h, {135, 140, 141, 142, 143, 144, 100, 120, 126, 101, 125, 127});
  }
  if (dosing || !o.IsOn(8202)) Hide(h, {169});
  if (!(o.IsOn(8199) && o.IsOn(8214)))
    Hide(h, {170, 172, 173, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 10016, 10017, 10018});
  if (!o.IsOn(8195)) Hide(h, {160, 162, 163, 164, 165, 167, 161, 166, 168, 188, 213});
  return h;
}

double ManifoldPressureMaximum(const CSubsetOptions& o, EDosingMode mode, bool productFileType) {
  const CFmtNum& f = ManifoldPressFmt();
  if (o.IsOn(8207) || productFileType) return f.maximum;
  if (mode == kDosingVapor) return kVaporDosingManifoldLimit;
  if (o.IsOn(8210)) return 1050.0;
  if (!o.IsOn(8208)) return 925.0;
  return f.maximum;
}

bool VaporDosingAllowed(double maxManifoldPressure) { return maxManifoldPressure <= kVaporDosingManifoldLimit; }

void ComputeBlendProperties(SAdsorptiveData& blend, const SAdsorptiveData& a, const SAdsorptiveData& b) {
  const double x = std::clamp(blend.activeGasConcentration.GetValue() / 100.0, 0.0, 1.0);
  const double ma = a.mfcConstant.GetValue(), mb = b.mfcConstant.GetValue();
  if (x == 1.0) blend.mfcConstant.SetValue(ma);
  else if (x == 0.0) blend.mfcConstant.SetValue(mb);
  else if (ma > 0 && mb > 0) blend.mfcConstant.SetValue(ma * mb / (ma * (1 - x) + mb * x));

  const double la = a.thermalConductivity.GetValue(), lb = b.thermalConductivity.GetValue();
  if (x == 1.0) {
    blend.thermalConductivity.SetValue(la);
  } else if (x == 0.0) {
    blend.thermalConductivity.SetValue(lb);
  } else {
    const double sa = a.hardSphereDiameter, sb = b.hardSphereDiameter;
    const double wa = a.molecularWeight.GetValue(), wb = b.molecularWeight.GetValue();
    if (sa > 0 && sb > 0 && wa > 0 && wb > 0) {
      // Mixing rule of the kinetic theory for the conductivity of a binary gas.
      const double r = (1 - x) / x, s = sa + sb, w = wa + wb;
      const double lambda = lb / (1 + (std::pow(s / (2 * sb), 2) * std::sqrt(w / (2 * wa))) / r) +
                            la / (1 + std::pow(s / (2 * sa), 2) * std::sqrt(w / (2 * wb)) * r);
      blend.thermalConductivity.SetValue(lambda);
    }
  }
}

SBlendBalance ComputeBlendBalance(const SAdsorptiveData& d) {
  SBlendBalance r;
  r.balance = 100.0 - (d.isBlend ? d.activeGasConcentration.GetValue() : 0.0);
  for (size_t i = 0; i < d.extraComponentUsed.size() && i < SAdsorptiveData::kExtraComponents; ++i) {
    if (!d.extraComponentUsed[i]) continue;
    if (i < d.extraComponentConcentration.size()) r.balance -= d.extraComponentConcentration[i].GetValue();
    if (r.unnamedComponent < 0 && (i >= d.extraComponentName.size() || d.extraComponentName[i].IsEmpty()))
      r.unnamedComponent = static_cast<int>(i);
  }
  if (r.balance < 0) r.status = IDS_BLEND_NEGATIVE_BALANCE;
  else if (r.unnamedComponent >= 0) r.status = IDS_BLEND_COMPONENT_UNNAMED;
  return r;
}

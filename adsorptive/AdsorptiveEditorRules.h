// The rules of the adsorptive property editor that do not need its window:
// which controls the instrument model's options hide, the limits of the
// manifold pressure and of vapour dosing, the properties of a blend computed
// from its two gases, and the balance-gas share the blend editor shows. The
// editor windows apply them; tests check them directly.
#pragma once
#include <functional>
#include <cstdint>
#include <set>

#include "adsorptive/AdsorptiveData.h"
#include "documents/SubsetOptions.h"

enum : unsigned {
  IDS_BLEND_NEGATIVE_BALANCE = 3789,
  IDS_BLEND_COMPONENT_UNNAMED = 3790,
};

// Above this maximum manifold pressure (mmHg) an adsorptive cannot be dosed
// as vapour; dosed as vapour, the manifold pressure goes up to it at most.
inline constexpr double kVaporDosingManifoldLimit = 800.0;

struct SAdsEditorContext {
  bool hasParentContainer = false;  // nested in a sample or method
  bool liveReference = false;       // compressibility from the reference library
  bool offerFifthDosingMode = false;
  // The density conversion factor the holder's data reduction uses while
  // the correction comes from the compressibility data (it follows the
  // analysis temperature); empty where no reduction holds the gas.
  std::function<double()> densityFactorInUse;
};

// The controls of the form (template 1380) that the options hide, by the
// construction steps of the editor.
std::set<int> AdsorptiveEditorHiddenControls(const CSubsetOptions& o, const SAdsEditorContext& c);
// Whether the dosing-mode radio is offered.
bool OffersDosingChoice(const CSubsetOptions& o);
// The last dosing-mode button (140 + modes - 1).
int LastDosingButton(const CSubsetOptions& o, bool fifthMode);

// Highest maximum manifold pressure the field accepts (mmHg): 800 for vapour
// dosing; else 1050 under option 8210, 925 without option 8208, or the
// format's maximum. Only for files other than the product's own kinds and
// without option 8207; otherwise the format's maximum.
double ManifoldPressureMaximum(const CSubsetOptions& o, EDosingMode mode, bool productFileType);
bool VaporDosingAllowed(double maxManifoldPressure);

// The record's mass-flow-controller constant and thermal conductivity from
// its active and balance gases at the record's active-gas concentration.
void ComputeBlendProperties(SAdsorptiveData& blend, const SAdsorptiveData& active, const SAdsorptiveData& balance);

struct SBlendBalance {
  double balance = 100.0;  // percent of the balance gas
  unsigned status = 0;     // 0, or the message id that keeps OK disabled
  int unnamedComponent = -1;
};
SBlendBalance ComputeBlendBalance(const SAdsorptiveData& d);

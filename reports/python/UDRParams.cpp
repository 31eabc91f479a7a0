#include "reports/python/UDRParams.h"

#include "reports/framework/Report.h"

CPyDict MakeReportResultDict(CPyDict target, const CStr& key, const SReportResults& r) {
  CPyDict d = target.AddDict(key);
  if (!d.IsValid()) return d;
  for (const auto& [name, value] : r.values) d.SetFloat(name.c_str(), value);
  if (!r.withheld.empty()) {
    CPyDict why = d.AddDict("withheld");
    if (why.IsValid())
      for (const auto& [name, reason] : r.withheld) why.SetText(name.c_str(), reason);
  }
  if (!r.x.empty()) {
    CPyList dist = d.AddList("incremental distribution");
    dist.AppendFloatList(r.x);
    dist.AppendFloatList(r.y);
  }
  return d;
}

bool AddMetalDicts(CPyDict target, const std::vector<SUDRMetal>& metals) {
  for (const SUDRMetal& m : metals) {
    CPyDict d = target.AddDict(m.name);
    if (!d.IsValid()) continue;
    d.SetFloat("atomic weight", m.atomicWeight);
    d.SetFloat("cross sectional area", m.crossSectionalArea);
    d.SetFloat("percent of sample mass", m.percentOfSampleMass);
    d.SetFloat("percent reduced", m.percentReduced);
    d.SetInt("metal atoms", m.metalAtoms);
    d.SetInt("oxygen atoms", m.oxygenAtoms);
    d.SetFloat("density", m.density);
    for (const auto& [gas, factor] : m.stoichiometry)
      if (!gas.IsEmpty()) d.SetFloat(CStr(u"stoichiometry ") + gas, factor);
  }
  return true;
}

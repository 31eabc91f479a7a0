// The script object of the pycnometry user-defined report: it hands a
// script the sample and its overlay samples as three lists of the
// parameter dictionary, "Pycnometry", "SampleInfo" and "MaterialProperties",
// one entry per sample in that order.
//
// What the dictionary holds is taken from the samples when the object is
// made (on the window thread); the interpreter thread only turns it into
// Python objects, so a running script never touches a document.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/python/UDRScriptBase.h"

namespace NPyc {

class CSampleZiri;

// One sample's values, in the order the dictionary takes them.
struct SPycScriptSource {
  CStr description;
  double mass = 0;
  bool cupChosen = false;  // the cup is the user's choice on this model
  double cupMass = 0, cupDensity = 0;
  double envelopeDensity = 0, bulkDensity = 0, liquidDensity = 0, solidsDensity = 0;
  bool expansionFill = false;
  double nominalVolume = 0, cellVolume = 0, expansionVolume = 0;
  bool absolute = false;
  struct SPart {
    CStr name;
    double volume = 0, temperature = 0, thermalExpansion = 0;
  };
  std::optional<SPart> thermalCup, thermalInsert;
  std::vector<int64_t> times, exclude;
  std::vector<double> p1, p2, temperature, p1Raw, p2Raw, p0Raw;
  std::vector<std::vector<double>> p1Equil, p2Equil;

  static SPycScriptSource FromSample(const CSampleZiri& sample);
};

class CPyScript : public CUDRScriptBase {
 public:
  CPyScript(CUDRSubReport::Ptr outputs, const CStr& titlePrefix, const CStr& scriptText, const CSampleZiri& sample);
  ~CPyScript() override;

  // The family's name as scripts and the module's calls test it; not a
  // translated text, so the documented calls answer in every resource set.
  CStr GetDataType() const override { return CStr(u"Pycnometry"); }
  bool FillParams(CPyDict params) override;
  const std::vector<SPycScriptSource>& GetSources() const { return sources_; }

 private:
  std::vector<SPycScriptSource> sources_;
};

}  // namespace NPyc

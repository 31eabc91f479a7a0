// The script object of the porosimetry user-defined report: it hands a
// script the reported sample as five dictionaries of the parameters, each
// keyed by the sample number (0): "Intrusion" (pressure, diameter and
// volume of every point, all segments in order, and the first point of
// each segment), "SampleInfo", "ReportData" (the summary's results as
// "hgsum"), "MaterialProperties" and "MercuryProperties". A material value
// the user has not entered is NaN, so every key is there.
//
// What the dictionaries hold is taken when the object is made (on the
// window thread); the interpreter thread only turns it into Python objects.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/framework/Report.h"
#include "reports/python/UDRScriptBase.h"

class CJaxtilPreparedData;
class CPorosimetrySummary;

namespace NHgPoro {

class CPyScript : public CUDRScriptBase {
 public:
  struct SData {
    // Ordered by key, as the script sees them.
    std::map<std::string, double> sampleNumbers;
    std::map<std::string, CStr> sampleTexts;
    std::map<std::string, double> mercuryNumbers;
    std::map<std::string, double> materialNumbers;
    std::map<std::string, CStr> materialTexts;
    std::vector<uint32_t> startIndices;
    std::vector<double> pressures, diameters, volumes;

    static SData FromPrepared(const CJaxtilPreparedData& prep);
  };

  // summary: the sample's summary with its results computed for the same
  // sample, or null (then "hgsum" is empty).
  CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& scriptText, const CJaxtilPreparedData& prep,
            const CPorosimetrySummary* summary);
  ~CPyScript() override;

  // The family's name as scripts test it; not a translated text.
  CStr GetDataType() const override { return CStr(u"HgPorosimetry"); }
  bool FillParams(CPyDict params) override;

  const std::vector<std::shared_ptr<SData>>& GetData() const { return data_; }
  const std::vector<std::vector<std::shared_ptr<SReportResults>>>& GetResults() const { return results_; }

 private:
  std::vector<std::shared_ptr<SData>> data_;
  std::vector<std::vector<std::shared_ptr<SReportResults>>> results_;
};

}  // namespace NHgPoro

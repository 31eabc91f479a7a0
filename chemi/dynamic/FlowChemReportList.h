// The flow-chemisorption report list (list 901) as the records see it: what
// the sample, its report options and their older forms ask of the report
// types in it, and the hooks the report layer installs when it registers
// the list at start-up. The report types themselves, the list's
// registration and the report run live in the report layer; the records
// know them only by these interfaces.
#pragma once
#include <memory>
#include <string>
#include <vector>

class CFlowChemSample;
class CReportOptionsBase;
class CSelectedExperiments;

// What every report type of the family answers: the experiments it reads.
class IFlowChemReportType {
 public:
  virtual ~IFlowChemReportType() = default;
  virtual std::shared_ptr<CSelectedExperiments> GetSelectedExperiments() const = 0;
};

// What a method's graphs are asked when a sample takes them over: the
// signals they name go back to the default signals of this instrument.
class IFlowChemGraphSignals {
 public:
  virtual ~IFlowChemGraphSignals() = default;
  virtual void ResetSignals() = 0;
};

namespace NFlowChem {

// The JSON texts of the adsorptive files of the gases a sample uses (its
// program's and its data's), which the user reports' scripts get as
// "AdsorptiveData". The program layer, which knows the steps, installs it;
// until then the list is empty.
using AdsorptiveJsonSource = std::vector<std::string> (*)(CFlowChemSample& sample);
void SetAdsorptiveJsonSource(AdsorptiveJsonSource source);
AdsorptiveJsonSource GetAdsorptiveJsonSource();

// Numbers the graphs of the report options' list that show the same thing,
// so that their titles tell them apart. The report layer installs it with
// the report list, whose prototypes are the only graphs a list can hold.
using GraphNumbering = void (*)(CReportOptionsBase& options);
void SetGraphNumbering(GraphNumbering numbering);
GraphNumbering GetGraphNumbering();

}  // namespace NFlowChem

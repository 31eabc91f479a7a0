#include "chemi/dynamic/program/StepFields.h"

#include "adsorptive/GasDescription.h"

namespace NFlowSteps {

void ReadGas(std::istream& is, GasDescription& gas) {
  if (is.good() && !gas.Read(is)) is.setstate(std::ios::failbit);
}

void WriteGas(std::ostream& os, const GasDescription& gas) {
  if (os.good() && !const_cast<GasDescription&>(gas).Write(os)) os.setstate(std::ios::failbit);
}

}  // namespace NFlowSteps

// Records of the first instrument generation that the experiment reader
// still meets inside older experiment records: the metal rows with their
// fixed 16-byte names and their table, and the gas description with its
// fixed 41- and 8-byte texts. They live only while an old record is read and
// converted into the current metal table and gas description.
#pragma once
#include <cstdint>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/RecordList.h"
#include "core/DataContainer.h"
#include "core/Str.h"

class GasDescription;
class MetalTable;

class CNexilxxMetal : public CDataContainer {
 public:
  CNexilxxMetal() = default;
  CNexilxxMetal(const CStr& name, double weight, double area, double density, double factor, double percent);
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { *this = CNexilxxMetal(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CStr name;
  double atomicWeight = 1.0;
  DMetalCSArea crossSectionArea;
  double density = 1.0;
  DStoFactor stoichiometry;
  double percentOfSample = 0.0;
};

class CNexilxxMetalTable : public NFlowChemRecords::TRecordList<CNexilxxMetal> {
 public:
  // The ten built-in metals.
  void Reset() override;
};

// The legacy rows as metals of a current table; with gases, a row that holds
// a loading gives each gas its stoichiometry factor.
MetalTable& CopyToMetalTable(const CNexilxxMetalTable& legacy, MetalTable& target,
                             const std::vector<GasDescription>& gases);

class CNexilxxGasDescription : public CBaseDataContainer {
 public:
  CNexilxxGasDescription() { Reset(); }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  GasDescription& ToGasDescription(GasDescription& target) const;

  CStr name;
  CStr mnemonic;
  DMFCGasConstant gasConstant;
  DMFCGasInert inert;
};

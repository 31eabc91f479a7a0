// The pore structure report: the transport properties of the material from
// its intrusion curve. Permeability and conductivity formation factor by
// the Katz-Thompson relation (constant 1/89) from the critical pore size at
// the threshold pressure; the tortuosity factor by Carniglia's relation
// (2.23, 1.13, 0.92); the tortuosity from the permeability. The summary
// runs the same calculation on a copy of its own.
#pragma once
#include <cstdint>
#include <vector>

#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/SummaryQuantities.h"

class CReportOptionsTable;

struct SPermeabilityInput {
  double criticalSize = 0;
  bool useEnteredFactor = false;
  double enteredFactor = 0;
  double permConstant = 0;
  double totalIntrusion = 0;
  double bulkDensity = 0;
  const std::vector<double>* V = nullptr;
  const std::vector<double>* D = nullptr;
};

struct SPermeabilityResult {
  enum : uint16_t { kComputed = 4, kNotComputed = 17, kInvalidInput = 33, kNoResult = 49 };
  double formationFactor = 0;
  double permeability = 0;
  uint16_t status = kNotComputed;
  bool IsValid() const { return (status & 15u) >= 3; }
  // Also the largest W(D) = (V - Vc) D^3 found, for the checks of the page.
  double lmax = 0;
  void Compute(const SPermeabilityInput& in);
};

struct STortuosityInput {
  const std::vector<double>* V = nullptr;
  const std::vector<double>* D = nullptr;
  double totalIntrusion = 0;
  double skeletalDensity = 0;
  double bulkDensity = 0;
  double permeability = 0;
  double poreArea = 0;
  double shapeExponent = 0;
};

struct STortuosityResult {
  double tortuosityFactor = 0;
  double tortuosity = 0;
  void Compute(const STortuosityInput& in);
};

class CPoreStructureReport : public CJaxtilReport {
 public:
  static constexpr uint8_t kVersion = 2;
  enum EArea : uint16_t { kBetArea = 0, kPrimaryGraphArea = 1 };
  enum : unsigned {
    IDS_NAME = 20038, IDS_RESULTS = 20039, IDS_GRAPH_TITLE = 20040, IDS_PERMEABILITY = 19235,
    IDS_FORMATION_FACTOR = 19236, IDS_THRESHOLD_PRESSURE = 19237, IDS_THRESHOLD_SIZE = 19238,
    IDS_TORT_FACTOR = 19239, IDS_TORTUOSITY = 19240, IDS_ENTERED = 3099, IDS_COMPUTED = 3100,
    IDS_GRAPH_SUFFIX = 3102, IDS_TABLE_SUFFIX = 3103, IDS_RUN = 20020,
  };

  CPoreStructureReport();
  CPoreStructureReport(const CPoreStructureReport& o);
  CPoreStructureReport& operator=(const CPoreStructureReport& o);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  unsigned GetDataSetCount() const override { return (m_ShowGraph ? 1u : 0u) + (m_ShowTable ? 1u : 0u); }
  CStr GetTitle(unsigned) const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  unsigned GetInteractiveCount() const override { return 1; }
  CStr GetPageTitle(unsigned index) const override;
  bool Calculate(CJaxtilPreparedData& data) override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;

  DPermeability GetPermeability() const;
  DCondFormationFact GetFormationFactor() const;
  DTortFactor GetTortuosityFactor() const { return DTortFactor(m_TortResult.tortuosityFactor); }
  DTortuosity GetTortuosity() const { return DTortuosity(m_TortResult.tortuosity); }
  // The result rows of the page, also the interactive editor's table.
  void AddResultRows(CReportOptionsTable& table) const;

  // The pore area of the primary pore graph's data: the report run hands
  // the graph in; without it the area stays 0.
  void SetPrimaryGraph(const CJaxtilReport* graph) { primaryGraph_ = graph; }

  DPoreShapeExp m_PoreShapeExp;
  DPermConstant m_PermConstant;
  bool m_ShowGraph = true;
  bool m_ShowTable = false;
  uint16_t m_Area = kPrimaryGraphArea;
  double m_PrimaryPoreArea = 0;
  SPermeabilityResult m_PermResult;
  STortuosityResult m_TortResult;
  double m_ThresholdPressure = 0;
  DHGPoreSize m_ThresholdPoreSize;
  bool m_ThresholdEntered = false;
  bool m_FormationFactorEntered = false;
  double m_EnteredFormationFactor = 0;

 private:
  unsigned KindOf(unsigned index) const;
  const CJaxtilReport* primaryGraph_ = nullptr;
};

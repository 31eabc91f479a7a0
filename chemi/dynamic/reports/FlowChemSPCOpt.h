// CFlowChemSPCOpt: the SPC document of the flow-chemisorption family
// (document type 597, family code 5): the SPC options with the family's
// variable list, whose records come per sample, per experiment and per peak
// (FlowChemSPCRecords.h). Under instrument option 6148 the sample chooser
// also accepts the files of the family's four analyzer programs.
//
// Start-up registers the document type and the family's SPC report list
// 597: the tabular report 582 and the graph sets 583 to 594.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reports/spc/SPCReportOpt.h"

class CFileSubsystem;
namespace plat {
class Window;
}

class CFlowChemSPCOpt : public CSPCReportOpt {
 public:
  static constexpr uint16_t kTypeId = 597;
  static constexpr uint16_t kReportListId = 597;
  static constexpr int32_t kFamily = 5;
  static constexpr int kAnalyzerFilesOption = 6148;
  enum : unsigned { IDS_MISSING_GRAPH_VARIABLES = 3764 };
  // The application names of the analyzer programs whose sample files are
  // accepted under option 6148, in the order they are offered.
  static const std::vector<CStr>& AnalyzerAppNames();

  // Builds the variable list and the report list from the prototypes,
  // registers and reads the record, checks the graph sets against the
  // variables, numbers equal graph sets and adds the accepted names.
  CFlowChemSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode);
  ~CFlowChemSPCOpt() override;

  int32_t GetFamilyCode() const override { return kFamily; }
  // The family's records come only as a tree (MakeSampleRecords).
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec&,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>&) override {
    return nullptr;
  }
  std::vector<std::shared_ptr<CSPCData>> MakeSampleRecords(
      const CFileSpec& file, const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override;
  // The family has no legacy SPC data.
  bool ImportLegacyPart(int) override { return false; }

  // Graph sets that name a variable the list no longer holds: the user is
  // asked (question 3764) whether to clear those variables; no changes
  // nothing.
  void CheckGraphSetVariables();

  // Opens the family's editor (installed by the window layer); false
  // without one or when its template is missing.
  bool EditOptions(plat::Window* parent);
  using OptionsEditorOpener = std::function<bool(CFlowChemSPCOpt& options, plat::Window* parent)>;
  static void SetOptionsEditorOpener(OptionsEditorOpener opener);
};

// The factory of document type 597 (the caller owns the result).
CCoordSubset* CreateFlowChemSPCOpt(const CFileSpec& path, EHrxState mode);
// Registers document type 597 with its factory.
void RegisterFlowChemSPCOptions();
// The family's SPC report list (597); false without a subsystem or when a
// report type could not be made (the user is told which).
bool CreateFlowChemSPCPrototypes(CFileSubsystem* files);

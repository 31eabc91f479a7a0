// CGasLibSPCOpt: the SPC document of the gas-adsorption family (document
// type 580, family code 2): the SPC options with the family's variable
// list, the computation that turns one gas-adsorption sample file into one
// SPC record holding the values of the chosen variables, the import of the
// family's legacy SPC settings, and the registrations of the type and of
// its SPC report list (the tabular report 582 and the graph sets 583-594).
//
// The record is the SPC options record of the framework behind container
// version 4; a stored version above 4 is refused.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gasads/reports/GasAdsSPCVariable.h"
#include "reports/spc/SPCReportOpt.h"

class CFileSubsystem;
namespace plat {
class Window;
}

class CGasLibSPCOpt : public CSPCReportOpt {
 public:
  static constexpr uint16_t kTypeId = 580;
  static constexpr uint16_t kReportListId = 580;
  static constexpr int32_t kFamily = 2;
  CGasLibSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode);
  ~CGasLibSPCOpt() override;

  uint8_t GetVersion() const override { return 4; }
  bool CanReadVersion(uint8_t version) const override { return version >= 1 && version <= 4; }
  int32_t GetFamilyCode() const override { return kFamily; }
  int32_t GetSPCKind() const { return kFamily; }

  // The record of one sample file; see ComputeSPCData.
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override {
    return ComputeSPCData(file, vars);
  }
  // Opens the sample once, computes only the report types the variables
  // need (each once) and stores the values that were computed. A missing
  // file, an invalid sample or one never analysed gives a record without
  // values (and without the sample's text and date).
  std::shared_ptr<CSPCData> ComputeSPCData(const CFileSpec& file,
                                           const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars);
  // Parts 0 (regression) and 1 (control chart); any other part resets the
  // options and answers false.
  bool ImportLegacyPart(int part) override;
  void ImportLegacyFiles(uint16_t kind) { ImportLegacyPart(kind); }

  // Opens the family's editor (installed by the window layer); false
  // without one or when its template is missing.
  bool EditOptions(plat::Window* parent);
  using OptionsEditorOpener = std::function<bool(CGasLibSPCOpt& options, plat::Window* parent)>;
  static void SetOptionsEditorOpener(OptionsEditorOpener opener);

  // Counts of the summary's single-point computations of the last
  // ComputeSPCData (pore volume, average width): each runs at most once.
  struct SComputeCounts {
    int poreVolumes = 0;
    int averageWidths = 0;
    int reportsComputed = 0;
  };
  const SComputeCounts& GetLastComputeCounts() const { return counts_; }

 private:
  SComputeCounts counts_;
};

// The factory of document type 580 (the caller owns the result).
CCoordSubset* CreateGasAdsSPCOptions(const CFileSpec& path, EHrxState mode);
// Registers document type 580 with its factory.
void RegisterGasAdsSPCOptions();
// Registers the family's SPC report list (580) with the file subsystem;
// false without a subsystem or when a report type could not be made (the
// user is told which).
bool RegisterGasAdsSPCReports(CFileSubsystem* files);

// CHgporoSPCOpt: the SPC document of the mercury porosimetry family
// (document type 581, SPC kind 4): the SPC options of the framework with
// the family's variable list, the record of one porosimetry sample (loaded,
// reduced over the primary pore graph's range, its summary computed, the
// chosen variables read off), the import of the legacy SPC settings and the
// registrations of the type and of its report list (the tabular report,
// the pore-size-distribution history and the twelve graph sets).
//
// The stored form is the framework's SPC options record.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "porosimetry/series/SulvekSPCVariable.h"
#include "reports/spc/SPCReportOpt.h"

class CFileSubsystem;
namespace plat {
class Window;
}

class CHgporoSPCOpt : public CSPCReportOpt {
 public:
  static constexpr uint16_t kTypeId = 581;
  static constexpr uint16_t kReportListId = 581;
  static constexpr int32_t kFamily = 4;

  CHgporoSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode);
  ~CHgporoSPCOpt() override;

  int32_t GetFamilyCode() const override { return kFamily; }
  int32_t GetSPCKind() const { return kFamily; }
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override {
    return CalcSampleData(file, vars);
  }
  // The record of one sample file: its file spec always; text, date (the
  // later of the two analysis ends) and values only when the sample loads,
  // holds data, has its summary and primary pore graph and reduces. A value
  // failing its variable's rule is left out.
  std::shared_ptr<CSPCData> CalcSampleData(const CFileSpec& file,
                                           const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars);
  // Parts 0 (regression), 1 (control chart) and 2 (PSD history); any other
  // part, or one whose record does not read, resets the options: false.
  bool ImportLegacyPart(int part) override;
  bool ImportLegacyFile(uint16_t kind) { return ImportLegacyPart(kind); }

  // The family's page (installed by the window layer); false without one.
  bool EditOptions(plat::Window* parent);
  using OptionsEditorOpener = std::function<bool(CHgporoSPCOpt& options, plat::Window* parent)>;
  static void SetOptionsEditorOpener(OptionsEditorOpener opener);
};

// The factory of document type 581 (the caller owns the result).
CCoordSubset* CreateHgporoSPCOpt(const CFileSpec& path, EHrxState mode);
void RegisterHgporoSPCOpt();
// The report list 581 with list id 1: 582, 595, then 583 to 594. False
// without a subsystem or when a report type cannot be made (the user is
// told which; start-up stops).
bool RegisterHgporoSPCReports(CFileSubsystem* files);

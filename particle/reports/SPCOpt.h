// The SPC document of the particle-sizing family (record type 598, family
// code 6): the SPC options with the family's variable list, the record of
// one sample file computed from its prepared distributions, and the
// registrations of the type and of its report list (the tabular report
// 582, the size-distribution history 599 and the graph sets 583 to 594).
//
// The record is the SPC options record of the framework behind container
// version 4; stored versions 1 to 4 read alike, a later one is refused.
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

namespace NPartlib {

class CVedezeSPCVarList;

class CSPCOpt : public CSPCReportOpt {
 public:
  static constexpr uint16_t kTypeId = 598;
  static constexpr uint16_t kReportListId = 598;
  static constexpr int32_t kFamily = 6;
  enum : unsigned {
    IDS_HISTORY_NAME = 16857,
    IDS_TABULAR_NAME = 2323,
    IDS_GRAPH_SET_NAME = 2298,
    IDS_SAMPLE_UNREADABLE = 18764,    // %s sample file
    IDS_SAMPLE_WITHOUT_DATA = 18765,  // %s sample file
  };

  CSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode);
  ~CSPCOpt() override;

  uint8_t GetVersion() const override { return 4; }
  bool CanReadVersion(uint8_t version) const override { return version >= 1 && version <= 4; }
  int32_t GetFamilyCode() const override { return kFamily; }
  // No record (and a warning naming the file) for a sample that cannot be
  // read or that has no distribution to give values from.
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override;
  // The older single SPC file: its regression (part 0) and control-chart
  // (part 1) settings, variables and sample files. It has no
  // size-distribution history of this family: part 2 gives the defaults.
  bool ImportLegacyPart(int part) override;
  CVedezeSPCVarList* GetVedezeVarList() const;

  // The family's page (installed by the window layer); false without one.
  bool EditOptions(plat::Window* parent);
  using OptionsEditorOpener = std::function<bool(CSPCOpt& options, plat::Window* parent)>;
  static void SetOptionsEditorOpener(OptionsEditorOpener opener);
};

CCoordSubset* CreateSPCOptions(const CFileSpec& path, EHrxState mode);
void RegisterSPCOptions();
// The report list 598; false (with a message naming the report) when a
// report type cannot be made.
bool RegisterSPCReportList(CFileSubsystem* files);

}  // namespace NPartlib

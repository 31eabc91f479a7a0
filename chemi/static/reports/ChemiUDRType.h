// NStaticChemi::CUDRType: the static-chemisorption user-defined report
// (report-list id 1008, record type 519). Up to five Python scripts, each
// in a slot with its own pressure range, get the sample's first, repeat and
// difference isotherms (and, when the slot asks for them, the overlays'),
// the sample information, the loaded metals and the scan records, and give
// back graphs, tables and summaries that become this report's pages.
//
// SUDRConfig record (version 1): u32 enabled, u16 overlays, u32 script id,
// the title CStr, the nested pressure-range record (absolute).
// CUDRType record (version 2): the five SUDRConfig records, then the script
// list; version 1 starts with the old title block. The family's point
// exclusions follow as for every report of the family.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chemi/static/reports/ChemStatReportType.h"
#include "core/PressureRange.h"
#include "reports/python/UDRParams.h"
#include "reports/python/UDRScriptBase.h"
#include "reports/python/UDRState.h"
#include "reports/python/UserDefReportType.h"

class CChemStatDataSet;
struct SScanRecord;

namespace NStaticChemi {

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig();
  CChemStatPressureRange range;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
};

struct SUDRState : public TUDRState<SUDRConfig> {
  enum : int32_t { kFamilyCode = kUDRMaxScripts };
};

class CUDRType : public CChemStatReportType, public CUserDefReportType {
 public:
  enum : EFMDataID { kTypeId = 519 };
  enum : uint16_t { kListId = kUdrListId };
  enum : uint32_t { kOptionsDialog = 13040, kSlotDialog = 13041 };
  enum : unsigned {
    IDS_NAME = 13452, IDS_DEFAULT_TITLE = 13450, IDS_NUMBERED = 13457, IDS_NO_GRAPH = 13458, IDS_NO_TABLE = 13459,
    IDS_TITLE_ROW = 13461, IDS_SCRIPT_ROW = 13462, IDS_OVERLAYS_ROW = 1896,
  };

  CUDRType(const CFileSpec& file, EHrxState state);
  explicit CUDRType(CCoordSubset* owner);
  ~CUDRType() override;

  std::shared_ptr<SUDRState> GetChemiState() const { return std::dynamic_pointer_cast<SUDRState>(GetState()); }

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CChemiUserDefReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetOutputCount() override { return static_cast<uint16_t>(CUserDefReportType::GetOutputCount()); }
  uint16_t GetEditorCount() override { return 5; }
  CStr GetInteractiveViewName(uint16_t index) override;
  CStr GetPageTitle(uint16_t output) override { return GetOutputTitle(output); }
  bool UsesAllDataSets() override { return false; }
  uint16_t GetDataSetCount(const CChemStatReportGen&) override { return 1; }
  bool DoPlotReport(CChemStatReportGen& gen) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Runs the enabled slots' scripts (only the marked one while an
  // interactive editor owns the report) on these data sets, the sample's
  // first; false when no script could run (the messages say why).
  bool InitReport(const std::vector<CChemStatDataSet*>& dataSets);

  // While an interactive editor owns the report only its slot runs, and
  // the report's all-data-sets choice takes the place of the slot's.
  void SetBeingEdited(bool on) { beingEdited_ = on; }
  bool IsBeingEdited() const { return beingEdited_; }

  // The data sets a slot's script receives, from the first.
  uint16_t GetSlotDataSetCount(size_t dataSets, int slot) const;
  // The title a slot's pages are headed with: string 13457 with the slot
  // number for an untitled slot, else the title and " : ".
  CStr RunTitle(int slot) const;

 private:
  void Init();
  bool beingEdited_ = false;
};

// What a static-chemisorption script gets. The constructor (UI thread)
// copies everything out of the data sets and their samples into plain
// records; FillParams (interpreter thread) turns them into the parameter
// dictionary, so a running script never touches a document.
//
// params keys, in order: "DataType" ("Chemisorption"), "Isotherm" (data set
// 0: first pressures, quantities, per-row values, the same of the repeat,
// the difference quantities), "AdsorptiveData" [json], "Overlay" {1..: the
// same seven lists}, "SampleInfo" {i: numbers then texts}, "Metals" {i:
// {metal: values}}, "ScanData" {i: the scan-record lists}. Numbers are in
// the stored units (mmHg, cm3 STP/g, K).
class CPyScript : public CUDRScriptBase {
 public:
  struct SData {
    SData(const CChemStatDataSet& set, const CPressureRange& range);
    std::vector<std::pair<std::string, CStr>> texts;
    std::vector<std::pair<std::string, double>> numbers;
    std::array<std::vector<double>, 7> isotherm;
    std::string adsorptiveJson;
    std::vector<SUDRMetal> metals;
    std::vector<std::pair<std::string, std::vector<double>>> scanDoubles;
    std::vector<std::pair<std::string, std::vector<uint64_t>>> scanIntegers;
    std::vector<std::pair<std::string, std::vector<bool>>> scanFlags;

    void TakeScanRecords(const std::vector<SScanRecord>& records);
  };

  CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& scriptText, const CPressureRange& range,
            const std::vector<CChemStatDataSet*>& dataSets, uint16_t count);

  CStr GetDataType() const override { return CStr(u"Chemisorption"); }
  bool FillParams(CPyDict params) override;
  const std::vector<std::shared_ptr<SData>>& GetDataSets() const { return data_; }

 private:
  std::vector<std::shared_ptr<SData>> data_;
};

}  // namespace NStaticChemi

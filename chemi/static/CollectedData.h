// CollectedData: what a static-chemisorption analysis measured for one sample
// (record type 504): the points of the first and of the repeat analysis, the
// leak-test results, the event log, the analysis temperature, the free space,
// the analysis gas with its compressibility data, and the scan data.
//
// Body (version 10): the common collected-data header, the free space, f64
// analysis temperature (°C), the leak-test results, the event log, the first
// and the repeat table (each version byte and body), the gas description,
// the compressibility source text, the compressibility data and the scan
// data. Versions 1-9 are read too (see Read).
//
// Several windows may hold one sample; a holder that follows a running
// analysis refuses a full write, and the writer then merges what the file
// holds before writing, so no measured row is lost.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "adsorptive/CompressibilityDataContainer.h"
#include "adsorptive/GasDescription.h"
#include "chemi/static/ChemStatCollFreespace.h"
#include "chemi/static/ChemStatPressureTable.h"
#include "chemi/static/ExperimentLog.h"
#include "documents/CollectedDataBase.h"
#include "gasads/ScanData.h"

class CAdsorptiveDataSubset;
class CFreeSpace;
class CSampleInformationBase;
class CReportListBase;
class CReportDataItemBase;
class CReportPageData;
class CReportStdTable;
class CReportTypeBase;
class CChemStatPressureRange;
class CChemStatReportOptions;
namespace NChemStat {
class CFreeSpaceOptions;
class CTemperatureOptions;
}  // namespace NChemStat

// What the collected data take from the analysis conditions of their sample.
struct SChemStatConditionsLink {
  const NChemStat::CFreeSpaceOptions* freeSpace = nullptr;
  const NChemStat::CTemperatureOptions* temperature = nullptr;
  CAdsorptiveDataSubset* adsorptive = nullptr;
  bool IsSet() const { return freeSpace || temperature || adsorptive; }
};

class CollectedData;

// Told when the cold free space of the collected data changes.
class CCollectedDataListener {
 public:
  virtual ~CCollectedDataListener() = default;
  virtual void OnCollectedDataChanged(CollectedData& data) = 0;
};

class CAD;

class CollectedData : public CollectedDataBase {
 public:
  static constexpr uint16_t kTypeId = 504;
  static constexpr uint8_t kVersion = 10;
  static constexpr double kKelvinOffset = static_cast<double>(273.15f);
  static constexpr double kDefaultSecondTemperature = 298.0;
  // Instrument-model options the record asks.
  enum : int {
    kOptCompressibility = 4100,
    kOptLogFirstTemperature = 4108,
    kOptWarmFreeSpace = 4113,
    kOptLogInCelsius = 4114,
    kOptLeakRatesPerMille = 4115,
  };
  enum : unsigned {
    IDS_KIND_1 = 6452, IDS_KIND_2 = 1931, IDS_KIND_3 = 6454,
    IDS_IMPORT_TITLE = 1613, IDS_CLIPBOARD = 8128, IDS_IMPORT_FAILED = 13419, IDS_TOO_MANY = 13420,
    IDS_NO_POINTS = 13422, IDS_FIRST_BLOCK = 13424, IDS_SECOND_BLOCK = 13425, IDS_NO_PRESSURE_UNIT = 13427,
    IDS_NO_AMOUNT_UNIT = 13428, IDS_FORMAT_1 = 13429, IDS_FORMAT_2 = 13430, IDS_FORMAT_3 = 13431,
    IDS_FORMAT_LINE_FIRST = 13432, IDS_FORMAT_LINE_LAST = 13438, IDS_FORMAT_0 = 13439, IDS_CLOSING = 13440,
    IDS_NO_TEXT = 13441, IDS_NO_MASS = 13443,
  };
  // Result codes of the text import.
  enum EImport : int {
    kImportOk = 0, kImportTooMany = 1, kImportNoText = 2, kImportFormat = 3, kImportNoPoints = 4,
    kImportFirstBlock = 5, kImportSecondBlock = 6, kImportNoPressureUnit = 7, kImportNoAmountUnit = 8,
    kImportNoMass = 9,
    kImportDecimalComma = 10,  // a line written with the decimal comma: nothing taken
  };
  static constexpr size_t kMaxImportLine = 999;
  static constexpr size_t kMaxImportPairs = 10000;
  static constexpr int kNoUnit = 32767;

  // Alone on a file (a merge's copy, tools); inside a sample.
  CollectedData(const CFileSpec& path, EHrxState mode);
  CollectedData(CCoordSubset* sample, const SChemStatConditionsLink& conditions);
  ~CollectedData() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int WriteOwnPart(CSubsetFile* file) override;
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  bool IsNewOrEditable() override { return false; }

  CChemStatPressureTable& GetFirstTable() { return first_; }
  CChemStatPressureTable& GetRepeatTable() { return repeat_; }
  const CChemStatPressureTable& GetFirstTable() const { return first_; }
  const CChemStatPressureTable& GetRepeatTable() const { return repeat_; }
  CLeakTestResults& GetLeakTestResults() { return leaks_; }
  const CLeakTestResults& GetLeakTestResults() const { return leaks_; }
  CExperimentLog& GetExperimentLog() { return log_; }
  const CExperimentLog& GetExperimentLog() const { return log_; }
  CChemStatCollFreespace& GetFreeSpace() { return freeSpace_; }
  const CChemStatCollFreespace& GetFreeSpace() const { return freeSpace_; }
  double GetAnalysisTemperature() const { return analysisTemperature_; }
  void SetAnalysisTemperature(double celsius) { analysisTemperature_ = celsius; }
  GasDescription& GetGasDescription() { return gas_; }
  CCompressibilityDataContainer& GetCompressibilityData() { return compressibility_; }
  const CStr& GetCompressibilitySourceText() const { return sourceText_; }
  // The record's own table when the model uses one and it holds data.
  const CGasCompressibilityTable* GetCompressibilityTable() const;
  double GetDensityConversionFactor() const;
  std::vector<SScanRecord> GetScanRecords() const { return scan_->GetScanRecords(); }
  static CStr GetDataSetKindText(int kind);

  void SetSampleInformation(const CSampleInformationBase* info) { sampleInfo_ = info; }
  const CSampleInformationBase* GetSampleInformation() const { return sampleInfo_; }
  void SetConditions(const SChemStatConditionsLink& link) { conditions_ = link; }
  const SChemStatConditionsLink& GetConditions() const { return conditions_; }
  // The mass as the sample information holds it (0 without one).
  double GetSampleMass() const;
  bool IsOptionOn(int id) const;

  void AddListener(CCollectedDataListener* l);
  void RemoveListener(CCollectedDataListener* l);
  void SuppressNotifications(bool on) { suppress_ = on; }
  void SetColdFreeSpace(double value, uint16_t count);
  void InitFromAnalysisConditions(double scalar, double first, double second,
                                  const CCompressibilityDataContainer& compressibility);
  // An analysis data set filled from these data with the sample's gas:
  // its tables, temperatures, free space and mass, ready to be computed.
  void FillAnalysisData(CAD& set, CAdsorptiveDataSubset* adsorptive) const;

  // Reduction: column 3 the pressure used, column 4 the quantity adsorbed.
  bool RecomputeTable(CChemStatPressureTable& table, bool correct, double tubeDiameter) const;
  int RecomputeTables();
  int RecomputeTablePair(CChemStatPressureTable& first, CChemStatPressureTable& second, bool correct,
                         double tubeDiameter) const;

  // Points stored before version 5 flagged the reports that use them; from
  // version 5 on a report keeps pressure ranges and the flags exclude.
  // The conversion sets each report's ranges from its flagged points and
  // flags as exclusions the points between them that it did not use. The
  // finder gives a report type's first and second range (null: none).
  using RangeFinder =
      std::function<std::pair<CChemStatPressureRange*, CChemStatPressureRange*>(CReportTypeBase& type)>;
  void ConvertPointSelections(CChemStatReportOptions& options, const RangeFinder& ranges);

  // Merging what another holder wrote into this one.
  void MergeFromFile(CSubsetFile* file);
  // The part of a merge that reads from a copy (also what a test checks).
  void MergeFrom(const CollectedData& copy);

  // The record's tables in a report: the collection parameters, the points
  // of each analysis (as the per-analysis data set reduces them), then the
  // event log and the leak tests. Each returns the last item it added (the
  // item to follow when it added none).
  struct STableOptions {
    bool showTitles = true;
    bool showParameters = true;
    bool showVolumeAdsorbed = true;
    bool showQuantityDosed = true;
  };
  using CollectedDataBase::AddReportTable;
  CReportDataItemBase* AddReportTable(CReportPageData& page, const STableOptions* options,
                                      CReportDataItemBase* after) const;
  CReportDataItemBase* AddLogTables(CReportPageData& page, CReportDataItemBase* after, bool showTitles) const;
  // The log report's four columns: every event, a blank row, every leak test.
  void WriteLogTable(CReportStdTable& table) const;
  static void FormatLogTableColumns(CReportStdTable& table);
  // 135 minutes as "2:15".
  static CStr HoursMinutes(uint16_t minutes);

  // Text import: from a file the user picks, or the clipboard.
  int ReadPointsText(std::istream& is);
  // Reads the text and tells the user when nothing could be taken.
  int ImportPointsText(std::istream& is, const CStr& sourceName);
  static void ReportImportResult(int code, const CStr& sourceName);
  int ReadPointsText(const std::string& text);
  static CStr GetImportErrorText(int code);
  // The clipboard's text as 8-bit text: Latin-1 where it fits, else UTF-8.
  static std::string NarrowClipboardText(std::u16string_view text);

 private:
  // The line that made the last text import refuse a decimal comma.
  std::string decimalCommaLine_;
  void Construct();
  bool ReadBody(std::istream& is, uint8_t v);
  void RepairAfterRead(uint8_t v);
  double TemperatureFromConditions() const;
  // The free space of imported points: the conditions' settings, their
  // values entered where the analysis would have measured them.
  void TakeImportedFreeSpace();
  void TakeConditionsFreeSpace();

  CChemStatPressureTable first_;
  CChemStatPressureTable repeat_;
  SChemStatConditionsLink conditions_;
  double analysisTemperature_ = 0;
  CChemStatCollFreespace freeSpace_;
  const CSampleInformationBase* sampleInfo_ = nullptr;
  GasDescription gas_;
  CCompressibilityDataContainer compressibility_;
  CStr sourceText_;
  std::unique_ptr<CScanData> scan_;
  CLeakTestResults leaks_;
  CExperimentLog log_;
  std::vector<CCollectedDataListener*> listeners_;
  bool suppress_ = false;
};

// CSPCReportOpt: the SPC document of one instrument family, the record of a
// "*.SPC" file: which sample files feed the records, which SPC variables are
// offered, which SPC reports are produced, where the report goes, and (by the
// save policy) the computed records themselves. Each family derives its own
// class, builds its variable list and record builder, and registers it.
//
// Record (container version 1): the report-options body, i16 recalculate
// always, i16 label points, the sample list, the variable list, the
// destination and the records, each a container record. The report types of
// the list follow as records of their own in the same file.
//
// Saving checks first that the sample list and the records fit their 16-bit
// counts: an over-long sample list refuses the save with a message before a
// byte is written; too many records are left out of the file, with a message
// (they are rebuilt from the sample files by the next report).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reports/framework/ReportOptionsBase.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCVarList.h"

class CFileSubsystem;
class CReportDest;
class CReportHeaderData;
class CReportModel;
class CQdMenu;
struct SSPCLegacyRecord;
struct SSPCGraphSettings;

enum : unsigned {
  IDS_SPC_OPEN_TITLE = 1386,
  IDS_SPC_HG_NAME = 2918,
  IDS_SPC_PYC_NAME = 2920,
  IDS_SPC_PARTICLE_NAME = 2921,
  IDS_SPC_OPTIONS_NAME = 3740,
  IDS_SPC_SETTINGS_VARIABLES = 3741,
  IDS_SPC_SETTINGS_FILES = 3742,
  IDS_SPC_SETTINGS_RECALC = 3743,
  IDS_SPC_SETTINGS_LABELS = 3744,
  IDS_SPC_TOO_MANY_FILES = 3747,    // %u the number of files, %u the maximum
  IDS_SPC_TOO_MANY_RECORDS = 3748,  // %u the number of records, %u the maximum
  ID_CMD_OPEN_SPC = 1085,
  IDD_SPC_SAVE_DATA = 1260,
  IDC_SPC_DONT_ASK = 1023,
  IDD_SPC_LOAD_SETTINGS = 1268,
  IDS_SPC_CANNOT_CREATE_REPORT = 1560,  // %s the report's name
  IDS_SPC_GRAPH_SET_NAME = 2298,
};

constexpr char16_t kSPCKindText[] = u"SPCOpts";
constexpr char16_t kSPCWildcard[] = u"*.SPC";
constexpr char16_t kAskAboutSPCWriteKey[] = u"AskAboutSPCWrite";
constexpr char16_t kWriteSPCRecalcKey[] = u"WriteSPCRecalc";

class CSPCReportOpt : public CReportOptionsBase {
 public:
  static constexpr uint16_t kTabularListId = 3000;
  static constexpr uint16_t kGraphSetListId = 3001;
  static constexpr uint16_t kPSDHistoryListId = 3013;

  // Takes the variable list; clones the prototypes into the report list when
  // given. The family's factory registers the record afterwards (Register).
  CSPCReportOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode,
                std::unique_ptr<CBaseSPCVarList> variables, uint16_t typeId);
  ~CSPCReportOpt() override;

  EFMDataID GetTypeId() const override { return typeId_; }
  int SaveAs(const CFileSpec& path) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  void AddOptionRows(CReportOptionsTable& table) override { DescribeSettings(table); }
  CStr GetNameText() const override { return CStr(IDS_SPC_OPTIONS_NAME); }

  // Loads another file's settings; its records belong to another data set
  // and are dropped. With records present, asks first (cancel: true, and
  // nothing changes).
  virtual bool LoadSettingsFrom(const CFileSpec& path);
  virtual int32_t GetFamilyCode() const = 0;
  // The family's record builder: one record for one sample file, made with
  // the sample-file constructor; only its file spec when the sample cannot
  // be read.
  virtual std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                                     const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) = 0;
  // The values of one sample file into result, as the series asks for them
  // once per file; the family's record builder unless the family computes
  // them here itself.
  virtual void ComputeSampleData(std::shared_ptr<CSPCData>& result, const CFileSpec& file,
                                 const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
    result = MakeSampleRecord(file, vars);
  }
  virtual std::vector<std::shared_ptr<CSPCData>> MakeSampleRecords(
      const CFileSpec& file, const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars);
  // Converts one part of the family's legacy SPC data (0 regression, 1
  // control chart, 2 PSD history) into these options; false when the legacy
  // record could not be read (the options are then at their defaults).
  virtual bool ImportLegacyPart(int part) = 0;
  // The common step of the families' imports.
  void ImportLegacyOptions(int32_t family, int part, const SSPCLegacyRecord& record, const SSPCGraphSettings& settings);

  CBaseSPCVarList* GetVarList() const { return variables_.get(); }
  CSPCSampleList& GetSampleList() { return samples_; }
  const CSPCSampleList& GetSampleList() const { return samples_; }
  CSPCAllData& GetData() { return data_; }
  const CSPCAllData& GetData() const { return data_; }
  CReportDest& GetDefaultDestination();
  CReportDest* GetDestination() const { return dest_.get(); }
  bool IsRecalculateAlways() const { return recalcAlways_ != 0; }
  void SetRecalculateAlways(bool on) { recalcAlways_ = on ? 1 : 0; }
  int16_t& RecalculateAlwaysRef() { return recalcAlways_; }
  bool IsLabelPoints() const { return labelPoints_ != 0; }
  void SetLabelPoints(bool on) { labelPoints_ = on ? 1 : 0; }
  int16_t& LabelPointsRef() { return labelPoints_; }

  // Equal graph sets numbered 1, 2, ... in list order; a unique one 0.
  void NumberDuplicateGraphSets();
  void DescribeSettings(CReportOptionsTable& table);

  // Record.
  void SetDefaults();
  void Reset() override { SetDefaults(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Seams the program installs: the settings file that holds the save
  // policy's keys, and the questions (the save question answers whether to
  // keep the records and sets *dontAskAgain; the load question whether to go on).
  using SettingsFileSource = std::function<CFileSpec()>;
  static void SetSettingsFileSource(SettingsFileSource source);
  static CFileSpec GetSettingsFile();
  using SaveQuestion = std::function<bool(bool* dontAskAgain)>;
  static void SetSaveQuestion(SaveQuestion q);
  using LoadQuestion = std::function<bool()>;
  static void SetLoadQuestion(LoadQuestion q);

  // The open-SPC-files command (1085) and its greying under "RestrictUser",
  // on the program's menu (called once for each menu).
  using OpenFilesFn = std::function<void(const std::vector<CFileSpec>&)>;
  static void SetupMenuProcessing(CQdMenu& menu, OpenFilesFn openFiles);

  // The steps of the report command. FillReports: a page per instance of
  // each selected SPC report; false when nothing is to be shown (no record,
  // a page header that cannot be made), true otherwise, also when no report
  // is selected. FillPageHeader: the program, the first and last sample
  // dates and the date of the report.
  bool FillReports(CReportModel& model);
  static void FillPageHeader(CReportHeaderData& header, int64_t firstTime, int64_t lastTime);

 private:
  CSPCReportOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode,
                std::unique_ptr<CBaseSPCVarList> variables, uint16_t typeId, bool existed);
  // Whether the records go into the file, by the save policy.
  bool KeepDataOnSave();
  // The 16-bit limits, checked before anything is written.
  bool CheckLimitsBeforeWrite();

  std::unique_ptr<CBaseSPCVarList> variables_;
  int16_t recalcAlways_ = 1;
  int16_t labelPoints_ = 0;
  CSPCSampleList samples_;
  void GiveDestinationAFolder();
  std::unique_ptr<CReportDest> dest_;
  CSPCAllData data_;
  uint16_t typeId_;
};

// The default "*.SPC" of a family: the program's stem, "SPC" and (families
// 4, 7, 6) an underscore and the family's short name, in the SPC folder.
CFileSpec MakeSPCFileSpec(int32_t family);
// A family's SPC report list registered under listId: the tabular report
// 582 and the graph sets 583 to 594, in this order, on the family's default
// SPC file. False without a subsystem or when a report type cannot be made
// (the user is told which).
bool RegisterSPCPrototypeList(CFileSubsystem* files, uint16_t listId, int32_t family);
// The program file whose stem names the default SPC files; installed by the
// program (tests set their own).
void SetSPCProgramFile(const CFileSpec& program);

// The handlers of the SPC items of the program's menu; one object for the
// life of the process (CSPCReportOpt::SetupMenuProcessing binds it).
class CSPCHandler {
 public:
  void SetOpenFiles(CSPCReportOpt::OpenFilesFn openFiles) { openFiles_ = std::move(openFiles); }
  // Command 1085: the legacy conversion of the registered families, then the
  // file selector; the chosen file goes to the open function. False when
  // nothing was chosen.
  bool OnOpenSPCFiles();
  // A menu opened: 1085 is grey while "RestrictUser" is on. Answers 0, so
  // that the other subscribers grey their own items too.
  int OnMenuInit(CQdMenu& menu);

 private:
  CSPCReportOpt::OpenFilesFn openFiles_;
};

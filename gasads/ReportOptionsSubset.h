// CReportOptionsSubset: the report options of a gas-adsorption sample, method
// or report-options file ("ROpts", subset type 304). On top of the common
// options (selection, title, overlays, the cloned report types) it keeps the
// two settings of the thermal-transpiration correction — whether it applies
// and the inside diameter of the sample tube's stem — and the imported pore
// data sets shown with the pore-size reports.
//
// The imported pore data sets are carried as their stored nested record
// (checked on reading, written back as read) until their own class lands;
// every other member is final.
//
// Reading the options reads every report type's own record after them. A
// report type whose record is in the file but cannot be read fails the
// whole read (the sample then holds default options); the user is told
// which record it was, and the file is left as it is unless the user saves.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "reports/framework/ReportOptionsBase.h"

class CAdsorptiveDataSubset;

class CReportOptionsSubset : public CReportOptionsBase {
 public:
  static constexpr double kDefaultTubeDiameter = 9.53;  // mm
  static constexpr double kMinTubeDiameter = 1.0;
  static constexpr double kMaxTubeDiameter = 12.0;
  static constexpr uint8_t kRecordVersion = 4;
  static constexpr uint32_t kMaxImportedPoreDataSets = 25;
  enum : unsigned { IDS_TUBE_DIAMETER_LABEL = 3527, IDS_TUBE_DIAMETER_PAREN = 8650, IDS_TRANSPIRATION_LABEL = 8766,
                    IDS_IMPORTED_PORE_DATA_LABEL = 8767, IDS_REPORT_RECORD_DAMAGED = 6229 };

  // Held by a sample or method: the record is read from the owner's file
  // when registerNow is set (else the owner registers it later).
  CReportOptionsSubset(const CReportListBase& prototypes, CCoordSubset* owner, bool registerNow = true);
  // The root record of a report-options file.
  CReportOptionsSubset(const CReportListBase& prototypes, const CFileSpec& file, EHrxState state);
  ~CReportOptionsSubset() override;

  EFMDataID GetTypeId() const override { return 304; }
  uint8_t GetVersion() const override { return kRecordVersion; }

  double GetTubeDiameter() const { return tubeDiameter_; }
  // Stores the value only within 1 to 12 mm; anything else leaves the old
  // one (older files pass their stored values through here).
  void SetTubeDiameter(double mm);
  uint16_t GetTranspirationCorrection() const { return transpiration_; }
  void SetTranspirationCorrection(uint16_t on) { transpiration_ = on; }
  void SetTranspirationFlag(uint16_t on) { SetTranspirationCorrection(on); }
  // The editors bind their fields to the members themselves.
  double* TubeDiameterData() { return &tubeDiameter_; }
  uint16_t* TranspirationData() { return &transpiration_; }

  uint32_t GetImportedPoreDataCount() const { return importedCount_; }
  // The stored record of the imported pore data sets (version byte and
  // body), for readers that parse it into its own class; the setter takes
  // such a record (the caller has checked it) and its count.
  const std::string& GetImportedPoreDataRecord() const { return importedPoreData_; }
  void SetImportedPoreDataRecord(std::string record, uint32_t count) {
    importedPoreData_ = std::move(record);
    importedCount_ = count;
  }

  // A new analysis gas: the summary's single-point pressure goes back to
  // automatic. (The Horvath-Kawazoe parameters and the user-defined
  // report's ranges follow the gas once those report types replace their
  // interim holders, which keep their stored settings unchanged.)
  virtual void OnAdsorptiveChanged(const CAdsorptiveDataSubset& adsorptive);

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int WriteToFile(CSubsetFile* file) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;

  // While one of these lives on a thread, report options read there read
  // each report type's record when the type is first asked for, not all of
  // them at once: a sample opened only for a few results (an SPC record)
  // pays for the types those results need. The sample must stay open (its
  // file is read later) and is not for editing.
  // A scope made with false reads every type at once whatever the scopes
  // inside it ask (both ways of reading can be compared).
  class CReadTypesOnDemand {
   public:
    explicit CReadTypesOnDemand(bool onDemand = true);
    ~CReadTypesOnDemand();
    CReadTypesOnDemand(const CReadTypesOnDemand&) = delete;
    CReadTypesOnDemand& operator=(const CReadTypesOnDemand&) = delete;
    static bool IsActive();

   private:
    int previous_;
  };
  // A type read on demand whose stored record was there but unreadable (the
  // options read whole would have failed).
  bool HasUnreadableType() const { return unreadableType_; }
  // The stored point exclusions of the types already read were applied to
  // the collected data: a type read after this applies its own at once.
  void SetExclusionsApplied() { exclusionsApplied_ = true; }

  static void RegisterMeta();

 private:
  void ReadTypeOnDemand(CReportTypeBase& type);
  void InitMembers();
  bool ReadVersion1(std::istream& is);
  bool ReadImportedPoreData(std::istream& is, std::string& bytes, uint32_t& count);

  double tubeDiameter_ = kDefaultTubeDiameter;
  uint16_t transpiration_ = 0;
  // The stored nested record (version byte and body) of the imported pore
  // data sets, and how many it holds.
  std::string importedPoreData_;
  uint32_t importedCount_ = 0;
  // The damaged record last named (file and type), so that the reads of
  // one opening say it once.
  CStr damageNamed_;
  bool unreadableType_ = false;
  bool exclusionsApplied_ = false;
};

// CSampleBase: the root record of every sample file, method file and default
// sample of the instrument families. It adds to the record base the sample
// status (kept in memory and as file attribute 3, with the hub conversations
// about it), the naming control that gives new samples their names, the
// attributes that mark a file as a sample file, the operations every family
// implements, and the report run for one sample file.
//
// A status change made while the sample holds its file for editing is written
// to the file at once but is provisional: unless the sample is saved in place
// before it is destroyed, the destructor puts the attribute's earlier value
// back.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "documents/CoordSubset.h"
#include "documents/SampleNaming.h"
#include "documents/TimeDate.h"

class CSampleInformationBase;
class CollectedDataBase;
class CSampleLog;
class CReportDest;
class CReportPageData;
class CScriptParameters;

// Observers of a kind of object's events: each is told the path of a sample
// that was just written. The list is process-wide and made on first use.
template <class T>
class CBaseEvtNotify {
 public:
  CBaseEvtNotify() { List().push_back(this); }
  CBaseEvtNotify(const CBaseEvtNotify&) = delete;
  CBaseEvtNotify& operator=(const CBaseEvtNotify&) = delete;
  virtual ~CBaseEvtNotify() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
  virtual void OnNotify(const CFileSpec& path) = 0;
  static void NotifyAll(const CFileSpec& path) {
    auto copy = List();  // an observer may go while being told
    for (CBaseEvtNotify* o : copy)
      if (std::find(List().begin(), List().end(), o) != List().end()) o->OnNotify(path);
  }

 private:
  static std::vector<CBaseEvtNotify*>& List() {
    static std::vector<CBaseEvtNotify*> list;
    return list;
  }
};

enum : SampleStatus {
  SAMPLE_STATUS_UNFINISHED = 2,
  SAMPLE_STATUS_ENTERED = 4,
  SAMPLE_STATUS_NEW = 8,
};

class CSampleBase : public CCoordSubset {
 public:
  enum : unsigned {
    IDS_OPEN_FAILED = 2060,
    IDS_OPEN_REFUSED = 2064,
    IDS_NOTHING_SELECTED = 2201,
    IDS_LOG_IMPORTED_POINTS = 2039,
    IDS_NOT_A_SAMPLE = 2203,
    IDS_NO_PAGES = 1568,
    IDS_REPORT_TITLE = 2656,
    IDS_REPORT_TITLE_PRELIMINARY = 2657,
    IDS_OUTPUT_SUFFIX = 3745,
  };
  static constexpr uint16_t kOpenStateOk = 4;
  static constexpr uint16_t kOpenStateRefused = 50;

  CSampleBase(const CFileSpec& path, EHrxState mode);
  ~CSampleBase() override;

  // Hub answers.
  EHrxResponse OnGetStatusRequest(const CHrxKey& key, SampleStatus& status) override;
  EHrxResponse OnSetStatusRequest(const CHrxKey& key, SampleStatus status) override;
  EHrxResponse OnHubRegister(const CHrxKey& key, EHrxState state) override;

  // Record base.
  void ReportError() override;
  int SaveAs(const CFileSpec& path) override;
  int RewindIfNew() override { return RewindIfOpen(); }
  int RewindIfOpen();
  void ReadFileHeader(CSubsetFile& file) override { ReadStatusAttribute(&file); }
  void ReadStatusAttribute(CSubsetFile* file);
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override;
  void SetDescription(const CStr& text) override;

  // Persistent part: everything the sample stores is in the file attributes
  // and its child records.
  void Reset() override { InitNew(); }
  virtual void InitNew();
  bool Read(std::istream& is) override { return ReadBody(is); }
  bool Write(std::ostream&) override { return true; }
  bool ReadBody(std::istream& is);

  // Operations of the families.
  virtual void GenerateReports(std::shared_ptr<CReportModel> model) {}
  // The interactive report editors the sample offers, the extra views of its
  // document window; the record's extra views unless the family says more.
  virtual int GetInteractiveEditorCount() { return CountSelectedReports(); }
  virtual CStr GetInteractiveEditorName(int n) { return GetName(n); }
  // Opens editor n as a page of the document frame parent; false when none opened.
  virtual bool OpenInteractiveEditor(plat::Window* parent, int n) { return false; }
  virtual CSampleInformationBase* GetSampleInfo() = 0;
  virtual const CSampleInformationBase* GetSampleInfo() const = 0;
  virtual CollectedDataBase* GetCollectedData() = 0;
  virtual const CollectedDataBase* GetCollectedData() const = 0;
  virtual bool IsFamilyEnabled();
  virtual SampleStatus GetStatusBits() const { return status_; }
  virtual CTimeDate GetStartTime() const;
  virtual CTimeDate GetEndTime() const;
  virtual uint16_t GetDataMode() const;
  virtual char GetDataCodeLetter() const;
  virtual CStr GetDataOrigin() const;
  virtual int16_t GetDataCount() const;
  virtual void SetStatus(SampleStatus s);
  virtual void SetStartTime(int64_t seconds);
  virtual void SetEndTime(int64_t seconds);
  virtual void SetDataMode(uint16_t mode);
  virtual void SetDataCode(uint8_t code);
  virtual void SetDataOrigin(const CStr& origin);
  virtual void MarkDataCounted();
  virtual uint16_t ImportForeignFile(CStr& message, const CFileSpec& source, int option) { return 0; }
  virtual int LoadSetupFrom(const CFileSpec& path, int force) { return 0; }
  // A confirmed change of the kind of data set the status to flags (4
  // entered, 8 new): a family whose data do not survive the change drops
  // them here. showView hides (false) and shows again (true) the window
  // over the data meanwhile; it may be empty.
  virtual void OnClearData(const std::function<void(bool show)>& showView, unsigned flags) {}
  virtual bool SelectReports() { return true; }
  virtual int CountOutputReports() { return 0; }
  // The reports a report run produces, each by its place in the family's
  // report list, in list order (what CountOutputReports counts); empty for
  // a family that only counts them.
  virtual std::vector<int> ListOutputReports() { return {}; }
  // Whether a report run of this sample produces the same reports as one of
  // other (the same list where the family lists them, else the same count).
  bool ReportsSameAs(CSampleBase& other) {
    return CountOutputReports() == other.CountOutputReports() && ListOutputReports() == other.ListOutputReports();
  }
  virtual void AddDefaultReportTable(CReportItem* item) {}
  // The sample's export sections on a page without asking the user, chosen
  // by a content code (0 everything; a family gives its other codes their
  // parts); the last item added. A family without content codes gives its
  // default table whatever the code.
  virtual CReportItem* ExportForStatus(CReportItem* item, uint16_t contentCode) {
    AddDefaultReportTable(item);
    return item;
  }
  // The family's text table on a page, for a destination that asks for one
  // by its option word (the second argument is not used); false when the
  // family writes none.
  virtual bool AddExportContent(CReportPageData& page, int unused, const CReportDest& destination) const {
    return false;
  }
  virtual void AddScriptParameters(CScriptParameters* parameters) = 0;
  virtual int WriteRecordsTo(CSubsetFile* file) = 0;
  virtual void MakeNamingControl(NewSampleIDControl& out, CFileSpec& spec, const CFileSpec& source) = 0;

  // Log, status and small operations.
  bool CreateSampleLog();
  std::shared_ptr<CSampleLog> GetSampleLog() const { return log_; }
  bool HasOpenError() const { return (openState_ & 15) < 3; }
  // How the sample's file read: low four bits 0 when nothing was read (no
  // file yet), 1 read whole, 3 read with records that the file lists but
  // that could not be read (cut off, damaged; they stand empty or on their
  // defaults), their count in the bits above. Taken from the file's account
  // of its records, so every holder of the file answers the same.
  uint16_t GetReadState() const;
  bool HasReadFailure() const { return (GetReadState() & 15) >= 3; }
  uint16_t GetOpenState() const { return openState_; }
  SampleStatus GetStatus() const { return status_; }
  uint16_t GetRestoreStatus() const { return restoreStatus_; }
  bool HasPendingStatusRestore() const { return restorePending_; }
  CStr GetStartTimeText() const;
  CStr GetEndTimeText() const;
  bool IsFromApplication(const CStr& name) const;
  void AddLogEntry(const CTimeDate& time, const CStr& text);
  // What an import read into the sample ("Imported N points from FILE"):
  // an entry of the sample log, saved with the sample, and one of the event
  // log naming the sample, whatever the log-on setting, so that data that
  // did not come from an analysis can always be traced to its file.
  void LogImportedPoints(const CStr& source, size_t points);
  // The two halves, for an import that writes its sample under a temporary
  // name: the sample-log entry (its text returned, and kept until taken),
  // and the event-log entry naming the sample by the file it ends up in.
  CStr AddImportedPointsEntry(const CStr& source, size_t points);
  static void LogImportedPointsEvent(const CFileSpec& sample, const CStr& text);
  // The event-log entries of the imports AddImportedPointsEntry recorded
  // since last called, naming the sample as the file it was written to.
  void LogImportedPointsEvents(const CFileSpec& writtenAs);
  CReportItem* AddReportHeader(unsigned stringId, CReportItem* page, CReportItem* anchor);
  void FillScriptParameters(CScriptParameters* parameters);
  // The sample's own data for a script that chose it (the family's script
  // parameters: description, temperature, gas, isotherm columns ...); false,
  // and nothing written, when the sample was not read.
  bool ExportToDict(CScriptParameters& dict);

  // Naming.
  NewSampleIDControl& GetNamingControl() { return *naming_; }
  const NewSampleIDControl& GetNamingControl() const { return *naming_; }
  // The sample id (the "$" of the user texts) from the text, or from the
  // next id of the naming control when the text is empty.
  void SetSampleId(const CStr& text);
  // A new sample keeps the description its default sample gave it; where
  // that is empty it gets the default text (string 1833).
  void SetDefaultDescription();
  CStr& RenameWithTemplate(CStr& out, bool advance, const CStr& templ);
  // Stores the naming record's number in the sample's own file at once
  // (edits pending in its window stay unsaved). namingOnly writes only the
  // naming record whenever the file holds one (a number shared from another
  // default sample changes nothing else).
  void StoreNamingInPlace(bool namingOnly = false);
  // Takes the set-up of a method (or default sample) file into this new
  // sample and renews its identification; with `flag` a name not yet
  // reserved in the source is offered as "*.SMP". ApplyMethod is the same
  // step under the name the family editors use for it.
  bool SaveAsSample(const CFileSpec& source, bool flag);
  bool ApplyMethod(const CFileSpec& path, bool flag) { return SaveAsSample(path, flag); }
  void DetachFromSetup();
  void AdoptSequence(const NewSampleIDControl& other);
  void ResetIdControl() { naming_->ResetDirectory(); }

 protected:
  // Writes the status into attribute 3 of the sample's file; with toDisk it
  // also stores the attribute table unless the file has never been saved or
  // is being replaced (its content is then incomplete and must not be
  // committed).
  void StoreStatusAttribute(const CStr& text, bool toDisk);

 private:
  SampleStatus status_ = 0;
  uint16_t restoreStatus_ = 0;
  uint16_t openState_ = kOpenStateOk;
  std::unique_ptr<NewSampleIDControl> naming_;
  std::shared_ptr<CSampleLog> log_;
  std::vector<CStr> importEntries_;
  // The exact text attribute 3 held before the first provisional change.
  bool restorePending_ = false;
  CStr restoreText_;
};

// The status bits of a file from its application name and status text
// (porosimetry files store 256 and 512 as "16" and "32").
int32_t StatusBitsFromAttributes(const CStr& appName, const CStr& statusText);
CStr GetAppDisplayName(const CCoordSubset& record);
CSampleBase* GetDefaultSample(uint16_t dataId);
CCoordSubset* FindOpenDocument(const CFileSpec& path);
// The report window of a report category (1-8).
unsigned ReportFrameResourceId(int category);
// Runs the reports of a sample to a destination; the sample is deleted.
void GenerateSampleReport(CSampleBase* sample, CReportDest& dest, bool ask);
void GenerateReportForFile(const CFileSpec& path, CReportDest& dest, bool ask);

// CCoordSubset: the base of every record stored in a record file (samples,
// methods, sample information, analysis conditions, collected data, report
// options...). A root record holds its record file through the file manager;
// a nested record uses the file of the root of its parent chain. Every record
// is a hub participant and a versioned persistent object: it registers under
// {its subset type id, the file}, reads itself (asking the hub first, so an
// editing copy elsewhere can hand over its in-memory state), writes itself,
// is saved under another name, loaded from another file, and opened in a
// window through a factory that the window layer installs.
#pragma once
#include <vector>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "core/FileSpec.h"
#include "documents/FileHrx.h"
#include "documents/SubsetTypeIds.h"

namespace plat {
class Window;
}
class CSubsetFile;
class CSubsetOptions;
class CReportModel;
class CReportItem;
class CExportOptions;

enum : unsigned {
  IDS_OPEN_ACCESS_DENIED = 1405,
  IDS_OPEN_NO_FOLDER = 2646,
  IDS_OPEN_NOT_WRITABLE = 2647,
};

class CCoordSubset : public CFileHrx {
 public:
  // Root record: obtains its record file (registered under data id 0 with the
  // mode, read-write, created when missing). Derived constructors end with
  // Register or RegisterKey.
  CCoordSubset(const CFileSpec& path, EHrxState mode, bool requireDatabase);
  // Nested record: uses the file of its parent's root.
  explicit CCoordSubset(CCoordSubset* parent);
  // Detached record: in memory only.
  CCoordSubset();
  CCoordSubset(const CCoordSubset&) = delete;
  CCoordSubset& operator=(const CCoordSubset&) = delete;
  ~CCoordSubset() override;

  // Persistent part: Reset belongs to the derived record.
  void Reset() override = 0;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }

  // Hub answers.
  EHrxResponse OnGetReadRequest(const CHrxKey& key, std::stringstream* stream) override;
  EHrxResponse OnHubRegister(const CHrxKey& key, EHrxState state) override;

  virtual void ReportError();
  virtual bool IsNewOrEditable();
  virtual int Load(const CFileSpec& path, EHrxState mode);
  using CDataContainer::Load;  // the record's own stream form stays reachable
  virtual int SaveAs(const CFileSpec& path);
  // The application name (file attribute 0) that the saves below write into
  // the file together with the records, in the same step: a file that cannot
  // take it is not saved at all. Empty: the records' own name stands.
  void SetSavedAppName(const CStr& name) { savedAppName_ = name; }
  // The file kinds (numbers of the file-kind table) that the record can be
  // written as besides its own type, such as a sample's method; none here.
  virtual std::vector<int32_t> GetSubfileKinds() const { return {}; }
  // Whether the path's extension is that of one of those kinds.
  bool HasSubfileKindFor(const CFileSpec& path) const;
  // Writes the record into path as that kind; the record stays on its own
  // file. An existing file is replaced only by a complete new one.
  virtual bool SaveSubfile(const CFileSpec& path);
  virtual int Attach(const CFileSpec& path, EHrxState mode);
  virtual int RewindIfNew();
  virtual void ReadFileHeader(CSubsetFile& file) {}
  virtual uint16_t ReadFromFile(CSubsetFile* file);
  virtual int WriteToFile(CSubsetFile* file);
  virtual int EditWithDialogs(plat::Window* parent) { return 0; }
  virtual plat::Window* OpenEditor();
  virtual int EditQuick(plat::Window* parent) { return EditWithDialogs(parent); }
  virtual int CountSelectedReports() { return 0; }
  // The list places of the selected reports, where the record lists them.
  virtual std::vector<int> ListSelectedReports() const { return {}; }
  virtual CStr GetName(int index) { return CStr(); }
  virtual int OpenReportEditor(unsigned a, unsigned b) { return 0; }
  virtual void UpdateAfterEdit(plat::Window* window, unsigned flags) {}
  virtual const CStr& GetDescription() const { return description_; }
  virtual void SetDescription(const CStr& text) { description_ = text; }
  virtual CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) { return anchor; }
  // The description of an exported record, as much of it as the user's
  // export choices ask for; a record without choices of its own describes
  // itself whole.
  virtual CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) {
    return AddReportTable(model, anchor);
  }
  virtual bool ImportFile(const CFileSpec& path) { return false; }
  virtual int OnRegistered() { return 0; }

  int Register();
  int RegisterKey();
  // While one lives on a thread, the records made there under its root leave
  // their first read to the root's read of the whole file, which follows at
  // once (a sample opened from its file registers and reads every record
  // again): each record is read once. A record of another root made
  // meanwhile reads itself as before.
  class CReadFollowsScope {
   public:
    explicit CReadFollowsScope(const CCoordSubset* root);
    ~CReadFollowsScope();
    CReadFollowsScope(const CReadFollowsScope&) = delete;
    CReadFollowsScope& operator=(const CReadFollowsScope&) = delete;

   private:
    const CCoordSubset* before_;
  };
  // Whether this nested record's read is left to its root's read (above).
  bool ReadFollows() const;
  // A nested record's reading when it is made: Register, or only its key
  // when its root reads it next.
  int RegisterOrLeaveRead() { return ReadFollows() ? RegisterKey() : Register(); }
  void ChangeHubState(EHrxState state);
  CCoordSubset* GetRootRecord();
  const CCoordSubset* GetRootRecord() const;
  CSubsetFile* GetSubsetFile() const;
  CFileSpec GetFileSpec() const;
  CHrxKey GetFileKey() const;
  EHrxState GetHubState() const;
  int32_t GetFileError() const;
  const CSubsetOptions& GetSubsetOptions() const;
  CCoordSubset* FindChild(EFMDataID id) const;
  bool MatchesType(EFMDataID id) const;
  bool AcceptsImport(const CFileSpec& path) const;
  bool IsDefaultSample() const;
  void AddImportKind(int kind, const CStr& text);
  const std::map<int, CStr>& GetImportKinds() const { return importKinds_; }
  void SetSubsetOptions(const std::vector<std::pair<int, bool>>& flags);
  void UseRegisteredOptions(const CStr& name);
  const CFileSpec& GetPath() const { return path_; }
  const std::set<CCoordSubset*>& GetChildren() const { return children_; }
  bool IsShownInContainer() const { return shown_ != 0; }
  void SetShownInContainer(bool shown) { shown_ = shown ? 1 : 0; }

  // Seams that upper layers install at start-up.
  // The document container window for an editable record; it takes ownership
  // of the record when it returns a window.
  using EditorFactory = std::function<plat::Window*(CCoordSubset* record)>;
  static void SetEditorFactory(EditorFactory factory);
  // Whether the running thread's main window is the program's frame window.
  static void SetMainFrameCheck(std::function<bool()> check);
  // Whether the file subsystem holds a default sample of this type on this path.
  static void SetDefaultSampleQuery(std::function<bool(EFMDataID, const CFileSpec&)> query);

 protected:
  // For root records' WriteToFile: file attributes 0, 1, 2 and 4, then a
  // flush (which stores the attributes and updates the attribute cache).
  // Nothing for nested records.
  void WriteRootAttributes(CSubsetFile& file, const CStr& tag);
  // Runs the writes of a save in place as one update of the file: committed
  // when they all succeed, otherwise the file keeps its previous content.
  static int SaveInPlace(CSubsetFile* file, const std::function<int()>& write);
  // SaveAs onto another path; with keepOwnFile the record is written there
  // and stays on the file it had. write (WriteToFile when empty) fills the new file.
  int SaveOnto(const CFileSpec& path, bool keepOwnFile, const std::function<int(CSubsetFile*)>& write = {});
  void AttachSubsetOptions();
  // With a saved application name: stores the file's attributes within the
  // save's step when the records' writers did not; false when they failed.
  bool StorePinnedName(CSubsetFile* file) const;

 private:
  void Rekey(const CFileSpec& path);

  uint8_t shown_ = 0;
  CStr description_;
  CFileSpec path_;
  CStr savedAppName_;
  std::set<CCoordSubset*> children_;
  std::map<int, CStr> importKinds_;
  std::unique_ptr<CSubsetOptions> options_;
};

// Mix-in of data tables inside a record that ask which options are on.
class CLinkSubsetOptions {
 public:
  explicit CLinkSubsetOptions(CCoordSubset* link = nullptr) : link_(link) {}
  virtual ~CLinkSubsetOptions() { link_ = nullptr; }
  void SetLink(CCoordSubset* link) { link_ = link; }
  const CSubsetOptions& GetSubsetOptions() const;
  CSubsetFile* GetSubsetFile() const { return link_ ? link_->GetSubsetFile() : nullptr; }

 private:
  CCoordSubset* link_;
};


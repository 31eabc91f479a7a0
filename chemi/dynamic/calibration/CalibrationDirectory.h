// The calibration folders of the instrument units. Every unit, named by its
// model and serial number, has a folder "<model>-<serial>" of *.TCD files
// below the params folder, a counter for naming new files ("NextTCDCalID")
// and its default calibrations per experiment type in the settings file.
// CNexilCalibrationDirectory is one such folder in memory; CTCDCalDirMgr
// finds the folders at start-up and keeps them for the whole run. The
// serial number "MASS" stands for the mass spectrometer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "reports/framework/ReportDateTime.h"

class CNexilCalibrationDirectory;

enum : unsigned {
  IDS_CAL_LIST_TITLE = 21651,       // %s serial number
  IDS_CAL_UNIT_SECTION = 21685,     // %d unit index
  IDS_CAL_FILE_NAME = 21687,        // %s model, %d counter
  IDS_CAL_NO_FILE_NAME = 21731,     // %s the last name tried
  IDS_CAL_TYPE_KEY_BASE = 21420,    // + 2 x experiment type
  IDS_CAL_SERIAL_SECTION = 21689,   // %s serial number
  IDS_CAL_LEGACY_FAILED = 21690,    // %s the file
};

// The default calibration names of one unit per experiment type (4, 0, 5, 3).
class CNexilCalibrationDefaults {
 public:
  static constexpr uint16_t kTypes[4] = {4, 0, 5, 3};
  CNexilCalibrationDefaults(int unitIndex, CNexilCalibrationDirectory* owner) : unit_(unitIndex), owner_(owner) {}
  virtual ~CNexilCalibrationDefaults() = default;
  virtual void Load();
  // Writes the names into the unit's section of the settings file.
  void Save() const;
  std::map<uint16_t, CStr>& Names() { return names_; }
  const std::map<uint16_t, CStr>& Names() const { return names_; }
  // The settings section the defaults are kept in.
  CStr GetSection() const;
  static CStr GetTypeKey(uint16_t type);

 private:
  int unit_;
  CNexilCalibrationDirectory* owner_;
  std::map<uint16_t, CStr> names_;
};

class CNexilCalibrationDirectory {
 public:
  CNexilCalibrationDirectory(const CStr& model, int unitIndex, const CStr& serial, const CFileSpec& base);
  virtual ~CNexilCalibrationDirectory();
  CNexilCalibrationDirectory(const CNexilCalibrationDirectory&) = delete;
  CNexilCalibrationDirectory& operator=(const CNexilCalibrationDirectory&) = delete;

  // Scans the folder again when a file in it was written since the last scan.
  void Refresh();
  bool MakeNewFileName(CFileSpec& spec);
  std::shared_ptr<CNexilCalibrationFile> OpenCalibrationFile(const CStr& fileName, EHrxState mode);
  std::shared_ptr<CNexilCalibrationFile> CreateCalibrationFile(uint16_t calibrationType, bool modelFlag);
  // Opens the file of the record in the calibration editor.
  int EditCalibration(const CNexilCalibrationData& record);
  void OnEditorClosed();
  const CNexilCalibrationData& FindRecordByName(const CStr& name) const;
  bool IsNotMassSpec() const;

  const CStr& GetModel() const { return model_; }
  int GetUnitIndex() const { return unit_; }
  const CStr& GetSerial() const { return serial_; }
  const CFileSpec& GetFolder() const { return folder_; }
  const CStr& GetSection() const { return section_; }
  const std::vector<CStr>& GetPaths() const { return paths_; }
  const std::vector<CNexilCalibrationData>& GetRecords() const { return records_; }
  const CNexilCalibrationData& GetDefaultRecord() const { return defaultRecord_; }
  CNexilCalibrationDefaults& GetDefaults() { return *defaults_; }
  bool IsEditing() const { return editing_; }
  void SetEditing(bool on) { editing_ = on; }
  int GetFileCounter() const { return counter_; }

  // How a calibration file is opened in the calibration editor; the window
  // layer installs it at start-up. True when an editor opened.
  using EditorOpener =
      std::function<bool(CNexilCalibrationDirectory& directory, std::shared_ptr<CNexilCalibrationFile> file)>;
  static void SetEditorOpener(EditorOpener opener);
  static bool OpenEditor(CNexilCalibrationDirectory& directory, std::shared_ptr<CNexilCalibrationFile> file);

 private:
  uint64_t NewestWriteTime() const;

  std::unique_ptr<CNexilCalibrationDefaults> defaults_;
  int counter_ = 0;
  std::vector<CNexilCalibrationData> records_;
  CStr section_;
  CStr model_;
  int unit_ = 0;
  CStr serial_;
  CFileSpec folder_;
  std::vector<CStr> paths_;
  // Damaged older files already reported: a rescan after another file
  // changed does not report them again.
  std::vector<CStr> reportedDamaged_;
  uint64_t folderTime_ = 0;
  CNexilCalibrationData defaultRecord_;
  bool editing_ = false;
};

// The five calibration commands of the main menu; the window layer builds
// the handler (CTCDCalDirMgr keeps it for the run).
class CTCDCalMenuHandler {
 public:
  virtual ~CTCDCalMenuHandler() = default;
  virtual int UpdateMenu() = 0;
  virtual int NewCalibration(const std::vector<CStr>& paths) = 0;
  virtual int EditCalibration() = 0;
  virtual int ReportCalibration() = 0;
  virtual int SetDefaultCalibrations() = 0;
  virtual int PrintCalibrationList() = 0;
};

class CTCDCalDirMgr {
 public:
  enum : int { ID_CAL_DEFAULTS = 12010, ID_CAL_NEW, ID_CAL_EDIT, ID_CAL_REPORT, ID_CAL_LIST };
  struct SModelEntry {
    CStr model;
    CStr serial;
    CFileSpec base;
  };
  using MenuHandlerFactory = std::function<std::unique_ptr<CTCDCalMenuHandler>(int commandBase, const CFileSpec&)>;

  // Finds the unit folders below paramsFolder (made when missing) and keeps
  // the directories for the run; the product name is the model of the
  // mass-spectrometer folder and of units that have none of their own.
  static std::unique_ptr<CTCDCalDirMgr> Create(const CStr& productName, const CFileSpec& paramsFolder,
                                               const MenuHandlerFactory& menu = {});
  ~CTCDCalDirMgr();
  CTCDCalDirMgr(const CTCDCalDirMgr&) = delete;
  CTCDCalDirMgr& operator=(const CTCDCalDirMgr&) = delete;

  static CNexilCalibrationDirectory* FindDirectory(const CStr& serial);
  static CNexilCalibrationDirectory* GetDirectory(const CStr& serial, bool create);
  static std::vector<CNexilCalibrationDirectory*> GetDirectoriesWithCalibrations();
  static const std::vector<CNexilCalibrationDirectory*>& GetDirectories();
  // Adds a directory made elsewhere (kept for the run); false, and the
  // directory dropped, when one of that model and serial number is there.
  static bool AddDirectory(std::unique_ptr<CNexilCalibrationDirectory> directory);
  static const CFileSpec& GetParamsFolder();
  static const std::vector<CStr>& GetUnitList();
  static int UnitIndexOf(const CStr& serial);
  static const std::map<int, SModelEntry>& GetModelRegistry();
  static CTCDCalDirMgr* Get();
  CTCDCalMenuHandler* GetMenuHandler() const { return menu_.get(); }
  // What the destructor runs before the menu handler goes: the removal of
  // the command registrations made for it.
  void SetUnregister(std::function<void()> unregister) { unregister_ = std::move(unregister); }

  // Ends the run's directories (test support and program end).
  static void Clear();

 private:
  CTCDCalDirMgr() = default;
  std::unique_ptr<CTCDCalMenuHandler> menu_;
  std::function<void()> unregister_;
};

// The serial-number part of a unit folder's name ("<model>-<serial>" with 3
// to 5 digits, "MASS" or anything beginning with "DEM"), matched without
// regard to case; false for any other name.
bool ParseUnitFolderName(const CStr& name, CStr& model, CStr& serial);

// The signals (or peak areas) the calibration's points cover, low to high,
// from its file in the folder of the unit with that serial number. False
// when the unit has no file of that name, the file holds another curve (an
// edited one) or no points: nothing is known of its span then.
bool FindCalibrationSpan(const CStr& serial, const CNexilCalibrationData& calibration, double& low, double& high);

// Whether two calibrations convert alike: the same kind of input (signal or
// peak area), order, force-through-zero and coefficients.
bool IsSameCurve(const CNexilCalibrationData& a, const CNexilCalibrationData& b);

// The saved calibration of the name a sample's copy bears, in the folder of
// the unit with that serial number, with the date of its file. A sample
// keeps the copy it was calibrated with; the saved one may have been edited
// since (differs), or be gone (not found).
struct SSavedCalibrationState {
  bool found = false;
  bool differs = false;
  CNexilCalibrationData saved;
  CReportDateTime date;
};
SSavedCalibrationState FindSavedCalibration(const CStr& serial, const CNexilCalibrationData& copy);

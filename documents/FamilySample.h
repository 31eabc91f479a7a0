// CFamilySample: the sample of an instrument family whose sample file holds
// the family's records in one stored order (information, set-up, report
// settings, collected data, log), its method and default sample being
// classes derived from its own. It does once what those families do alike:
//
// - a read that fails resets the sample to its defaults and protects the
//   file it came from: Save is then refused with the read error (Save As to
//   another file is allowed);
// - a save writes a method file under the method's root record and stamps
//   the file's attributes (application, version, kind, status, sample id);
// - a new sample whose information says its data are entered by hand is an
//   entered sample;
// - while another program's analysis holds the sample, Save writes only
//   what the analysis adds into the sample's own file;
// - a new sample named from a method starts from the method document, the
//   one a window holds or one opened for the purpose, and takes the method's
//   or the default method's naming by one of two rules (NameFromMethod,
//   NameFromOwnSequence).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "documents/SampleBase.h"

class CFamilySample : public CSampleBase {
 public:
  enum : unsigned {
    IDS_READ_FAILED_SAVE_REFUSED = 19086,
    // The headings of the sections of an export.
    IDS_EXPORT_INFO = 1821,
    IDS_EXPORT_CONDITIONS = 1835,
    IDS_EXPORT_REPORT_OPTIONS = 1898,
    IDS_EXPORT_ENTERED = 1916,
    IDS_EXPORT_COLLECTED = 1917,
  };

  CFamilySample(const CFileSpec& path, EHrxState mode) : CSampleBase(path, mode) {}

  // A sample is also saved as a method file of its family.
  std::vector<int32_t> GetSubfileKinds() const override;
  void InitNew() override;
  // The last read failed: the sample holds its defaults and its own file is
  // not written over.
  bool IsReadFailed() const { return readFailed_; }
  // The heading of the data in an export: entered or collected data, as the
  // sample information says.
  unsigned DataHeadingId() const { return DataHeadingIdOf(GetSampleInfo()); }
  static unsigned DataHeadingIdOf(const CSampleInformationBase* info);

  // Made by the family's factories: the links between the records, then
  // registration, with reading the file (read) or the key alone.
  virtual void InitAfterCreate(bool read) = 0;
  // A document a factory made (null when it could not be made), set up and
  // registered; withStatus also takes the status attribute of its file, as
  // a method opened on its own does.
  template <class T>
  static T* SetUp(T* doc, bool read, bool withStatus = false) {
    if (doc) doc->FinishCreate(read, withStatus);
    return doc;
  }

  // The method file as a document of the family: the one already open, else
  // opened by open and held by opened for as long as the caller needs it.
  template <class M>
  static M* FindOrOpenMethod(const CFileSpec& path, std::unique_ptr<CCoordSubset>& opened,
                             const std::function<CCoordSubset*(const CFileSpec&)>& open) {
    auto* method = dynamic_cast<M*>(FindOpenDocument(path));
    if (!method) {
      opened.reset(open(path));
      method = dynamic_cast<M*>(opened.get());
    }
    return method;
  }

 protected:
  // The application name every file of the family carries, whatever it is
  // saved under; empty where the file manager names each type.
  virtual CStr FixedAppName() const { return CStr(); }
  // The name a file of the type is saved under (the fixed name, else the
  // file manager's); empty without either.
  CStr AppNameFor(EFMDataID type) const;

  // Registration after the records exist; withModelOptions: a file without
  // an application name yet takes the options of the family's model it will
  // be saved under, not whichever family's set happens to be current.
  void RegisterAfterCreate(bool read, bool withModelOptions);
  // A new sample without data whose information says the data are entered
  // by hand is an entered one; its file says so too.
  void ApplyEnteredChoice(bool enteredByHand);
  // A new file being edited takes its application name.
  void NameNewFile();

  // The read: begun with no failure; one record at a time, a record the
  // file does not list keeping its defaults when keepDefaults; ended with
  // the outcome, a record the file lists but could not read counting as a
  // failure, which resets the sample (1 read, 0 failed).
  void BeginRead();
  static bool ReadOrReset(CSubsetFile* file, CCoordSubset& record, EFMDataID id, bool keepDefaults);
  uint16_t EndRead(CSubsetFile* file, bool ok);

  // Whether a save into file is refused because the sample's read of that
  // same file failed; the refusal is shown with the read error.
  bool RefusesSaveOver(const CSubsetFile* file) const;
  // The root record: a sample saved as a method file is written under the
  // method's record (its body is empty, as the sample's), so that it opens
  // as a method.
  int WriteRootRecord(CSubsetFile* file, bool asMethod, EFMDataID methodType);
  // After the records: the file's attributes (a method file's application
  // that of methodType; a product file keeps its second name), stored for a
  // file of its own, then the observers told. info, where given, is stored
  // as the file's information attribute. 1 saved, 0 not stored.
  int FinishSave(CSubsetFile* file, bool method, EFMDataID methodType, SampleStatus stored, const CStr& sampleId,
                 const CStr* info = nullptr);
  // Save without a path while another program's analysis holds the sample:
  // write puts what the analysis adds into the sample's own file, which is
  // then stored.
  int SaveAnalysisInPlace(const std::function<int(CSubsetFile* own)>& write);

 private:
  void FinishCreate(bool read, bool withStatus);

  bool readFailed_ = false;
  int32_t readError_ = 0;
};

// How a family names a new sample made from one of its methods or from its
// default method.
struct SMethodNaming {
  // The default method: its id digits and counter serve a method without a
  // sequence of its own, and a sample made from it.
  CSampleBase* general = nullptr;
  // The counter of a sample made from the default method.
  EFMDataID counterType = 0;
  // The method document of a path, null when it is none of the family's.
  std::function<CSampleBase*(const CFileSpec& path, std::unique_ptr<CCoordSubset>& opened)> method;
  // A sample made from the default method reserves its number there.
  bool reserveInDefault = true;
  // A method without a sequence of its own names the sample by its own
  // file-name template with the default's id digits, else by the default's
  // file-name template.
  bool methodTemplate = true;
};
// The naming control and path of a new sample made from source. From a
// method: its folder; with its own folder and sequence, its templates and the
// next number of its sequence (taken, and the method saved, when the name
// asked for has an extension); otherwise its file-name template with the
// default method's id digits and counter. From the default method: the
// sample folder and its naming. False when the method file is gone: a new
// method's defaults would name nothing the user chose.
bool NameFromMethod(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source,
                    const SMethodNaming& naming);
// The same for a family whose methods name their samples when they have a
// folder and a sequence of their own: its templates and the next number of
// its sequence, which the method keeps (reserved and saved) when the name has
// an extension; without them, the default method's counter (with the
// file-name template methodTemplate says). A name is asked for by a path
// with an extension ("*.SMP"); the control starts afresh.
// False when source is neither a method file nor the default method.
bool NameFromOwnSequence(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source,
                         const SMethodNaming& naming);

// The status of a sample as its file's status attribute gives it.
CStr StatusAttributeText(int64_t status);
// Whether the path names a method file (*.MTH, in any case).
bool IsMethodFilePath(const CFileSpec& path);

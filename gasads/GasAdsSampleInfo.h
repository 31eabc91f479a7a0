// CGasAdsSmpInfo: the sample information of a gas-adsorption sample (record
// type 301): the common sample-information body followed by the three user
// parameters, each a name, a number and a show/hide flag. The editors reach
// the sample's log and tube through it.
//
// Body (version 19, the common body's): the common body, one marker byte
// (written as 2), the user-parameter table (version byte 1 and its body).
// Before version 13 neither marker nor table is stored. Before version 18 a
// mass tail follows the table when the marker is above 1: u16 (dropped),
// then three f64 masses.
//
// The user-parameter table is the one documents/UserParameters.h describes;
// porosimetry, particle sizing and pycnometry store the same table.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "documents/SampleInformation.h"
#include "documents/UserParameters.h"
#include "gasads/GasAdsRecordHolders.h"

class CSampleLog;
class CSampleTube;
class CContainer;
namespace plat {
class Window;
}

class CGasAdsSmpInfo : public CSampleInformationBase {
 public:
  enum : unsigned { IDS_META_PARAMETERS = 8652 };
  enum : int { IDD_SAMPLE_EDITOR = 5364, IDD_DEFAULT_SAMPLE_EDITOR = 5363, IDD_METHOD_EDITOR = 5540 };
  // Byte layouts of the older instruments' records.
  static constexpr size_t kLegacyDataFileSize = 19604;
  static constexpr size_t kLegacyHeaderSize = 3072;

  // Nested in the sample: registered and read from its file (a file without
  // the block gives a new record).
  explicit CGasAdsSmpInfo(CCoordSubset* sample);
  // In memory only.
  CGasAdsSmpInfo();

  EFMDataID GetTypeId() const override { return GASADS_SUBSET_INFO; }
  void InitNew() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;

  // The data kind as a member the editors bind.
  CollectedDataType& DataKindMember() { return dataKind_; }
  CUserParameterList& GetUserParameterList() { return UserParameters; }
  const CUserParameterList& GetUserParameterList() const { return UserParameters; }
  // The owning sample's log and tube: those set by the sample, else the
  // ones the owning sample holds.
  std::shared_ptr<CSampleLog> GetSampleLog() const;
  CSampleTube* GetSampleTube() const;

  // Fills from the records of older instruments (false, and nothing changed,
  // for a record shorter than its layout). Each sets the mass type to 0.
  bool CopyFromLegacyDataFile(const std::string& record);
  bool CopyFromLegacyHeader(const std::string& header);
  // The same with the absolute value of the stored mass.
  bool CopyFromLegacyHeaderAbs(const std::string& header);
  bool ResetAndCopyFromLegacyHeader(const std::string& header);
  // A run of the high-pressure line: its first and second header texts
  // become user texts 1 and 2, the third the fifth label text (the
  // comment); the data are imported ones; the mass is the run's.
  // (Any sample information of a gas-adsorption sample takes them.)
  static void CopyFromImportedHeliumData(CSampleInformationBase& info, const CStr& text1, const CStr& text2,
                                         const CStr& text3, double sampleMass);

  // The editors live in the window layer, which installs how they open
  // (record, template id, parent window; owner is the sample, default sample
  // or method; isMethod for the method's form).
  using EditorOpener =
      std::function<bool(CGasAdsSmpInfo& info, int templateId, CContainer* parent, CCoordSubset* owner, bool isMethod,
                          bool isDefaultSample)>;
  static void SetEditorOpener(EditorOpener opener);
  bool CreateEditor(CContainer* parent, CCoordSubset* owner);
  bool CreateDefaultSampleEditor(CContainer* parent, CCoordSubset* defaultSample);
  bool CreateMethodEditor(CContainer* parent, CCoordSubset* method);

  // The common record's members (as one record), then the parameters.
  static void RegisterMeta();

  std::shared_ptr<CSampleLog> SampleLog;
  CSampleTube* SampleTube = nullptr;
  CUserParameterList UserParameters;

 private:
  bool CopyHeader(const std::string& header, bool absolute);
};

// Puts the record into the sample's information slot.
void UseGasAdsSmpInfoRecord();

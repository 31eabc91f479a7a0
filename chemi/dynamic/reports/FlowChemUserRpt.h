// The user-defined report types of the flow-chemisorption family (type 927,
// list id 2017; the selective-adsorption one 930, list id 2500): five script
// slots whose scripts' graphs, tables and summaries become the pages, and
// the script objects that hand a script the sample through its parameter
// dictionary.
//
// SUDRConfig record (version 2): i32 run flag, u16 check word, i32 script
// id, the title CStr; version 1 is followed by a pressure-range record that
// is read and dropped. Report body: the report base, the five configuration
// records (each with its version byte), the script list.
//
// The dictionary is put together on the UI thread as a tree of plain values
// (SPyValue) and turned into Python objects on the interpreter thread, so a
// running script never touches a document.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "chemi/dynamic/FlowChemReportList.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "reports/framework/ReportID.h"
#include "reports/python/UDRScriptBase.h"
#include "reports/python/UDRState.h"
#include "reports/python/UserDefReportType.h"

class CExperiment;
class CChemLibCollectedData;

namespace NFlowChem {

struct SPyItem;

// One value of the parameter dictionary. Keys are ints or texts.
struct SPyValue {
  enum EKind : uint8_t { kFloat, kInt, kBool, kText, kFloatList, kDict, kList };
  using Key = std::variant<int64_t, std::string>;
  EKind kind = kDict;
  double number = 0;
  int64_t integer = 0;
  std::string text;  // UTF-8
  std::vector<double> numbers;
  std::vector<SPyItem> items;     // kDict: in insertion order
  std::vector<SPyValue> elements;  // kList

  static SPyValue Float(double v);
  static SPyValue Int(int64_t v);
  static SPyValue Bool(bool v);
  static SPyValue Text(const std::string& utf8);
  static SPyValue Text(const CStr& text);
  static SPyValue Floats(std::vector<double> v);
  static SPyValue Dict();
  static SPyValue List();
  SPyValue& Set(Key key, SPyValue v);
  const SPyValue* Find(const Key& key) const;
  // JSON text with keys in insertion order (ints as texts, NaN as NaN),
  // the form the golden files of the tests hold.
  std::string ToJson() const;
};

// A key with its value. A pair of a key and the value would need the value's
// type complete where the dictionary is declared, which the standard library
// does not promise; an aggregate of its own with the same member names does.
struct SPyItem {
  SPyValue::Key first;
  SPyValue second;
};

inline SPyValue SPyValue::Dict() { return SPyValue(); }

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig();
  uint8_t rerun = 0;  // not stored

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
};

struct SUDRState : public TUDRState<SUDRConfig> {};

class CUDRType : public CNexilReport, public CUserDefReportType {
 public:
  enum : EFMDataID { kTypeId = 927 };
  enum : ReportID { kListId = 2017 };
  enum : uint32_t { kOptionsDialog = 21095 };
  enum : unsigned { IDS_NAME = 3040, IDS_TITLE_ROW = 3064, IDS_SCRIPT_ROW = 3065 };

  CUDRType(const CFileSpec& file, EHrxState state);
  explicit CUDRType(CCoordSubset* owner);

  std::shared_ptr<SUDRState> GetFlowState() const { return std::dynamic_pointer_cast<SUDRState>(GetState()); }

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"FlowChemUserDefReportType"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetOutputCount() override { return static_cast<uint16_t>(CUserDefReportType::GetOutputCount()); }
  bool PrepareCalcs(CFlowChemSample& sample) override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CStr GetPageTitle(uint16_t output) override { return GetOutputTitle(output); }
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // While an interactive editor is open on the report only the slots marked
  // for a rerun run again.
  void SetBeingEdited(bool on) { beingEdited_ = on; }
  bool IsBeingEdited() const { return beingEdited_; }

  // The title a slot's script runs under: string 3063 with the slot number
  // for an untitled slot, else the title and " : ".
  CStr RunTitle(int slot) const;

 protected:
  // The script object of a slot for this sample (the selective type's own).
  virtual std::shared_ptr<CUDRScriptBase> MakeScript(const CUDRSubReport::Ptr& outputs, const CStr& title,
                                                     const CStr& text, CFlowChemSample& sample) const;

 private:
  void Init();
  bool beingEdited_ = false;
};

// The script object of the ordinary type.
class CPyScript : public CUDRScriptBase {
 public:
  enum : unsigned { IDS_DATA_TYPE = 22749 };
  CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& text, CFlowChemSample& sample);
  CStr GetDataType() const override { return CStr(static_cast<unsigned>(IDS_DATA_TYPE)); }
  bool FillParams(CPyDict params) override;
  const SPyValue& GetParams() const { return params_; }
  // The dictionary of a sample (what FillParams adds).
  static SPyValue BuildParams(CFlowChemSample& sample);
  // One experiment's dictionary.
  static SPyValue ExperimentParams(CExperiment& e);

 private:
  SPyValue params_;
};

namespace NSelectiveAds {

class CUDRType : public NFlowChem::CUDRType {
 public:
  enum : EFMDataID { kTypeId = 930 };
  enum : ReportID { kListId = 2500 };
  CUDRType(const CFileSpec& file, EHrxState state);
  explicit CUDRType(CCoordSubset* owner);
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"SelectiveAdsUserDefReportType"); }
  uint16_t GetReportListId() const override { return kListId; }
  uint8_t GetVersion() const override { return 1; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

 protected:
  std::shared_ptr<CUDRScriptBase> MakeScript(const CUDRSubReport::Ptr& outputs, const CStr& title, const CStr& text,
                                             CFlowChemSample& sample) const override;
};

class CPyScript : public CUDRScriptBase {
 public:
  enum : unsigned { IDS_DATA_TYPE = 22897 };
  CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& text, CFlowChemSample& sample);
  CStr GetDataType() const override { return CStr(static_cast<unsigned>(IDS_DATA_TYPE)); }
  bool FillParams(CPyDict params) override;
  const SPyValue& GetParams() const { return params_; }
  static SPyValue BuildParams(CFlowChemSample& sample);
  // The blend list and its flag of a status code; no list for other codes.
  static const char* BlendList(uint16_t code, bool& blending);

 private:
  SPyValue params_;
};

}  // namespace NSelectiveAds

// The dictionary as Python objects into params (the interpreter thread).
bool FillPyDict(CPyDict params, const SPyValue& dict);

}  // namespace NFlowChem

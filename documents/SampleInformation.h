// CSampleInformationBase: the record that describes a sample: four user
// texts (the first is the sample id) with their captions and visibility, a
// comment, the method the sample was set up from, the kind of its data and
// its mass and density. Each family's sample-information record derives from
// it, reads and writes this body first under the same stored version, and
// appends its own fields.
#pragma once
#include <cstdint>

#include "documents/CoordSubset.h"
#include "documents/SampleMass.h"

using CollectedDataType = uint16_t;

class CSampleInformationBase : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 19;
  enum : unsigned {
    IDS_LABEL_TEXT1 = 1678,  // ...1681
    IDS_METHOD_NONE = 1833,
    IDS_ROW_DATA_KIND = 1824,
    IDS_DATA_KIND_0 = 1825,
    IDS_DATA_KIND_1 = 1828,
    IDS_ROW_APP_NAME = 1831,
    IDS_ROW_SECOND_NAME = 1832,
    IDS_ROW_METHOD = 3090,
    IDS_ROW_SAMPLE_MASS = 3091,
    IDS_ROW_MASS_TYPE = 3092,
    IDS_ROW_GROSS_MASS = 3095,
    IDS_ROW_TARE_MASS = 3096,
    IDS_ROW_DENSITY = 3097,
    IDS_ROW_COMMENT = 10346,
    IDS_META_RECORD = 3435,
    IDS_META_MASS = 3440,
    IDS_META_DATA_KIND = 3441,
    IDS_META_COMMENT = 3442,
    IDS_META_EXTRA = 3444,
    IDS_META_METHOD = 3445,
    IDS_META_HIDE = 3453,
    IDS_DATA_KIND_TEXT0 = 3454,
    IDS_DATA_KIND_TEXT1 = 3455,
    IDS_META_USER_TEXT = 3458,
    IDS_META_LABEL = 3459,
  };

  CSampleInformationBase(const CFileSpec& path, EHrxState mode);
  explicit CSampleInformationBase(CCoordSubset* parent);
  CSampleInformationBase();

  virtual void InitNew();
  void Reset() override { InitNew(); }
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const CStr& GetDescription() const override { return userText_[0]; }
  void SetDescription(const CStr& text) override { userText_[0] = text; }
  const CStr& GetUserText(int n) const;
  void SetUserText(int n, const CStr& text);
  const CStr& GetUserTextLabel(int n) const;
  void SetUserTextLabel(int n, const CStr& text);
  uint16_t GetUserTextOption(int n) const;
  void SetUserTextOption(int n, uint16_t hidden);
  const DSampleMass& GetSampleMass() const { return mass_.GetSampleMass(); }
  CSampleMass& GetMass() { return mass_; }
  const CSampleMass& GetMass() const { return mass_; }
  CollectedDataType GetDataKind() const { return dataKind_; }
  void SetDataKind(CollectedDataType k) { dataKind_ = k; }
  const CStr& GetComment() const { return comment_; }
  void SetComment(const CStr& c) { comment_ = c; }
  const CStr& GetMethodName() const { return methodName_; }
  void SetMethodName(const CStr& m) { methodName_ = m; }
  const CStr& GetShortCode() const { return shortCode_; }
  uint16_t GetExtraWord() const { return extraWord_; }
  void SetExtraWord(uint16_t w) { extraWord_ = w; }

  // The two-column report table of the information, placed after anchor.
  using CCoordSubset::AddReportTable;
  CReportItem* AddReportTable(CReportItem* parent, bool labels, CReportItem* anchor);

  // The value text of a data kind (3454, 3455, 10400 for anything else).
  static CStr DataKindText(uint32_t kind);
  static void RegisterMeta();

 protected:
  bool ReadLegacyBody(std::istream& is, uint8_t v);
  bool ReadCurrentBody(std::istream& is, uint8_t v);

  uint16_t extraWord_ = 0;
  CollectedDataType dataKind_ = 0;
  uint16_t hide_[3] = {0, 0, 1};  // user texts 2, 3, 4
  CStr userText_[4];
  CStr label_[4];
  CStr comment_;
  CStr shortCode_;
  CStr methodName_;
  CSampleMass mass_;
};

// Copies a record into a sample-information record through its stored form
// (the target is reset first). Nothing happens when the target is null.
void CopyRecordInto(CDataContainer& source, CSampleInformationBase* target);

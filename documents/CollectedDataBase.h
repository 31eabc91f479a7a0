// CollectedDataBase: the common base of every family's collected-data record.
// It holds the header they share (data code, mode, flags, the instrument that
// produced the data, where it came from, start and end of the analysis) and
// the rule by which several holders of one sample decide who may write all of
// the collected data: a holder that is refused writes only its own part.
#pragma once
#include <cstdint>

#include "documents/CoordSubset.h"
#include "documents/TimeDate.h"

class CollectedDataBase : public CCoordSubset {
 public:
  static constexpr uint16_t kHeaderVersion = 5;

  CollectedDataBase(const CFileSpec& path, EHrxState mode);
  explicit CollectedDataBase(CCoordSubset* parent);
  CollectedDataBase();

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) override;
  int WriteToFile(CSubsetFile* file) override;
  virtual const CTimeDate& GetStartTime() const { return startTime_; }
  virtual const CTimeDate& GetEndTime() const { return endTime_; }
  // Writes only this holder's part, when writing all of it was refused.
  virtual int WriteOwnPart(CSubsetFile* file) = 0;

  char GetDataCodeLetter() const;
  uint8_t GetDataCode() const { return dataCode_; }
  void SetDataCode(uint8_t c) { dataCode_ = c; }
  int16_t GetCount() const { return count_; }
  void SetCount(int16_t c) { count_ = c; }
  uint16_t GetMode() const { return mode_; }
  void SetMode(uint16_t m) { mode_ = m; }
  uint16_t GetFlagWord() const { return flagWord_; }
  void SetFlagWord(uint16_t f) { flagWord_ = f; }
  const CStr& GetDriverName() const { return driverName_; }
  void SetDriverName(const CStr& s) { driverName_ = s; }
  const CStr& GetComment() const { return comment_; }
  void SetComment(const CStr& s) { comment_ = s; }
  const CStr& GetOrigin() const { return origin_; }
  // The serial number of the instrument that collected the data: the
  // origin text ("ENTERED" for data typed in by hand).
  const CStr& GetSerialNumber() const { return origin_; }
  void SetOrigin(const CStr& s) { origin_ = s; }
  const CStr& GetModelText() const { return modelText_; }
  void SetModelText(const CStr& s) { modelText_ = s; }
  const CStr& GetExtraText() const { return extraText_; }
  uint64_t GetValue64() const { return value64_; }
  // Points imported per gram are kept as amounts of the whole sample, made
  // with the sample mass of the import; a family that keeps such points per
  // gram whatever mass is typed later keeps that mass in the 64-bit value
  // (the bits of the double). 0 for measured data and for a value that is no
  // positive mass.
  double GetPerGramImportMass() const;
  void SetPerGramImportMass(double mass);
  const CTimeDate& GetThirdTime() const { return thirdTime_; }

  void ClearEndTime() { endTime_.Clear(); }
  // Local time; also stored as decimal text in file attribute 12.
  void SetStartTime(int64_t seconds);
  void SetEndTime(int64_t seconds);
  // Short date and time in the user's locale; empty for 1970 and earlier.
  CStr GetStartTimeText() const;
  CStr GetEndTimeText() const;
  // Reads the record from the root's file without asking the other holders.
  bool ReadFromHub();

  static void RegisterMeta();

 protected:
  uint8_t dataCode_ = 32;
  uint16_t mode_ = 0;
  uint16_t flagWord_ = 0;
  CStr driverName_;
  CStr comment_;
  CStr origin_;
  CStr modelText_;
  CStr extraText_;
  int16_t count_ = 0;
  CTimeDate startTime_;
  CTimeDate endTime_;
  uint64_t value64_ = 0;
  CTimeDate thirdTime_;
};

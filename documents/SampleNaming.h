// NewSampleIDControl: the naming control of a sample (subset 250). It holds a
// sequence number and a pattern in which each "~" stands for one digit, a
// file-name template in which "$" stands for the expanded sequence, the two
// switches of method files (own directory, own sequence) and the directory in
// which new samples are created. Default samples carry the numbering shared
// by all samples of a family; a method may carry its own. The reservation
// table remembers, while the program runs, which number a source file gave.
#pragma once
#include <cstdint>
#include <map>

#include "documents/CoordSubset.h"

class CSampleBase;
class CSampleInformationBase;

class NewSampleIDControl : public CCoordSubset {
 public:
  enum : unsigned {
    IDS_SEQUENCE_TOO_SHORT = 1811,
    IDS_SEQUENCE_OVERFLOW = 1812,
    IDS_TEMPLATE_NO_DOLLAR = 1813,
    IDS_DIRECTORY_MISSING = 3084,
  };
  // Error codes of the two edit fields.
  enum : int { kErrorSequenceDigits = 2, kErrorTemplateDollar = 7 };

  // Nested in its sample: registers and reads itself from the sample's file.
  explicit NewSampleIDControl(CCoordSubset* sample);
  // Detached, with the defaults at once.
  NewSampleIDControl();

  EFMDataID GetTypeId() const override { return SUBSET_NEW_SAMPLE_ID_CONTROL; }
  void InitNew();
  void Reset() override { InitNew(); }
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // Reading from another file keeps the number this control has.
  int Load(const CFileSpec& path, EHrxState mode) override;
  using CDataContainer::Load;

  CStr ExpandSequence() const;
  CStr ExpandFileNameTemplate(const CStr& templ = CStr()) const;
  void AdvanceSequence();
  void ReserveName(const CFileSpec& path, uint32_t number);
  bool HasReservation(const CFileSpec& path) const { return reservations_.count(path) != 0; }
  uint32_t GetSequence() const { return sequence_; }
  void SetSequence(uint32_t n) { sequence_ = n; }
  const CStr& GetSequencePattern() const { return pattern_; }
  const CStr& SetSequencePattern(const CStr& p) {
    pattern_ = p;
    return pattern_;
  }
  // The sample-id template is the sequence pattern: "~" for each digit.
  const CStr& SetSampleIdTemplate(const CStr& p) { return SetSequencePattern(p); }
  const CStr& GetFileNameTemplate() const { return template_; }
  void SetFileNameTemplate(const CStr& t) { template_ = t; }
  bool HasOwnSequence() const { return ownSequence_ != 0; }
  bool HasOwnDirectory() const { return ownDirectory_ != 0; }
  void SetOwnSequence(bool b) { ownSequence_ = b ? 1 : 0; }
  void SetOwnDirectory(bool b) { ownDirectory_ = b ? 1 : 0; }
  const CStr& GetDirectory() const { return directory_; }
  void SetDirectory(const CStr& d) { directory_ = d; }
  void CopySettings(const NewSampleIDControl& other);
  void ResetDirectory();
  CStr GetTargetDirectory() const;

  // The sequence edit field: the text it shows, its check (0 or error code
  // 2 for fewer than 3 digits) and what its save derives from a typed text
  // (its digits give the number, each digit becomes a "~" of the pattern).
  const CStr& GetSequenceText() const { return sequenceText_; }
  void RefreshSequenceText() { sequenceText_ = ExpandSequence(); }
  static int ValidateSequenceText(const CStr& text);
  void SetSequenceFromText(const CStr& text);
  // The file-name template field: error code 7 without "$".
  static int ValidateFileNameTemplate(const CStr& text);

  // The members the naming page's fields are bound to (the page edits them
  // in place; a cancelled page restores the control from its snapshot).
  CStr& SequenceTextMember() { return sequenceText_; }
  CStr& FileNameTemplateMember() { return template_; }
  CStr& DirectoryMember() { return directory_; }
  uint16_t& OwnSequenceMember() { return ownSequence_; }
  uint16_t& OwnDirectoryMember() { return ownDirectory_; }

  // Number of names the pattern can give (10 to the number of "~"), at most
  // the range of the sequence number.
  static uint64_t Capacity(const CStr& pattern);

 private:
  CStr sequenceText_;
  std::map<CFileSpec, uint32_t> reservations_;
  uint32_t sequence_ = 0;
  CStr pattern_;
  CStr template_;
  uint16_t ownSequence_ = 0;
  uint16_t ownDirectory_ = 0;
  CStr directory_;
};

// The samples directory of the file subsystem (directory kind 1).
CStr GetSampleDirectory();

// The next free file name: S gets the stem of the template sample's template
// expanded with the counter sample's number; while that file exists or is
// open, the counter advances and is saved in place. Null samples stand for
// the default sample of data id 0. Answers the number used.
uint32_t NextSampleFileName(CFileSpec& spec, CSampleBase* counter, CSampleBase* templ);
uint32_t NextSampleFileNameForType(CFileSpec& spec, uint16_t dataId);
// The name NextSampleFileNameForType would give, found without advancing or
// saving the default sample's counter: for a selector that only proposes it.
uint32_t ProposeSampleFileName(CFileSpec& spec, uint16_t dataId);
// Replaces every "$" of user text n (1-3) by text.
void ReplaceDollarInUserText(CSampleInformationBase* info, int n, const CStr& text);
// The text without the first occurrence of string 2557.
CStr RemoveSuffixText(const CStr& text);

// File attributes: the small table of text attributes (16-bit id, text) that
// every record file carries in subset 100, so that file dialogs and the
// attribute database can describe a file without loading its records.
// CFAttrDesc is one attribute, CFAttrTable the stored table, CFAttrGroup the
// table with its lookups and its persistent form (current and older narrow
// layout); SFileKind is the query row with which files are recognised.
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"

enum : uint16_t {
  FATTR_APP_NAME = 0,
  FATTR_VERSION = 1,
  FATTR_KIND = 2,
  FATTR_STATUS = 3,
  FATTR_SAMPLE_ID = 4,
  FATTR_SECOND_NAME = 8,
  FATTR_INFO = 9,
  FATTR_START_TIME = 12,
  FATTR_DEFAULT_ID = 0x7FFF,
};

// A query row: attribute id and text (key is the caller's, unused by matching).
struct SFileKind {
  uint16_t id = 0;
  CStr text;
  int32_t key = 0;
  SFileKind() = default;
  SFileKind(uint16_t i, const CStr& t, int32_t k = 0) : id(i), text(t), key(k) {}
};

class CFAttrDesc : public CBaseDataContainer {
 public:
  CFAttrDesc() { Reset(); }
  CFAttrDesc(uint16_t id, const CStr& value) : id_(id), value_(value) {}
  void Reset() override {
    id_ = FATTR_DEFAULT_ID;
    value_.Empty();
  }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetId() const { return id_; }
  const CStr& GetValue() const { return value_; }
  void SetId(uint16_t id) { id_ = id; }
  void SetValue(const CStr& v) { value_ = v; }

 private:
  uint16_t id_ = FATTR_DEFAULT_ID;
  CStr value_;
};

// Ordered rows plus a default row that answers out-of-range lookups.
class CFAttrTable : public CDataContainer {
 public:
  void Reset() override { rows_.clear(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  size_t GetCount() const { return rows_.size(); }
  const CFAttrDesc& At(size_t i) const { return i < rows_.size() ? rows_[i] : default_; }
  CFAttrDesc& MutableAt(size_t i) { return rows_[i]; }
  bool InsertAt(size_t pos, const CFAttrDesc& row);
  void RemoveAt(size_t pos);
  void RemoveAll() { rows_.clear(); }
  void SetCount(size_t n);
  void CopyFrom(const CFAttrTable& o) { rows_ = o.rows_; }

 private:
  std::vector<CFAttrDesc> rows_;
  CFAttrDesc default_;
};

class CFAttrGroup : public CBaseDataContainer {
 public:
  CFAttrGroup() = default;
  CFAttrGroup(const CFAttrGroup& o) : CBaseDataContainer() { table_.CopyFrom(o.table_); }
  CFAttrGroup& operator=(const CFAttrGroup& o) {
    table_.CopyFrom(o.table_);
    return *this;
  }

  void Reset() override { table_.RemoveAll(); }
  // Current form (marker 0xFFFF and the table record) or the older narrow form.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const CStr& GetValue(uint16_t id) const;
  void SetValue(uint16_t id, const CStr& text);
  void SetValues(const std::vector<SFileKind>& rows);
  uint16_t Find(uint16_t id) const;
  size_t GetCount() const { return table_.GetCount(); }
  uint16_t GetIdAt(size_t i) const { return table_.At(i).GetId(); }
  const CStr& GetValueAt(size_t i) const { return table_.At(i).GetValue(); }
  void ToList(std::vector<SFileKind>& out) const;
  bool Matches(const SFileKind& query, bool existsMode) const;
  bool HasValue(const SFileKind& query) const { return Matches(query, true); }
  bool MatchesNone(const std::vector<SFileKind>& rows, bool skipStatus) const;
  // Removes later rows whose id occurred before.
  void RemoveDuplicates();
  CFAttrTable& Table() { return table_; }

 private:
  bool ReadNarrow(std::istream& is, uint16_t firstId);
  CFAttrTable table_;
};

// The status attribute as a number: its leading decimal integer, with the
// porosimetry convention that "16" and "32" stand for 256 and 512.
int32_t NormalizedStatus(const CFAttrGroup& group, const CStr& value);
// Whether an application name (attribute 0) is a porosimetry one: those files
// keep statuses 16 and 32 as 256 and 512.
bool IsPorosimetryAppName(const CStr& appName);
// Leading decimal integer of a text (0 when there is none).
int32_t LeadingInt(const CStr& text);

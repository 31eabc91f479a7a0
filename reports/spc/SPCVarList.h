// SPC variables: one result value that statistical process control follows
// across many samples (a surface area, a pore volume, a density). A variable
// is a 16-bit id within its family (0 is the "none" entry) and two
// parameters; two variables are the same when their ids are equal. What an id
// means, its name and its number format belong to the family, which derives
// its variable class from CBaseSPCVariable and its list from CBaseSPCVarList.
//
// Stored forms (little-endian):
//   variable: u16 id (bit 15 set reads as 0), f64 parameter, f64 second parameter
//   table:    version byte 2, u32 count, count variables
//             (version 1, read only: u16 count, then per entry a u16 marker
//             followed by a variable only when the marker is 0)
//   list:     version byte 1, then the table record
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"

namespace plat {
class Window;
}

class CBaseSPCVariable : public CBaseDataContainer {
 public:
  CBaseSPCVariable() = default;
  explicit CBaseSPCVariable(uint16_t id, double parameter = 0, double secondParameter = 0)
      : id_(id), parameter_(parameter), second_(secondParameter) {}
  ~CBaseSPCVariable() override = default;

  void Reset() override;
  // A failed read resets the variable.
  bool Load(std::istream& is) override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The number format in which this variable's values are kept and shown.
  virtual TFormattedNumeric<double> GetQuantity() const = 0;
  virtual std::shared_ptr<CBaseSPCVariable> Clone() const = 0;
  // Forms: 0 table column title, 1 selection lists and lookups, 2 graph
  // titles and legends, 3 axis titles; any other form gives "".
  virtual CStr GetName(int form) const = 0;
  virtual bool AcceptsId(uint16_t id) const = 0;
  virtual bool HasParameter() const { return false; }
  // The bytes of the stored form; a family whose variables store more or
  // less says so, so a table's count is checked against the right size.
  virtual int GetStoredSize() const { return kStoredSize; }

  uint16_t GetId() const { return id_; }
  double GetParameter() const { return parameter_; }
  double GetSecondParameter() const { return second_; }
  void SetId(uint16_t id) { id_ = id; }
  void SetParameter(double p) { parameter_ = p; }
  void SetSecondParameter(double p) { second_ = p; }

  // Same variable: same id; the parameters never count.
  bool IsSameAs(const CBaseSPCVariable& o) const { return id_ == o.id_; }

  static constexpr int kStoredSize = 18;

 protected:
  CBaseSPCVariable(const CBaseSPCVariable&) = default;
  CBaseSPCVariable& operator=(const CBaseSPCVariable&) = default;

 private:
  uint16_t id_ = 0;
  double parameter_ = 0;
  double second_ = 0;
};

// The ordered, id-unique table of a list. Its entries are clones of the
// family's prototype, so a read makes objects of the family's own class.
class CSPCVarTable : public CDataContainer {
 public:
  // Takes the prototype; the table starts empty (the list resets it).
  explicit CSPCVarTable(std::unique_ptr<CBaseSPCVariable> prototype);
  ~CSPCVarTable() override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t version) const override { return version == 1 || version == 2; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // A clone of v at the end, unless its id is present or v refuses its own id.
  bool Add(const CBaseSPCVariable& v);
  bool Remove(uint16_t id);
  CBaseSPCVariable* Find(uint16_t id) const;
  const std::vector<std::shared_ptr<CBaseSPCVariable>>& GetEntries() const { return entries_; }
  const CBaseSPCVariable* GetPrototype() const { return prototype_.get(); }

 private:
  bool ReadBody(std::istream& is, uint8_t version);
  bool WriteBody(std::ostream& os);

  std::unique_ptr<CBaseSPCVariable> prototype_;
  std::vector<std::shared_ptr<CBaseSPCVariable>> entries_;
};

class CBaseSPCVarList : public CDataContainer {
 public:
  // The family's constructor passes a prototype of its own variable class
  // (id 0, parameters 0); the list starts reset (the single none entry).
  explicit CBaseSPCVarList(std::unique_ptr<CBaseSPCVariable> prototype);
  ~CBaseSPCVarList() override;
  CBaseSPCVarList(const CBaseSPCVarList&) = delete;
  CBaseSPCVarList& operator=(const CBaseSPCVarList&) = delete;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The family's dialog that rebuilds the list; true when accepted.
  virtual bool EditVariables(plat::Window* parent) { return false; }
  virtual CStr GetTitle() const { return CStr(); }
  // 2 gas adsorption, 4 mercury porosimetry, 5 dynamic chemisorption,
  // 6 particle sizing, 7 pycnometry; 0 for none.
  virtual int32_t GetFamilyCode() const { return 0; }

  CBaseSPCVariable* FindVariable(uint16_t id) const { return table_->Find(id); }
  bool AddVariable(const CBaseSPCVariable& v) { return table_->Add(v); }
  void RemoveVariable(const CBaseSPCVariable& v) { table_->Remove(v.GetId()); }
  std::vector<uint16_t> GetVariableIds() const;
  std::vector<std::shared_ptr<CBaseSPCVariable>> GetVariables() const { return table_->GetEntries(); }
  CSPCVarTable& GetTable() { return *table_; }
  const CSPCVarTable& GetTable() const { return *table_; }
  size_t GetCount() const { return table_->GetEntries().size(); }

 private:
  std::unique_ptr<CSPCVarTable> table_;
};

// The thickness equations that the t-plot, BJH, Dollimore-Heal and MP
// reports keep in their options: five formulas with three coefficients and
// the user's thickness curve of (relative pressure, thickness) points. Each
// is the numerical function itself (its CThicknessFunction part), its own
// record, its formula text for the report pages and its rows of the report
// options table.
//
// Record (version 4 written, 1-4 read): formula equations store A, B, C as
// f64, from version 2 a u16 type (ignored, the class knows its own) and the
// name as a CStr record. The user curve stores a u16 count of 18-byte
// CQdPoint records (u16 written as 2, f64 relative pressure, f64 thickness)
// and its name: not at all in versions 1 and 2, 40 bytes of ANSI text in
// version 3, a CStr record in version 4.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/QdPoint.h"
#include "core/Str.h"
#include "models/ThicknessFunction.h"

class CReportOptionsTable;

class Equation : public CDataContainer, public CThicknessFunction {
 public:
  enum : unsigned {
    IDS_USER_RESET_NAME = 5049, IDS_USER_FORMULA = 5051,
    IDS_HEAD_HARKINS = 6390, IDS_HEAD_HALSEY = 6391, IDS_HEAD_CARBON = 6392, IDS_HEAD_BROEKHOFF = 6393,
    IDS_HEAD_USER = 6394, IDS_HEAD_KJS = 6395,
    IDS_ROW_A = 6400, IDS_ROW_B = 6401, IDS_ROW_C = 6402, IDS_ROW_B_FACTOR = 6403, IDS_ROW_A_SQUARE = 6404,
    IDS_ROW_B_LINEAR = 6405, IDS_ROW_C_CONSTANT = 6406,
  };

  ~Equation() override = default;
  void Reset() override { ResetDefaults(); }
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const CStr& GetName() const { return name; }
  virtual void AddOptionRows(CReportOptionsTable& table) const = 0;
  // Sets the type to the class's own code, whatever a record stored.
  virtual void ApplyTypeCode() = 0;
  // The formula text as the pages show it (the writer's text without its
  // closing NUL).
  CStr GetFormulaText() const;
  virtual std::wostream& WriteFormulaText(std::wostream& os) const = 0;

  // The numerical part, for the callers that only evaluate.
  CThicknessFunction& Function() { return *this; }
  const CThicknessFunction& Function() const { return *this; }
  void ResetDefaults() { SetDefaultCoefficients(); }
  double GetA() const { return GetCoefficient(C0); }
  double GetB() const { return GetCoefficient(C1); }
  double GetC() const { return GetCoefficient(C2); }

  // Copies coefficients, point table and name (the type stays the class's).
  void CopyFrom(const Equation& other);

  static void RegisterMeta();

  CStr name;

 protected:
  Equation(EType type, unsigned nameId);
  Equation(const Equation&) = default;
  Equation& operator=(const Equation&) = default;
  // The heading and three coefficient rows of a formula equation.
  struct SRow {
    unsigned label;
    EField field;
    int decimals;
  };
  void AddFormulaRows(CReportOptionsTable& table, unsigned heading, const std::array<SRow, 3>& rows) const;
};

class HalseyEquation : public Equation {
 public:
  HalseyEquation() : Equation(Halsey, 5041) {}
  void AddOptionRows(CReportOptionsTable& table) const override;
  void ApplyTypeCode() override { SetType(Halsey); }
  std::wostream& WriteFormulaText(std::wostream& os) const override { return WriteFormula(os, *this); }
  static std::wostream& WriteFormula(std::wostream& os, const HalseyEquation& e);
};

class HarkinsEquation : public Equation {
 public:
  HarkinsEquation() : Equation(Harkins, 5040) {}
  void AddOptionRows(CReportOptionsTable& table) const override;
  void ApplyTypeCode() override { SetType(Harkins); }
  std::wostream& WriteFormulaText(std::wostream& os) const override { return WriteFormula(os, *this); }
  static std::wostream& WriteFormula(std::wostream& os, const HarkinsEquation& e);
};

class CCarbonEquation : public Equation {
 public:
  CCarbonEquation() : Equation(Carbon, 5047) {}
  void AddOptionRows(CReportOptionsTable& table) const override;
  void ApplyTypeCode() override { SetType(Carbon); }
  std::wostream& WriteFormulaText(std::wostream& os) const override { return WriteFormula(os, *this); }
  static std::wostream& WriteFormula(std::wostream& os, const CCarbonEquation& e);
};

class BroekhoffDeBoerEquation : public Equation {
 public:
  BroekhoffDeBoerEquation() : Equation(BroekhoffDeBoer, 5048) {}
  void AddOptionRows(CReportOptionsTable& table) const override;
  void ApplyTypeCode() override { SetType(BroekhoffDeBoer); }
  std::wostream& WriteFormulaText(std::wostream& os) const override { return WriteFormula(os, *this); }
  static std::wostream& WriteFormula(std::wostream& os, const BroekhoffDeBoerEquation& e);
};

class KrukJaroniecSayariEquation : public Equation {
 public:
  KrukJaroniecSayariEquation() : Equation(KrukJaroniecSayari, 5050) {}
  void AddOptionRows(CReportOptionsTable& table) const override;
  void ApplyTypeCode() override { SetType(KrukJaroniecSayari); }
  std::wostream& WriteFormulaText(std::wostream& os) const override { return WriteFormula(os, *this); }
  static std::wostream& WriteFormula(std::wostream& os, const KrukJaroniecSayariEquation& e);
};

class UserDefinedEquation : public Equation {
 public:
  // The record's u16 count bounds the table.
  static constexpr uint32_t kMaxPoints = 65535;
  static constexpr int kAnsiNameBytes = 40;

  UserDefinedEquation() : Equation(UserDefined, 0) {}
  // Keeps the points and appends (0, 0), named with the reset name.
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void AddOptionRows(CReportOptionsTable& table) const override;
  void ApplyTypeCode() override { SetType(UserDefined); }
  std::wostream& WriteFormulaText(std::wostream& os) const override { return WriteFormula(os, *this); }
  static std::wostream& WriteFormula(std::wostream& os, const UserDefinedEquation& e);

  uint32_t GetPointCount() const { return GetTablePressures().GetCount(); }
  void AddPoint(double pressure, double thickness);
  void InsertPoint(double pressure, double thickness, int index);
  void RemovePoint(int index);
  void SetPointPressure(double pressure, int index);
  void SetPointThickness(double thickness, int index);
  void ClearPoints();
  void GetPoints(std::vector<CQdPoint>& out) const;

 private:
  void SetPoints(std::vector<double> x, std::vector<double> t);
};

// The selector of a report's thickness equation: u16; a stored value above
// 5 leaves the target as it was.
bool ReadThicknessType(std::istream& is, CThicknessFunction::EType& type);
void WriteThicknessType(std::ostream& os, CThicknessFunction::EType type);

// A new object of the class of the given kind (null for a kind above 5).
std::unique_ptr<Equation> MakeThicknessEquation(CThicknessFunction::EType type);
// All six kinds, indexed by their type code.
using ThicknessEquationSet = std::array<std::unique_ptr<Equation>, 6>;
ThicknessEquationSet MakeThicknessEquationSet();

// The records this program wrote before its thickness equations followed
// the instruments' layout (version byte 1 in both): formula coefficients as
// three f64 and, for the user curve, a u16-counted UTF-16 name and u16
// count of f64 pairs (the t-plot and MP records), or three f64, a u32
// count and f64 pairs for every kind (the BJH record). Read only; the
// record is written in the current layout afterwards.
bool ReadEarlierTPlotEquation(std::istream& is, Equation& e);
bool ReadEarlierBJHCurve(std::istream& is, Equation& e);
// Whether what is left of a report-type record after its body is nothing
// or exactly one point-exclusion list: the test by which a reader tells
// which of two layouts with the same version byte a record has.
bool EndsAtExclusionTrailer(std::istream& is);

// Reflection texts: coefficient i ("… 0" to "… 2") and kind k of an equation.
CStr EquationCoefficientLabel(int index);
CStr EquationTypeLabel(long long type);

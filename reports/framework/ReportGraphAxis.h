// A graph axis: its kind (0 bottom, 1 top, 2 left, 3 right, 4 and 5 depth),
// its units and mirror link, linear or logarithmic, automatic or fixed range,
// and its title. Ranges are held in base units; the View and Range getters
// answer display units.
#pragma once
#include <cstdint>

#include "core/Units.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportTableData.h"

class CReportGraphAxis {
 public:
  CReportGraphAxis(int kind, int id) : kind_(kind), id_(id), units_(NoUnits()) {}

  int GetKind() const { return kind_; }
  int GetId() const { return id_; }
  void SetTitle(const CFormattedText& t) { title_ = t; }
  const CFormattedText& GetTitle() const { return title_; }
  void SetUnitsContext(CUnitsContext::Ptr ctx) { context_ = std::move(ctx); }
  const CUnitsContext::Ptr& GetUnitsContext() const { return context_; }
  void SetUnits(const CUnits& u) { units_ = u; }
  const CUnits& GetUnits() const { return units_; }
  CStr FormatTitle(bool withUnit) const;
  int GetTitleEscapement() const { return kind_ == 2 ? 900 : kind_ == 3 ? 2700 : 0; }
  double ToDisplay(double v) const { return units_.ToDisplay(mirror_.Apply(v)); }
  double FromDisplay(double v) const { return mirror_.Apply(units_.FromDisplayWith(v, {})); }
  double GetViewMin() const { return ToDisplay(mirror_.Applies() ? viewMax_ : viewMin_); }
  double GetViewMax() const { return ToDisplay(mirror_.Applies() ? viewMin_ : viewMax_); }
  double GetRangeMin() const { return ToDisplay(mirror_.Applies() ? max_ : min_); }
  double GetRangeMax() const { return ToDisplay(mirror_.Applies() ? min_ : max_); }
  void SetRange(double mn, double mx) {
    min_ = mn;
    max_ = mx;
  }
  void SetRangeFromDisplay(double a, double b);
  void SetAutoScale(bool autoMin, bool autoMax) {
    autoMin_ = autoMin;
    autoMax_ = autoMax;
  }
  void SetScale(bool linear, bool autoMin, bool autoMax, double mn, double mx) {
    linear_ = linear;
    SetAutoScale(autoMin, autoMax);
    SetRange(mn, mx);
  }
  void SetViewRange(double mn, double mx) {
    viewMin_ = mn;
    viewMax_ = mx;
  }
  void SetMirrorLink(CUnitSelection::Ptr sel, int choice, double total) { mirror_ = {std::move(sel), choice, total}; }
  const SMirrorLink& GetMirrorLink() const { return mirror_; }
  void SaveScale();
  void RestoreScale();

  bool IsLinear() const { return linear_; }
  void SetLinear(bool on) { linear_ = on; }
  bool IsAutoMin() const { return autoMin_; }
  bool IsAutoMax() const { return autoMax_; }
  double GetFixedMin() const { return min_; }
  double GetFixedMax() const { return max_; }
  double GetAutoMin() const { return viewMin_; }
  double GetAutoMax() const { return viewMax_; }

  uint32_t titleColour = 0;  // 0x00BBGGRR
  uint32_t labelColour = 0;  // tick labels and readouts
  bool visible = true;       // a hidden axis draws nothing, grid included
  bool grid = true;          // grid lines when the report style asks for them
  bool logAllowed = true;
  double minimumSpan = 0;
  bool reversed = false;
  bool flagOption = true;
  int intOption = 0;
  bool matrixLayout = true;

 private:
  int kind_;
  int id_;
  CFormattedText title_;
  CUnitsContext::Ptr context_;
  CUnits units_;
  SMirrorLink mirror_;
  bool linear_ = true;
  bool autoMin_ = true, autoMax_ = true;
  double min_ = 0.1, max_ = 1.0;
  bool saved_ = false;
  double savedMin_ = 0, savedMax_ = 0;
  bool savedAutoMin_ = true, savedAutoMax_ = true;
  double viewMin_ = 0.1, viewMax_ = 1.0;
};

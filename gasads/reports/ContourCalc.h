// CContourCalc: the filled contours of a differential-hysteresis contour map.
// A fixed piece of Python asks matplotlib for 100 filled levels of the map's
// grid and hands back every closed outline with the index of its band; here
// the outlines become polygons valued at the middle of their band (the mean
// of the two levels around it), so the highest level is never a value.
//
// The script takes the bands of the contour set as matplotlib 3.6 (Debian
// 12's) and the releases from 3.8 on hand them out, and relies on the path
// codes 1 (move to) and 79 (close polygon) that both keep.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "reports/framework/ReportGraphCurve.h"
#include "reports/python/SimplePyScript.h"

class CContourCalc : public CSimplePyScript {
 public:
  enum : unsigned { IDS_NAME = 8907 };
  using Polygon = std::vector<SContourPoint>;

  explicit CContourCalc(const CReportGraphExtraData& extra);
  // Another source in place of the program's (for tests).
  CContourCalc(const CReportGraphExtraData& extra, std::string source);

  CStr GetScriptName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  bool FillInput(CPyDict input) override;
  bool ReadOutput(CPyDict output) override;

  const std::vector<double>& GetX() const { return x_; }
  const std::vector<double>& GetY() const { return y_; }
  const std::vector<std::vector<double>>& GetZ() const { return z_; }
  const std::vector<double>& GetPolygonLevels() const { return levels_; }
  const std::vector<Polygon>& GetPolygons() const { return polygons_; }

  static const char* Source();

 private:
  std::vector<double> x_, y_;
  std::vector<std::vector<double>> z_;
  std::vector<double> levels_;
  std::vector<Polygon> polygons_;
};

// Runs the contour script over the map's grid (waiting with the
// interpreter's time limit and Stop) and adds its polygons to the map. False
// with the reason in `error` when the script failed; an incomplete answer
// adds nothing and is no error.
bool FillContourMap(CReportGraphExtraData& extra, CStr* error = nullptr);

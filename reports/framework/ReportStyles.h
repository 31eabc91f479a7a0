// The report style defaults: eleven numbered text styles, the header's banner
// and logo, the graph line settings and grid switches, and the report view's
// splitter position. One process-wide set, read once from the style file
// "reportstyle.dta" and written back when the user changes it.
//
// The style file was written in text mode on the platform it comes from:
// every 0x0A byte of the record is stored as 0x0D 0x0A and every 0x0D 0x0A
// reads back as 0x0A. We translate the same way, so a user's existing file
// reads, and re-saving it gives the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "core/DataContainer.h"
#include "core/Str.h"

namespace NRSDefaults {

enum EGridStyle : uint16_t { kGridSolid = 0, kGridDotted = 1 };

struct SSingleFontData : public CDataContainer {
  CStr face;
  int32_t size = 13;  // hundredths of an inch
  int32_t reserved1 = 0;
  int32_t angle = 0;  // tenths of a degree
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t bold = 0, italic = 0, underline = 0, strikeOut = 0;
  uint8_t reserved2 = 1, reserved3 = 0;
  uint8_t charSet = 0;

  SSingleFontData() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  void Serialize(SStreamRef& ref, uint8_t version) override;
};

struct SRSCommonHeader : public CDataContainer {
  CStr bannerText;
  bool showBanner = true;
  bool showLogo = true;
  CStr logoFile;
  double logoHeight = 0.25;  // inches
  double logoWidth = 2.0;

  SRSCommonHeader() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;
};

struct SReportStyleData : public CDataContainer {
  static constexpr int kStyleCount = 11;
  SRSCommonHeader header;
  SSingleFontData styles[kStyleCount];
  uint16_t curveLineWidth = 2;
  int32_t curveFill = -1;  // -1 solid, else a hatch style
  uint16_t axisLineWidth = 1;
  // First and second kind on linear x, log x, linear y, log y.
  bool grid[8] = {true, false, true, false, true, false, true, false};
  uint16_t gridStyle1 = kGridDotted;
  uint16_t gridStyle2 = kGridDotted;
  double splitterPosition = 0.2;

  SReportStyleData() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;
};

}  // namespace NRSDefaults

// The process-wide set; the first call reads the style file (once per run).
NRSDefaults::SReportStyleData& GetReportStyleData();
bool SaveReportStyleData();
// n must lie in 0..10; other values answer style 0.
const NRSDefaults::SSingleFontData& GetReportStyle(int n);
int GetReportStyleFontSize(int n);
const NRSDefaults::SRSCommonHeader& GetReportStyleHeader();
// Curve line width, curve fill, axis line width.
std::tuple<uint16_t, int32_t, uint16_t> GetGraphStyleDefaults();
// 0 off, 1 solid, 2 dotted.
int GetGridLineStyle(bool yAxis, bool linear);
int GetGridLineStyle2(bool yAxis, bool linear);
double GetSplitterPosition();
void SetSplitterPosition(double x);

void SetStyleFilePath(const CStr& path);
CStr GetStyleFilePath();
// The default logo: "vqxlogo.emf" until the program's defaults give its
// full path beside the program.
void SetDefaultLogoFile(const CStr& path);
CStr GetDefaultLogoFile();

// Observers of style changes (report item and page windows).
class CReportDefaultsNotify {
 public:
  CReportDefaultsNotify();
  CReportDefaultsNotify(const CReportDefaultsNotify&) = delete;
  CReportDefaultsNotify& operator=(const CReportDefaultsNotify&) = delete;
  virtual ~CReportDefaultsNotify();
  virtual void OnDefaultsChanged() = 0;
};
void NotifyReportDefaultsChanged();

// The platform's text-mode translation of the style file, exposed for tests.
std::string TextModeEncode(const std::string& bytes);
std::string TextModeDecode(const std::string& bytes);

// Tests only: forget the loaded set so that the next GetReportStyleData
// reads the file again.
void ResetReportStyleDataForTest();

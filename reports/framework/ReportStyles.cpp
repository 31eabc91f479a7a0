#include "reports/framework/ReportStyles.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/FileSystem.h"

namespace NRSDefaults {

void SSingleFontData::Reset() {
  face = CStr(u"Microsoft Sans Serif");
  size = 13;
  reserved1 = 0;
  angle = 0;
  red = green = blue = 0;
  bold = italic = underline = strikeOut = 0;
  reserved2 = 1;
  reserved3 = 0;
  charSet = 0;
}

void SSingleFontData::Serialize(SStreamRef& ref, uint8_t version) {
  ::Serialize(ref, face);
  ref.Value(size);
  ref.Value(reserved1);
  ref.Value(angle);
  for (uint8_t* b : {&red, &green, &blue, &bold, &italic, &underline, &strikeOut, &reserved2, &reserved3})
    ref.Value(*b);
  // Records of the first version end before the character set.
  if (version >= 2) ref.Value(charSet);
}

void SRSCommonHeader::Reset() {
  bannerText.Empty();
  showBanner = true;
  showLogo = true;
  logoFile = GetDefaultLogoFile();
  logoHeight = 0.25;
  logoWidth = 2.0;
}

void SRSCommonHeader::Serialize(SStreamRef& ref, uint8_t) {
  ::Serialize(ref, bannerText);
  ::Serialize(ref, showBanner);
  ::Serialize(ref, showLogo);
  ::Serialize(ref, logoFile);
  ref.Value(logoHeight);
  ref.Value(logoWidth);
}

void SReportStyleData::Reset() {
  header.Reset();
  for (int i = 0; i < kStyleCount; ++i) styles[i].Reset();
  styles[2].bold = 1;
  styles[5].bold = 1;
  styles[5].size = 16;
  styles[6].size = 14;
  styles[8].size = 14;
  curveLineWidth = 2;
  curveFill = -1;
  axisLineWidth = 1;
  const bool def[8] = {true, false, true, false, true, false, true, false};
  std::copy(def, def + 8, grid);
  gridStyle1 = kGridDotted;
  gridStyle2 = kGridDotted;
  splitterPosition = 0.2;
}

void SReportStyleData::Serialize(SStreamRef& ref, uint8_t) {
  ::Serialize(ref, header);
  for (int i = 0; i < kStyleCount; ++i) ::Serialize(ref, styles[i]);
  ref.Value(curveLineWidth);
  ref.Value(curveFill);
  ref.Value(axisLineWidth);
  for (bool& g : grid) ::Serialize(ref, g);
  ref.Value(gridStyle1);
  ref.Value(gridStyle2);
  ref.Value(splitterPosition);
}

}  // namespace NRSDefaults

namespace {

// A style file is a few hundred bytes; anything far larger is not one.
constexpr int64_t kMaxStyleFileBytes = 1 << 20;

struct SStyleState {
  std::mutex mutex;
  CStr stylePath = CStr(u"reportstyle.dta");
  CStr logoPath = CStr(u"vqxlogo.emf");
  std::unique_ptr<NRSDefaults::SReportStyleData> data;
  std::vector<CReportDefaultsNotify*> observers;
};

SStyleState& State() {
  static SStyleState s;
  return s;
}

void ReadStyleFile(NRSDefaults::SReportStyleData& data) {
  std::string raw;
  const std::string path = plat::NativePath(GetStyleFilePath().View());
  if (plat::ReadFile(path, raw, kMaxStyleFileBytes + 1) != 0 || static_cast<int64_t>(raw.size()) > kMaxStyleFileBytes) {
    data.Reset();
    return;
  }
  std::istringstream is(TextModeDecode(raw));
  if (!data.Load(is)) data.Reset();
}

bool WriteStyleFile(NRSDefaults::SReportStyleData& data) {
  std::ostringstream os;
  if (!data.Save(os)) return false;
  const std::string path = plat::NativePath(GetStyleFilePath().View());
  return plat::WriteFileAtomic(path, TextModeEncode(os.str())) == 0;
}

}  // namespace

std::string TextModeEncode(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string TextModeDecode(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

NRSDefaults::SReportStyleData& GetReportStyleData() {
  SStyleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.data) {
    auto data = std::make_unique<NRSDefaults::SReportStyleData>();
    ReadStyleFile(*data);
    s.data = std::move(data);
  }
  return *s.data;
}

bool SaveReportStyleData() { return WriteStyleFile(GetReportStyleData()); }

const NRSDefaults::SSingleFontData& GetReportStyle(int n) {
  if (n < 0 || n >= NRSDefaults::SReportStyleData::kStyleCount) n = 0;
  return GetReportStyleData().styles[n];
}

int GetReportStyleFontSize(int n) { return GetReportStyle(n).size; }

const NRSDefaults::SRSCommonHeader& GetReportStyleHeader() { return GetReportStyleData().header; }

std::tuple<uint16_t, int32_t, uint16_t> GetGraphStyleDefaults() {
  const auto& d = GetReportStyleData();
  return {d.curveLineWidth, d.curveFill, d.axisLineWidth};
}

namespace {
int GridStyle(int kind, bool yAxis, bool linear) {
  const auto& d = GetReportStyleData();
  // linear x, log x, linear y, log y; first kind then second in each pair.
  int index = (yAxis ? 4 : 0) + (linear ? 0 : 2) + kind;
  if (!d.grid[index]) return 0;
  uint16_t style = kind == 0 ? d.gridStyle1 : d.gridStyle2;
  return style == NRSDefaults::kGridSolid ? 1 : 2;
}
}  // namespace

int GetGridLineStyle(bool yAxis, bool linear) { return GridStyle(0, yAxis, linear); }
int GetGridLineStyle2(bool yAxis, bool linear) { return GridStyle(1, yAxis, linear); }

double GetSplitterPosition() { return GetReportStyleData().splitterPosition; }

void SetSplitterPosition(double x) {
  if (!(x >= 0)) x = 0;  // NaN too
  if (x > 1) x = 1;
  GetReportStyleData().splitterPosition = x;
  WriteStyleFile(GetReportStyleData());
}

void SetStyleFilePath(const CStr& path) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().stylePath = path;
}

CStr GetStyleFilePath() { return State().stylePath; }

void SetDefaultLogoFile(const CStr& path) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().logoPath = path;
}

CStr GetDefaultLogoFile() { return State().logoPath; }

CReportDefaultsNotify::CReportDefaultsNotify() { State().observers.push_back(this); }

CReportDefaultsNotify::~CReportDefaultsNotify() {
  // Windows mostly go in the reverse order of their making: the search starts
  // from the latest, instead of walking every window of the reports still open.
  auto& o = State().observers;
  const auto it = std::find(o.rbegin(), o.rend(), this);
  if (it != o.rend()) o.erase(std::next(it).base());
}

void NotifyReportDefaultsChanged() {
  auto copy = State().observers;
  for (auto* o : copy) {
    auto& live = State().observers;
    if (std::find(live.begin(), live.end(), o) != live.end()) o->OnDefaultsChanged();
  }
}

void ResetReportStyleDataForTest() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().data.reset();
}

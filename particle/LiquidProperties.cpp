#include "particle/LiquidProperties.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

bool GetDouble(std::istream& is, double& v) { return static_cast<bool>(is.read(reinterpret_cast<char*>(&v), 8)); }
void PutDouble(std::ostream& os, double v) { os.write(reinterpret_cast<const char*>(&v), 8); }

// A stored quantity: the value is taken only when it is finite, so a damaged
// row never carries NaN into the curves.
bool GetFinite(std::istream& is, TFormattedNumeric<double>& q) {
  double v = 0;
  if (!GetDouble(is, v)) return false;
  if (!std::isfinite(v)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  q.SetValue(v);
  return true;
}

// The single-precision value of 273.15 the viscosity curve was fitted with.
constexpr double kKelvinOffset = 273.1499938964844;

}  // namespace

bool CLiquidItem::Read(std::istream& is) {
  CLiquidItem got;
  if (!GetFinite(is, got.Temperature) || !GetFinite(is, got.Density) || !GetFinite(is, got.Viscosity)) return false;
  *this = got;
  return true;
}

bool CLiquidItem::Write(std::ostream& os) {
  PutDouble(os, Temperature.GetValue());
  PutDouble(os, Density.GetValue());
  PutDouble(os, Viscosity.GetValue());
  return os.good();
}

const std::array<CLiquidItem, 3>& CLiquidProperties::DefaultRows() {
  static const std::array<CLiquidItem, 3> rows = {
      CLiquidItem(26.0, 0.9968, 0.8737), CLiquidItem(32.0, 0.9951, 0.7679), CLiquidItem(38.0, 0.993, 0.6814)};
  return rows;
}

CLiquidProperties::CLiquidProperties(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Construct();
}

CLiquidProperties::CLiquidProperties(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

CLiquidProperties::CLiquidProperties() { Reset(); }

void CLiquidProperties::Construct() {
  Reset();
  if (!GetParent()) {
    Register();
    return;
  }
  RegisterKey();
}

CLiquidProperties& CLiquidProperties::operator=(const CLiquidProperties& other) {
  if (this == &other) return *this;
  Name = other.Name;
  PropertyType = other.PropertyType;
  FixedDensity = other.FixedDensity;
  FixedViscosity = other.FixedViscosity;
  Table = other.Table;
  XRayIntensity = other.XRayIntensity;
  return *this;
}

void CLiquidProperties::Reset() {
  Name = CStr(static_cast<unsigned>(IDS_LIQUID_DEFAULT_NAME));
  PropertyType = kFixed;
  FixedDensity = DVedezeLiquidDensity();
  FixedViscosity = DVedezeViscosity();
  Table = DefaultRows();
  XRayIntensity = 0;
}

bool CLiquidProperties::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  CLiquidProperties got;
  got.Table = Table;
  SStreamRef ref(&is);
  if (v >= 3) {
    ::Serialize(ref, got.Name);
    ref.Value(got.PropertyType);
  } else {
    SerializeAnsi(ref, got.Name, 41);
    ref.Value(got.PropertyType);
    // A byte, two words and a row that the old layout kept and nothing reads.
    if (ref.IsGood() && !is.ignore(5 + 24)) return false;
    if (is.gcount() != 29) return false;
  }
  if (!ref.IsGood()) return false;
  // The rows read so far stay when one fails; a failed row is reset.
  for (CLiquidItem& row : got.Table) {
    if (!row.Read(is)) {
      row = CLiquidItem();
      Name = got.Name;
      PropertyType = got.PropertyType;
      Table = got.Table;
      return false;
    }
  }
  if (!GetFinite(is, got.FixedDensity) || !GetFinite(is, got.FixedViscosity)) return false;
  if (v != 1) ref.Value(got.XRayIntensity);
  if (!ref.IsGood()) return false;
  *this = got;
  return true;
}

bool CLiquidProperties::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Name);
  ref.Value(PropertyType);
  for (CLiquidItem& row : Table) row.Write(os);
  PutDouble(os, FixedDensity.GetValue());
  PutDouble(os, FixedViscosity.GetValue());
  ref.Value(XRayIntensity);
  return ref.IsGood();
}

int CLiquidProperties::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (!r || GetParent() || !file) return r;
  file->SetAttribute(FATTR_APP_NAME, CStr(u"Vizi"));
  file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
  file->SetAttribute(FATTR_KIND, CStr(u"LiqProp"));
  file->SetAttribute(FATTR_SAMPLE_ID, Name);
  file->Flush();
  return r;
}

const CLiquidItem& CLiquidProperties::GetItem(unsigned n) const {
  static const CLiquidItem defaults;
  return n < Table.size() ? Table[n] : defaults;
}

DVedezeLiquidDensity CLiquidProperties::GetDensityAt(double temperature) const {
  if (PropertyType == kFixed) return FixedDensity;
  const double t0 = Table[0].Temperature.GetValue(), t1 = Table[1].Temperature.GetValue(),
               t2 = Table[2].Temperature.GetValue();
  const double r0 = Table[0].Density.GetValue(), r1 = Table[1].Density.GetValue(), r2 = Table[2].Density.GetValue();
  DVedezeLiquidDensity out;
  if (!(t0 < t1 && t1 < t2) || r0 == 0) return out;
  const double b = t1 - t0;
  const double e = ((r1 - r0) - b / (t2 - t0) * (r2 - r0)) / (b * r0 * (t1 - t2));
  const double dt = temperature - t0;
  const double rho = r0 * (1 - ((b * b * e + (1 - r1 / r0)) / b) * dt + dt * dt * e);
  if (std::isfinite(rho) && out.GetFmt().IsInRange(rho)) out.SetValue(rho);
  return out;
}

DVedezeViscosity CLiquidProperties::GetViscosityAt(double temperature) const {
  if (PropertyType == kFixed) return FixedViscosity;
  double x[3], l[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = 1.0 / (Table[i].Temperature.GetValue() + kKelvinOffset);
    l[i] = std::log(Table[i].Viscosity.GetValue());
  }
  DVedezeViscosity out;
  if (!(x[1] < x[0] && x[2] < x[1]) || !std::isfinite(l[0] + l[1] + l[2])) return out;
  const double d = x[0] - x[1];
  const double c = (l[2] * d / (x[0] - x[2]) + (1 - d / (x[0] - x[2])) * l[0] - l[1]) / ((x[1] - x[2]) * d);
  const double b = (l[0] - l[1] - (x[0] * x[0] - x[1] * x[1]) * c) / d;
  const double a = l[0] - b * x[0] - c * x[0] * x[0];
  const double k = temperature + kKelvinOffset;
  const double eta = std::exp(a + b / k + c / (k * k));
  if (std::isfinite(eta) && out.GetFmt().IsInRange(eta)) out.SetValue(eta);
  return out;
}

namespace {

// A column heading that names the unit its values are shown in.
CStr UnitHeading(unsigned id, const CFmtNum& fmt) {
  return FormatTextWith(CStr(id), fmt.units.GetLabel().ToWide());
}

void AddLiquidRow(CReportStdTable& table, const std::array<double, 3>& values, const std::array<const CFmtNum*, 3>& fmts) {
  for (uint16_t c = 0; c < 3; ++c)
    table.AddColumnFormattedText(c, CFormattedText::FromNumber(TFormattedNumeric<double>(fmts[c], values[c])));
}

}  // namespace

CReportItem* CLiquidProperties::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(Name).get();
  if (!page) return anchor;
  auto options = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(CStr(18366u)), 75, 775);
  CReportDataItemBase* last = options->GetItem(after);
  options->AddIdRow(18367, Name);
  options->AddIdIdRow(18368, 18191 + 2 * (PropertyType != kFixed ? 1u : 0u));
  if (PropertyType == kFixed) {
    AddReportValueRowById(*options, 18370, FixedViscosity, nullptr);
    AddReportValueRowById(*options, 18369, FixedDensity, nullptr);
    return last;
  }
  const CFmtNum& tFmt = Table[0].Temperature.GetFmt();
  const CFmtNum& rFmt = Table[0].Density.GetFmt();
  const CFmtNum& vFmt = Table[0].Viscosity.GetFmt();
  auto rows = CReportStdTable::CreateTitled(true, page, CFormattedText(CStr(18374u)), 3, 75, 775);
  last = rows->GetItem(last);
  rows->SetColumnTitle(0, CFormattedText(UnitHeading(18371, tFmt)));
  rows->SetColumnTitle(1, CFormattedText(UnitHeading(18373, vFmt)));
  rows->SetColumnTitle(2, CFormattedText(UnitHeading(18372, rFmt)));
  for (const CLiquidItem& row : Table)
    AddLiquidRow(*rows, {row.Temperature.GetValue(), row.Viscosity.GetValue(), row.Density.GetValue()},
                 {&tFmt, &vFmt, &rFmt});
  // A liquid file also lists the curves at every whole degree between its
  // first and last rows.
  if (GetParent()) return last;
  auto curve = CReportStdTable::CreateTitled(true, page, CFormattedText(CStr(18375u)), 3, 75, 775);
  last = curve->GetItem(last);
  curve->SetColumnTitle(0, CFormattedText(UnitHeading(18371, tFmt)));
  curve->SetColumnTitle(1, CFormattedText(UnitHeading(18372, rFmt)));
  curve->SetColumnTitle(2, CFormattedText(UnitHeading(18373, vFmt)));
  const double t0 = Table[0].Temperature.GetValue(), t2 = Table[2].Temperature.GetValue();
  auto add = [&](double t) {
    AddLiquidRow(*curve, {t, GetDensityAt(t).GetValue(), GetViscosityAt(t).GetValue()}, {&tFmt, &rFmt, &vFmt});
  };
  add(t0);
  // At most one row per degree over the table's own range of the type.
  for (double t = std::floor(t0 + 1); t < t2 && t - t0 < 1000; t += 1) add(t);
  if (t2 > t0) add(t2);
  return last;
}

// --- the liquid files ---

CLiquidFileList& CLiquidFileList::Get() {
  static CLiquidFileList list;
  return list;
}

void CLiquidFileList::Refill(const CFileSpec& folder) {
  entries_.clear();
  CFileManager* fm = CFileManager::Get();
  if (!fm || folder.IsEmpty()) return;
  std::vector<SFileListEntry> rows;
  fm->ListFiles(folder, rows, {SFileKind(FATTR_KIND, CStr(u"LiqProp"))}, {});
  for (const SFileListEntry& row : rows) {
    CFileSpec path(row.folder + row.fileName);
    if (path.GetExtensionNoDot().CollateNoCase(u"LIQ") != 0) continue;
    entries_.push_back({row.sampleId, path});
  }
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const SLiquidFile& a, const SLiquidFile& b) { return a.name.Collate(b.name) < 0; });
}

CFileSpec CLiquidFileList::FindLiquidFile(const CStr& name) const {
  for (const SLiquidFile& e : entries_)
    if (e.name == name) return e.path;
  return CFileSpec();
}

CFileSpec CLiquidFileList::NewLiquidFileName(const CFileSpec& folder) {
  for (int tries = 0; tries < 400; ++tries) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "LIQP%04u", counter_);
    counter_ = (counter_ + 1) % 10000;
    CFileSpec path;
    path.SetFolder(folder.GetFolder());
    path.SetFileName(CStr::FromUtf8(std::string(stem) + ".LIQ"));
    if (!path.FileExists()) return path;
  }
  LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(IDS_LIQUID_NO_FREE_NAME)), CFileSpec(folder.GetFolder()).GetDisplayPath().ToWide()),
                nullptr, 2);
  return CFileSpec();
}

namespace {

// The liquid written as the one record of the file at path, through a
// record of that file: the liquid itself may live in memory or nested in
// another record. False when the file is held by someone else.
bool WriteLiquidFile(const CLiquidProperties& liquid, const CFileSpec& path) {
  CLiquidProperties file(path, HRX_EDIT);
  if (!file.IsValid() || file.GetHubState() != HRX_EDIT) return false;
  file = liquid;
  return file.SaveAs(CFileSpec()) != 0;
}

}  // namespace

bool CLiquidFileList::Save(const CLiquidProperties& liquid, const CFileSpec& folder) {
  const CFileSpec existing = FindLiquidFile(liquid.Name);
  if (!existing.IsEmpty() && existing.FileExists()) {
    if (!WriteLiquidFile(liquid, existing)) {
      LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(IDS_LIQUID_SAVE_FAILED)), existing.GetDisplayPath().ToWide()),
                    nullptr, 2);
      return false;
    }
    for (SLiquidFile& e : entries_)
      if (e.path == existing) e.name = liquid.Name;
    return true;
  }
  const CFileSpec made = NewLiquidFileName(folder);
  if (made.IsEmpty()) return false;
  if (!WriteLiquidFile(liquid, made)) {
    LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(IDS_LIQUID_SAVE_NEW_FAILED)), made.GetDisplayPath().ToWide()),
                  nullptr, 2);
    return false;
  }
  entries_.push_back({liquid.Name, made});
  return true;
}

unsigned DeleteErrorMessageId(int error) {
  if (error == EACCES || error == EPERM || error == EROFS) return IDS_LIQUID_DELETE_DENIED;
  if (error == ENOENT || error == ENOTDIR) return IDS_LIQUID_DELETE_NOT_FOUND;
  return IDS_LIQUID_DELETE_FAILED;
}

bool CLiquidFileList::Delete(const CStr& name) {
  const CFileSpec path = FindLiquidFile(name);
  if (path.IsEmpty()) return false;
  errno = 0;
  if (std::remove(path.NativePath().c_str()) != 0) {
    const unsigned id = DeleteErrorMessageId(errno);
    LogMessageBox(FormatTextWith(CStr(id), path.GetDisplayPath().ToWide()), nullptr, 2);
    return false;
  }
  std::erase_if(entries_, [&](const SLiquidFile& e) { return e.path == path; });
  return true;
}

}  // namespace NPartlib

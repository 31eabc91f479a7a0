#include "gasads/ui/ThicknessEqCurveEditor.h"

#include <algorithm>

#include "core/FileSpec.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/PressureQuantities.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/TPlotReportType.h"
#include "forms/QdUShortGridCell.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/ui/FileDialog.h"

using NThicknessCurveFile::SPoints;

namespace {

// The export kind of thickness curves (its folder is where the files go).
constexpr int kThicknessFileKind = 11;

CTCurveTable::PathChooser& Chooser() {
  static CTCurveTable::PathChooser chooser;
  return chooser;
}

const CFmtNum& ColumnFormat(int col) { return col == 0 ? PressureRelFmt() : ThicknessFmt(); }

}  // namespace

CTCurveTable::CTCurveTable(CQdEditorBase* parent, int gridId, Equation& curve, std::function<void()> onChanged,
                           std::function<void(const std::string&)> onImported)
    : CQdGridSubEditor(parent, gridId),
      curve_(curve),
      onChanged_(std::move(onChanged)),
      onImported_(std::move(onImported)) {}

CTCurveTable::~CTCurveTable() = default;

void CTCurveTable::SetPathChooserForTests(PathChooser chooser) { Chooser() = std::move(chooser); }

SPoints CTCurveTable::GetPoints() const {
  const CNumVector<double>& x = curve_.Function().GetTablePressures();
  const CNumVector<double>& t = curve_.Function().GetTableThicknesses();
  SPoints p;
  const uint32_t n = std::min(x.GetCount(), t.GetCount());
  for (uint32_t i = 0; i < n; ++i) {
    p.pressures.push_back(x[i]);
    p.thicknesses.push_back(t[i]);
  }
  return p;
}

void CTCurveTable::SetPoints(const SPoints& points) {
  const uint32_t n = static_cast<uint32_t>(std::min(points.pressures.size(), points.thicknesses.size()));
  CNumVector<double> x(n), t(n);
  for (uint32_t i = 0; i < n; ++i) {
    x[i] = points.pressures[i];
    t[i] = points.thicknesses[i];
  }
  curve_.Function().SetTable(x, t);
}

void CTCurveTable::DefineColumns() {
  SetRowLimits(1, kMaxRows);
  AddGridNumericColumn(0, CStr(IDS_PRESSURE), CStr(IDS_PRESSURE_UNIT), PressureRelFmt());
  AddGridNumericColumn(1, CStr(IDS_THICKNESS), CStr(IDS_THICKNESS_UNIT), ThicknessFmt());
  SetColumnWidth(1, 14);
  SetColumnWidth(2, 14);
  Fill();
}

void CTCurveTable::FillRow(int row, const SPoints& points) {
  grid16::SetGridDoubleCell(row, 0, *this, points.pressures[static_cast<size_t>(row)]);
  grid16::SetGridDoubleCell(row, 1, *this, points.thicknesses[static_cast<size_t>(row)]);
  // The display formats have no width of their own: room for the edit width.
  for (int col = 0; col < 2; ++col)
    GetGrid()->SetCellTextLimit(row + 1, col + 1, ColumnFormat(col).editSpec.width + 1);
  SetRowHeader(row);
}

void CTCurveTable::Fill() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  SPoints points = GetPoints();
  if (points.pressures.empty()) {
    points.pressures = {NThicknessCurve::kMinPressure};
    points.thicknesses = {NThicknessCurve::kMinThickness};
    SetPoints(points);
  }
  g->SetGridRowCount(1);
  const int n = std::min(static_cast<int>(points.pressures.size()), kMaxRows);
  AddRows(n);
  for (int r = 0; r < n && r < GetDataRowCount(); ++r) FillRow(r, points);
  g->RedrawAll();
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CTCurveTable::Refresh() {
  Fill();
  CQdGridSubEditor::Refresh();
}

bool CTCurveTable::ParseCell(int col, const CStr& text, double& value) {
  if (col != 0 && col != 1) return false;
  CStr t = text;
  t.Trim();
  if (t.IsEmpty()) return false;
  int end = 0;
  return ColumnFormat(col).ParseText(t, &end, value);
}

bool CTCurveTable::ValidateCellHook(int row, int col, const CStr& text) {
  double v = 0;
  if (!ParseCell(col, text, v)) return false;
  return NThicknessCurve::AcceptsValue(GetPoints(), row, col, v);
}

void CTCurveTable::StoreCellValue(int row, int col, const CStr& text) {
  // The grid hands the text over before it asks for the check: a refused
  // value must never reach the curve.
  if (!ValidateCellHook(row, col, text)) return;
  double v = 0;
  ParseCell(col, text, v);
  SPoints points = GetPoints();
  (col == 0 ? points.pressures : points.thicknesses)[static_cast<size_t>(row)] = v;
  SetPoints(points);
  NotifyChanged();
}

bool CTCurveTable::InsertDataRow(int row) {
  SPoints points = GetPoints();
  if (row < 0 || row >= static_cast<int>(points.pressures.size())) return false;
  if (!NThicknessCurve::InsertPoint(points, row)) {
    const CStr thickness = ThicknessFmt().Format(NThicknessCurve::kMinThickness) + CStr(u" ") +
                           ThicknessFmt().units.GetLabel();
    LogMessageBox(FormatTextWith(CStr(IDS_INSERT_REFUSED), PressureRelFmt().Format(NThicknessCurve::kMinPressure).ToWide(),
                                 thickness.ToWide()),
                  GetGrid(), 2);
    return false;
  }
  if (!CQdGridSubEditor::InsertDataRow(row)) return false;
  SetPoints(points);
  for (int r = row; r < GetDataRowCount() && r < static_cast<int>(points.pressures.size()); ++r) FillRow(r, points);
  NotifyChanged();
  return true;
}

bool CTCurveTable::AppendDataRow() {
  SPoints points = GetPoints();
  if (!NThicknessCurve::AppendPoint(points)) return false;
  if (!CQdGridSubEditor::AppendDataRow()) return false;
  SetPoints(points);
  FillRow(static_cast<int>(points.pressures.size()) - 1, points);
  NotifyChanged();
  return true;
}

bool CTCurveTable::DeleteDataRow(int row) {
  SPoints points = GetPoints();
  if (!NThicknessCurve::DeletePoint(points, row)) return false;
  if (!CQdGridSubEditor::DeleteDataRow(row)) return false;
  SetPoints(points);
  for (int r = row; r < GetDataRowCount() && r < static_cast<int>(points.pressures.size()); ++r) FillRow(r, points);
  NotifyChanged();
  return true;
}

void CTCurveTable::ClearRows() {
  SetPoints(SPoints());
  Fill();  // puts the minimum point back
  NotifyChanged();
}

void CTCurveTable::NotifyChanged() {
  if (onChanged_) onChanged_();
  if (CQdGridField* g = GetGrid()) g->RedrawAll();
}

bool CTCurveTable::ChoosePath(bool save, std::string& path) {
  if (Chooser()) return Chooser()(save, path);
  plat::FileDialogRequest r;
  r.save = save;
  r.title = CStr(save ? IDS_EXPORT_TITLE : IDS_IMPORT_TITLE).Std();
  r.filters = {CStr(IDS_FILTER).Std()};
  if (g_pFileSubsystem) {
    CFileSpec start;
    start.SetFolder(g_pFileSubsystem->GetFileTypeFolder(kThicknessFileKind));
    start.SetFileName(u"*.THK");
    r.initialPath = start.NativePath();
  }
  const std::vector<std::string> chosen = plat::RunFileDialog(GetGrid(), r);
  if (chosen.empty()) return false;
  path = chosen.front();
  return true;
}

void CTCurveTable::ImportFile() {
  std::string path;
  if (ChoosePath(false, path)) ImportFrom(path);
}

void CTCurveTable::ExportFile() {
  std::string path;
  if (ChoosePath(true, path)) ExportTo(path);
}

bool CTCurveTable::ImportFrom(const std::string& path) {
  SPoints points;
  const NThicknessCurveFile::EResult result = NThicknessCurveFile::Read(path, points);
  if (result != NThicknessCurveFile::EResult::kOk) {
    // An unreadable file, or one without a usable line, leaves the curve
    // as it was.
    LogMessageBox(NThicknessCurveFile::Message(result, path), GetGrid(), 2);
    return false;
  }
  SetPoints(points);
  Fill();
  curve_.name = CFileSpec::FromNative(path).GetCompactPath(kNameLength);
  if (onImported_) onImported_(path);
  NotifyChanged();
  return true;
}

bool CTCurveTable::ExportTo(const std::string& path) {
  const NThicknessCurveFile::EResult result = NThicknessCurveFile::Write(path, GetPoints());
  if (result == NThicknessCurveFile::EResult::kOk) return true;
  LogMessageBox(NThicknessCurveFile::Message(result, path), GetGrid(), 2);
  return false;
}

// ---------------------------------------------------------------- the two hosts

CTCurveTable* BuildThicknessCurveFields(CQdEditorBase& host, Equation& curve, std::function<void()> onChanged,
                                        std::function<void(const std::string&)> onImported) {
  auto* table = new CTCurveTable(&host, IDC_TCURVE_GRID, curve, std::move(onChanged), std::move(onImported));
  table->SetRowButtons(IDC_TCURVE_INSERT, IDC_TCURVE_DELETE, IDC_TCURVE_CLEAR, IDC_TCURVE_APPEND);
  if (CQdButtonField* b = host.AddButtonField(IDC_TCURVE_IMPORT)) b->setNotifyClicked([table] { table->ImportFile(); });
  if (CQdButtonField* b = host.AddButtonField(IDC_TCURVE_EXPORT)) b->setNotifyClicked([table] { table->ExportFile(); });
  host.AddTextEditField(curve.name, 200, 0, IDC_TCURVE_NAME);
  if (table->GetGrid()) host.SetDefaultFirstField(table->GetGrid());
  return table;
}

namespace {

void ReloadName(CQdEditorBase& host, const std::string& path) {
  if (CQdField* f = host.FindField(IDC_TCURVE_NAME)) f->Load();
  host.SetTitle(CFileSpec::FromNative(path).GetFullPath());
}

}  // namespace

CTCurveFileEditor::CTCurveFileEditor(Equation& curve, CContainer* frame, const CStr& text, const CFileSpec& file,
                                     std::function<void()> ownerChanged)
    : CQdEditor(IDD_THICKNESS_CURVE, frame, &curve, file),
      curve_(curve),
      text_(text),
      ownerChanged_(std::move(ownerChanged)) {
  table_ = BuildThicknessCurveFields(*this, curve_, [this] { OnCurveChanged(); },
                                     [this](const std::string& path) { ReloadName(*this, path); });
  if (CQdField* name = FindField(IDC_TCURVE_NAME))
    if (auto* edit = dynamic_cast<CQdEditField*>(name)) edit->setNotifyChanged([this] { OnCurveChanged(); });
  InitFields();
  RefreshSampleStatus(false);
  if (!text_.IsEmpty()) SetTitle(text_);
}

CTCurveFileEditor::~CTCurveFileEditor() = default;

void CTCurveFileEditor::OnCurveChanged() {
  SetModified(true);
  if (CContainer* frame = GetDocumentFrame()) frame->MarkModified();
  if (ownerChanged_) ownerChanged_();
}

void CTCurveFileEditor::RevertData() {
  CQdEditor::RevertData();
  if (table_) table_->Fill();
  if (ownerChanged_) ownerChanged_();
}

CTCurveFileDlg::CTCurveFileDlg(plat::Window* parent, CQdEditorBase* editor, Equation& curve)
    : CInteractiveModalDialog(parent, editor, IDD_THICKNESS_CURVE, &curve), curve_(curve) {
  table_ = BuildThicknessCurveFields(*this, curve_, {},
                                     [this](const std::string& path) { ReloadName(*this, path); });
}

bool CTCurveFileDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  if (table_ && table_->GetGrid()) SetCurrentField(table_->GetGrid());
  return ok;
}

CQdEditor* CreateThicknessCurvePage(Equation& curve, CContainer* frame, const CStr& text,
                                    const CFileSpec& file, std::function<void()> ownerChanged) {
  return new CTCurveFileEditor(curve, frame, text, file, std::move(ownerChanged));
}

bool RunThicknessCurveDialog(plat::Window* parent, CQdEditorBase* editor, Equation& curve) {
  CTCurveFileDlg dlg(parent, editor, curve);
  return dlg.RunModal();
}

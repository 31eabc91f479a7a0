#include "gasads/ui/AlphaSEditor.h"

#include "gasads/ui/AlphaSEditorTable.h"

#include <algorithm>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/QdFormView.h"
#include "forms/StaticField.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/AlsFile.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"

// ---------------------------------------------------------------- row rules

namespace NAlphaSTable {

namespace {
int Count(const std::vector<CQdPoint>& p) { return static_cast<int>(p.size()); }
double Value(const CQdPoint& p, int column) { return column == 0 ? p.x : p.y; }
CQdPoint Clamped(double x, double y) {
  return CQdPoint(std::clamp(x, 0.0, kMaxPressure), std::clamp(y, 0.0, kMaxAlphaS));
}
}  // namespace

bool AcceptsValue(const std::vector<CQdPoint>& points, int a, int column, double v) {
  const int n = Count(points);
  if (a < 0 || a >= n || (column != 0 && column != 1)) return false;
  const double lower = a == 0 ? (column == 0 ? kMinPressure : kMinAlphaS) : Value(points[static_cast<size_t>(a - 1)], column);
  const double upper = a == n - 1 ? (column == 0 ? kMaxPressure : kMaxAlphaS) : Value(points[static_cast<size_t>(a + 1)], column);
  if (a == 0 && v == lower) return true;
  return lower < v && v < upper;
}

bool InsertPoint(std::vector<CQdPoint>& points, int a) {
  const int n = Count(points);
  if (a < 0 || a >= n) return false;
  const CQdPoint& at = points[static_cast<size_t>(a)];
  if (at.x <= kMinPressure || at.y <= kMinAlphaS) return false;
  CQdPoint p = a == 0 ? Clamped(at.x * 0.5, at.y * 0.5)
                      : Clamped((points[static_cast<size_t>(a - 1)].x + at.x) / 2,
                                (points[static_cast<size_t>(a - 1)].y + at.y) / 2);
  points.insert(points.begin() + a, p);
  return true;
}

bool AppendPoint(std::vector<CQdPoint>& points) {
  const int n = Count(points);
  if (n == 0) return false;
  const CQdPoint last = points.back();
  if (n == 1) {
    points.push_back(Clamped(2 * last.x, 2 * last.y));
  } else {
    const CQdPoint before = points[static_cast<size_t>(n - 2)];
    points.push_back(Clamped(2 * last.x - before.x, 2 * last.y - before.y));
  }
  return true;
}

bool DeletePoint(std::vector<CQdPoint>& points, int a) {
  if (Count(points) <= 1 || a < 0 || a >= Count(points)) return false;
  points.erase(points.begin() + a);
  return true;
}

void FillUp(std::vector<CQdPoint>& points) {
  if (points.empty()) points.emplace_back(kMinPressure, kMinAlphaS);
}

}  // namespace NAlphaSTable

// ---------------------------------------------------------------- base editor

namespace {

CAlphaSBaseEditor::FileChooser& Chooser() {
  static CAlphaSBaseEditor::FileChooser chooser;
  return chooser;
}

// The program's file selector over the alpha-s reference folder.
bool ChooseReferenceFile(bool save, CFileSpec& out) {
  if (Chooser()) return Chooser()(save, out);
  CFileSelectorInfo* dir =
      g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(CAlphaSBaseEditor::kDirectoryKind) : nullptr;
  CFileSpec initial;
  if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
  initial.SetFileName(u"*.ALS");
  SFileSelectParams params = GetFileSelectParams(save ? 2 : 1);
  params.SetTitleId(save ? CAlphaSBaseEditor::IDS_SAVE_TITLE : CAlphaSBaseEditor::IDS_OPEN_TITLE);
  params.SetFilter(CStr(u"*.ALS"));
  params.SetMultiSelect(false);
  if (!save) params.SetMustExist(true);
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.AddPattern(CStr(u"*.ALS"));
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

CQdCheckField* Check(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

CQdNumericEditField<double>* Number(CQdFieldContainerBase& c, int id, double* value, int width, int decimals,
                                    int label, int unit, const CUnits& units, double lo, double hi) {
  CQdNumericEditField<double>* f = AddRawNumericField(c, id, value, width, decimals, label, unit, units);
  if (f) f->SetRange(lo, hi);
  return f;
}

void ShowResult(NAlsFile::EResult result, const CFileSpec& file, plat::Window* parent) {
  if (result != NAlsFile::EResult::kOk) LogMessageBox(NAlsFile::Message(result, file.NativePath()), parent, 2);
}

}  // namespace

void CAlphaSBaseEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

CAlphaSBaseEditor::CAlphaSBaseEditor(CAlphaSReportType& report, CQdEditorBase& host) : report_(report), host_(host) {}

CAlphaSBaseEditor::~CAlphaSBaseEditor() = default;

void CAlphaSBaseEditor::SetReferenceName(const CStr& text) {
  report_.referenceName = text;
  if (plat::Window* w = host_.GetWnd())
    if (plat::Window* item = w->GetDlgItem(IDC_ALS_NAME)) item->SetWindowText(text.View());
}

bool CAlphaSBaseEditor::ReadReferenceFile(const CFileSpec& file) {
  NAlsFile::SReference ref;
  const NAlsFile::EResult result = NAlsFile::Read(file.NativePath(), ref);
  if (result == NAlsFile::EResult::kCannotOpen) {
    ShowResult(result, file, host_.GetWnd());
    return false;
  }
  // The host's title is a tab label where the editor is a page: the file's
  // name fits there, its folder does not (the name field shows the path).
  host_.SetTitle(file.GetFileName());
  report_.reference = ref.points;
  report_.referenceArea = ref.area;
  report_.referenceAmount04 = ref.amountAt04;
  ShowResult(result, file, host_.GetWnd());
  // Alpha-s values without the amount they were divided by give no area:
  // the user is asked for that amount, which nothing here can assume.
  if (!ref.points.empty() && !(ref.amountAt04 > 0) && report_.IsNormalisedReference()) {
    CStr text(static_cast<unsigned>(IDS_AMOUNT_UNKNOWN));
    text.ReplaceAll(CStr(u"%1%"), CStr::FromUtf8(file.NativePath()));
    LogMessageBox(text, host_.GetWnd(), 2);
    if (plat::Window* w = host_.GetWnd())
      if (plat::Window* field = w->GetDlgItem(IDC_ALS_AMOUNT04)) field->TakeFocus();
  }
  return !ref.points.empty();
}

bool CAlphaSBaseEditor::WriteReferenceFile(const CFileSpec& file) {
  NAlsFile::SReference ref;
  ref.area = report_.referenceArea;
  ref.amountAt04 = report_.referenceAmount04;
  const size_t rows = table_ ? static_cast<size_t>(std::max(0, table_->GetDataRowCount())) : report_.reference.size();
  for (size_t i = 0; i < rows && i < report_.reference.size(); ++i) ref.points.push_back(report_.reference[i]);
  const NAlsFile::EResult result = NAlsFile::Write(file.NativePath(), ref);
  ShowResult(result, file, host_.GetWnd());
  return result == NAlsFile::EResult::kOk;
}

bool CAlphaSBaseEditor::OpenReferenceFile() {
  CFileSpec file;
  if (!ChooseReferenceFile(false, file)) return false;
  ReadReferenceFile(file);
  SetReferenceName(file.GetCompactPath(kNameChars));
  host_.UpdateFields();
  host_.SetModified(true);
  OnOptionsChanged();
  if (table_) table_->Reload();
  return true;
}

bool CAlphaSBaseEditor::SaveReferenceFile() {
  CFileSpec file;
  if (!ChooseReferenceFile(true, file)) return false;
  if (!WriteReferenceFile(file)) return false;
  SetReferenceName(file.GetCompactPath(kNameChars));
  return true;
}

void CAlphaSBaseEditor::OnReportPressures() {
  report_.EditReportPressures(host_.GetWnd(), report_.GetPressureRange(), nullptr, nullptr,
                            [this] { host_.SetModified(true); });
}

void CAlphaSBaseEditor::BuildFields(CQdFieldContainerBase& c, int templateId) {
  CAlphaSReportType& r = report_;
  table_ = new CAlphaSTable(&host_, *this);
  table_->SetRowButtons(IDC_ALS_INSERT, IDC_ALS_DELETE, IDC_ALS_CLEAR, IDC_ALS_APPEND);
  if (CQdButtonField* b = c.AddButtonField(IDC_ALS_SAVE)) b->setNotifyClicked([this] { SaveReferenceFile(); });
  if (CQdButtonField* b = c.AddButtonField(IDC_ALS_OPEN)) b->setNotifyClicked([this] { OpenReferenceFile(); });
  if (TemplateHas(templateId, IDC_ALS_RANGE_LOW)) {
    const CFmtNum& f = AlphaSFmt();
    auto* lo = Number(c, IDC_ALS_RANGE_LOW, &r.lowerLimit, f.editSpec.width, f.editSpec.decimals, 0, 0, f.units,
                      f.minimum, f.maximum);
    auto* hi = Number(c, IDC_ALS_RANGE_HIGH, &r.upperLimit, f.editSpec.width, f.editSpec.decimals, 0, 0, f.units,
                      f.minimum, f.maximum);
    if (lo && hi) c.AddMinMaxSubEditor(&host_, lo, hi, 0);
  }
  {
    const CFmtNum& f = SurfaceArea0Fmt();
    auto* area = Number(c, IDC_ALS_AREA, &r.referenceArea, f.editSpec.width, f.editSpec.decimals, IDC_ALS_AREA_LABEL,
                        IDC_ALS_AREA_UNIT, f.units, f.minimum, f.maximum);
    // The area is stored as it is typed, and the interactive editor
    // recalculates with it.
    if (area) {
      area->updateImmediately = true;
      area->setNotifyChanged([this] { OnOptionsChanged(); });
    }
  }
  if (TemplateHas(templateId, IDC_ALS_AMOUNT04)) {
    // The reference's amount at p/p0 0.4: what a reference of alpha-s
    // values was divided by, in the user's quantity unit.
    const CFmtNum& f = VolumeAdsFmt();
    auto* amount = Number(c, IDC_ALS_AMOUNT04, &r.referenceAmount04, f.editSpec.width, f.editSpec.decimals,
                          IDC_ALS_AMOUNT04_LABEL, IDC_ALS_AMOUNT04_UNIT, f.units, 0, f.maximum);
    if (amount) {
      amount->updateImmediately = true;
      amount->setNotifyChanged([this] { OnOptionsChanged(); });
    }
    if (TemplateHas(templateId, IDC_ALS_AMOUNT04_STORED))
      c.AddStaticField(IDC_ALS_AMOUNT04_STORED, CStr(static_cast<unsigned>(IDC_ALS_AMOUNT04_STORED)));
  }
  if (CQdButtonField* b = c.AddButtonField(IDC_ALS_PRESSURES)) b->setNotifyClicked([this] { OnReportPressures(); });
  Check(c, r.tableFlag, IDC_ALS_TABULAR);
  CQdCheckField* plot = Check(c, r.graphFlag, IDC_ALS_PLOT);
  CPlotData& p = r.plot;
  CQdCheckField* overlay = c.AddShortCheckField(reinterpret_cast<short&>(p.Flag(kPlotAllDataSets)), IDC_ALS_OVERLAY);
  CQdCheckField* autoX = c.AddShortCheckField(reinterpret_cast<short&>(p.Flag(kPlotAutoX)), IDC_ALS_AUTO_X);
  const double yMax = VolumeAdsFmt().maximum;
  auto* x0 = Number(c, IDC_ALS_X_MIN, &p.Corner(kPlotMinCorner).x, 8, 4, 11057, 0, CUnits(), 0, 1000);
  auto* x1 = Number(c, IDC_ALS_X_MAX, &p.Corner(kPlotMaxCorner).x, 9, 4, 0, 11051, CUnits(), 0, 1000);
  CQdCheckField* autoY = c.AddShortCheckField(reinterpret_cast<short&>(p.Flag(kPlotAutoY)), IDC_ALS_AUTO_Y);
  auto* y0 = Number(c, IDC_ALS_Y_MIN, &p.Corner(kPlotMinCorner).y, 9, 4, 11060, 0, UT_GasAmountAdsorbed(), -yMax, yMax);
  auto* y1 = Number(c, IDC_ALS_Y_MAX, &p.Corner(kPlotMaxCorner).y, 9, 4, 0, 11052, UT_GasAmountAdsorbed(), -yMax, yMax);
  c.AddStaticField(IDC_ALS_NAME, r.referenceName);

  // The plot's sub-options follow its box. A manual axis range is closed
  // while its automatic scale is on, and with its automatic-scale box when
  // the plot is off: opening the plot again gives it back the state its
  // automatic scale asks for.
  for (CQdField* f : std::initializer_list<CQdField*>{overlay, autoX, autoY})
    if (plot && f) plot->EnableWhenChecked(f, false);
  for (CQdField* f : {static_cast<CQdField*>(x0), static_cast<CQdField*>(x1)})
    if (autoX && f) autoX->DisableWhenChecked(f, true);
  for (CQdField* f : {static_cast<CQdField*>(y0), static_cast<CQdField*>(y1)})
    if (autoY && f) autoY->DisableWhenChecked(f, true);
  if (x0 && x1) c.AddMinMaxSubEditor(&host_, x0, x1, 0);
  if (y0 && y1) c.AddMinMaxSubEditor(&host_, y0, y1, 0);
}

// ---------------------------------------------------------------- dialog and form

CAlphaSDlg::CAlphaSDlg(CQdEditorBase* editor, CAlphaSReportType& report)
    : CInteractiveModalDialog(editor, IDD, &report),
      CAlphaSBaseEditor(report, *this) {
  BuildFields(*this, IDD);
}

bool CAlphaSDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  SetReferenceName(GetReportType().referenceName);
  return ok;
}

CAlphaSFieldSet::CAlphaSFieldSet(CAlphaSReportType& report, CQdEditorBase& page, int templateId,
                                 std::function<void()> onChanged)
    : CAlphaSBaseEditor(report, page), onChanged_(std::move(onChanged)) {
  BuildFields(page, templateId);
}

CAlphaSEditor::CAlphaSEditor(int templateId, CAlphaSReportType& report, CContainer* frame)
    : CQdEditor(templateId, frame, &report, report.GetFileSpec()), CAlphaSBaseEditor(report, *this) {
  if (!Exists()) return;
  BuildFields(*this, templateId);
  InitFields();
  SetReferenceName(report.referenceName);
  if (CHrxHub* hub = CHrxHub::Get()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
}


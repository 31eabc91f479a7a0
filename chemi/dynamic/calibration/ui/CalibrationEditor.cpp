#include "chemi/dynamic/calibration/ui/CalibrationEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "chemi/dynamic/calibration/CalibrationReport.h"
#include "chemi/dynamic/calibration/ui/CalTypeSelectionDlg.h"
#include "core/FmtNum.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UserNumber.h"
#include "documents/CollectedDataBase.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdListField.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "chemi/dynamic/calibration/ui/CalibrationCommands.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace {

constexpr int kFitSamples = 32;

// A typed amount, read as the grid shows it: in the program locale, blanks
// around it allowed. wtof would take the leading number of "12 mg" and 0 of
// "abc"; a whole text that is no number is refused here instead (value
// unchanged), so that a typo never becomes an amount.
bool ReadTypedAmount(const CFmtNum& fmt, const CStr& text, double& value) {
  CStr trimmed = text;
  trimmed.Trim();
  return fmt.ParseText(trimmed, nullptr, value);
}

constexpr int kOrderTexts[5] = {21710, 21711, 21712, 21726, 21709};

CStr Fixed(const char* pattern, double v) { return UserPrintf(pattern, v); }

bool IsMass(const CNexilCalibrationDirectory& d) { return !d.IsNotMassSpec(); }

}  // namespace

// ------------------------------------------------------------------ graph

CTCDCalGraph::CTCDCalGraph() : data_(std::make_shared<CReportGraphData>()) {
  data_->AddAxis(0, 200, CStr());
  data_->AddAxis(2, 210, CStr());
  // The family's axis style: grey titles, black labels.
  for (int id : {200, 210})
    if (CReportGraphAxis* a = data_->GetAxis(id)) {
      a->SetAutoScale(true, true);
      a->titleColour = 0x808080;
      a->labelColour = 0;
    }
  CReportGraphCurve* points = data_->AddCurve(CStr(static_cast<unsigned>(IDS_POINTS)), 200, 210, 0);
  CReportGraphCurve* fit = data_->AddCurve(CStr(static_cast<unsigned>(IDS_FIT)), 200, 210, 0);
  // Colours are given as 0x00BBGGRR: red points, a blue curve.
  points->SetSmooth(0);
  points->SetSymbol(4, false);
  points->SetLineColor(0x0000FF);
  points->SetFillColor(0x0000FF);
  points->SetPenStyle(0);
  points->SetDrawMode(2);
  points->Show();
  fit->SetSmooth(1);
  fit->SetSymbol(7, false);
  fit->SetLineColor(0xFF0000);
  fit->SetFillColor(0xFF0000);
  fit->SetPenStyle(0);
  fit->SetDrawMode(1);
  fit->Show();
  for (CReportGraphCurve* c : {points, fit}) {
    c->SetXData(CDataSetColumn::Create(), 200);
    c->SetYData(CDataSetColumn::Create(), 210);
  }
}

CTCDCalGraph::~CTCDCalGraph() {
  if (window_ && window_->Exists()) window_->DestroyWindow();
}

void CTCDCalGraph::AttachToControl(plat::Window* control, plat::Window& parent) {
  if (!control) return;
  window_ = std::make_unique<CReportGraphWin>();
  const plat::Rect r = control->GetWindowRect();
  control->ShowWindow(false);
  if (!window_->CreateItemWindow(data_.get(), parent)) return;
  window_->MoveWindow(r);
  window_->OnItemUpdate(5);
}

void CTCDCalGraph::Relayout() {
  if (window_ && window_->Exists()) window_->Relayout();
}

void CTCDCalGraph::Update(CNexilCalibrationFile& file, uint16_t type) {
  const auto& points = file.GetPoints();
  CNexilCalibrationData& cal = file.GetCalibration();
  pointX_.clear();
  pointY_.clear();
  fitX_.clear();
  fitY_.clear();
  double lo = 0, hi = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    pointX_.push_back(points[i].x);
    pointY_.push_back(points[i].y);
    lo = i ? std::min(lo, points[i].x) : points[i].x;
    hi = i ? std::max(hi, points[i].x) : points[i].x;
  }
  if (!points.empty()) {
    fitX_.assign(kFitSamples, 0.0);
    fitY_.assign(kFitSamples, 0.0);
    for (int i = 0; i < kFitSamples; ++i) {
      const double x = lo + i * (hi - lo) / (kFitSamples - 1);
      fitX_[i] = x;
      fitY_[i] = type == 0 || type == 3 ? cal.ConvertSignal(x, false, 0.0, false) : cal.EvaluatePolynomial(x);
    }
    if (points.size() == 1 || cal.GetThroughOrigin()) {
      auto at = std::find_if(fitX_.begin(), fitX_.end(), [](double x) { return x > 0; });
      const auto k = at - fitX_.begin();
      fitX_.insert(at, 0.0);
      fitY_.insert(fitY_.begin() + k, 0.0);
    }
  }
  cal.SetCalibrationType(type);
  // The axes name their units and show the values in them: the amounts in
  // the user's unit of gas quantities.
  if (CReportGraphAxis* x = data_->GetAxis(200)) {
    x->SetTitle(CFormattedText(GetCalibrationXTitle(type)));
    x->SetUnits(GetCalibrationXUnits(type, massSpec_));
  }
  if (CReportGraphAxis* y = data_->GetAxis(210)) {
    y->SetTitle(CFormattedText(GetCalibrationYTitle(type, cal.IsPlainInverted())));
    y->SetUnits(GetCalibrationYUnits(type));
  }
  auto fill = [](CReportGraphCurve* c, const std::vector<double>& xs, const std::vector<double>& ys) {
    auto cx = CDataSetColumn::Create(), cy = CDataSetColumn::Create();
    if (!xs.empty() && !ys.empty())
      for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        cx->AddNumber(xs[i]);
        cy->AddNumber(ys[i]);
      }
    c->SetXData(cx, 200);
    c->SetYData(cy, 210);
  };
  fill(data_->GetCurve(0), pointX_, pointY_);
  fill(data_->GetCurve(1), fitX_, fitY_);
  if (window_ && window_->Exists()) window_->OnItemUpdate(5);
}

// ------------------------------------------------------------------ grid

CCalibrationGrid::CCalibrationGrid(CCalibrationEditView* view, int gridId, CNexilCalibrationFile& file, uint16_t type)
    : CQdGridSubEditor(view, gridId), view_(view), file_(file), type_(type) {}

void CCalibrationGrid::DefineColumns() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->DeleteAllColumns();
  InitGrid();
  AddColumn(CStr(static_cast<unsigned>(IDS_SAMPLE)), 10, CStr());
  AddColumn(CStr(static_cast<unsigned>(IDS_EXPERIMENT)), 17, CStr());
  AddGridNumericColumn(2, TitleWithUnit(GetCalibrationXTitle(type_), GetCalibrationXUnits(type_, massSpec_)), CStr(),
                       GetCalibrationValueFormat());
  // The amount is shown in its format and read back in it (ReadTypedAmount): a
  // numeric cell would refuse amounts beyond the format's range and take
  // the leading number of "12 mg". It stands in the user's unit, which its
  // title names.
  AddColumn(TitleWithUnit(GetCalibrationYTitle(type_, file_.GetCalibration().IsPlainInverted()),
                          GetCalibrationYUnits(type_)),
            10, CStr());
  SetColumnWidth(1, 10);
  SetColumnWidth(2, 17);
  SetColumnWidth(3, 10);
  SetColumnWidth(4, 14);
}

void CCalibrationGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  DefineColumns();
  file_.GetCalibration().SetCalibrationType(type_);
  const auto& points = file_.GetPoints();
  AddRows(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    const int r = static_cast<int>(i);
    SetCellText(r, 0, points[i].label1);
    SetCellText(r, 1, points[i].label2);
    SetCellText(r, 2, GetCalibrationValueFormat().Format(points[i].x));
    SetCellText(r, 3, AmountText(points[i].y));
    SetRowHeader(r);
  }
  for (int c = 0; c < 3; ++c) SetColumnReadOnly(c, true);
}

bool CCalibrationGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (col != 3) return true;
  double v = 0;
  return ReadTypedAmount(GetCalibrationAmountFormat(type_), text, v);
}

CStr CCalibrationGrid::AmountText(double stored) const {
  return GetCalibrationAmountFormat(type_).Format(GetCalibrationYUnits(type_).ToDisplay(stored));
}

bool CCalibrationGrid::SetAmount(int row, const CStr& text) {
  auto& points = file_.GetPoints();
  if (row < 0 || row >= static_cast<int>(points.size())) return false;
  double v = 0;
  // A typo is refused, never read as 0: the old amount stays.
  if (!ReadTypedAmount(GetCalibrationAmountFormat(type_), text, v)) {
    LogMessageBox(CStr(static_cast<unsigned>(IDS_NOT_A_NUMBER)));
    SetCellText(row, 3, AmountText(points[static_cast<size_t>(row)].y));
    return false;
  }
  // Typed in the unit the column shows, stored in the calibration's own.
  points[static_cast<size_t>(row)].y = GetCalibrationYUnits(type_).FromDisplay(v);
  return true;
}

void CCalibrationGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (col != 3) return;
  if (!SetAmount(row, text)) return;
  view_->RefreshSourceList();
  view_->RefreshResults(true);
}

// ------------------------------------------------------------------ view

CCalibrationEditView::CCalibrationEditView(CQdViewFrame* frame, const plat::Rect& rect,
                                           CNexilCalibrationDirectory& directory,
                                           std::shared_ptr<CNexilCalibrationFile> file)
    : CQdFormView(frame, IDD, rect), directory_(directory), file_(std::move(file)) {
  type_ = file_->GetCalibrationType();
  title_ = file_->GetCalibration().GetTitle();
  forceZero_ = file_->GetCalibration().GetThroughOrigin() != 0;
  titleField_ = AddTextEditField(title_, 50, 0, IDC_TITLE);
  sources_ = AddListBoxField(IDC_SOURCES);
  order_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_ORDER)));
  if (order_) order_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CCalibrationEditView::OnOrder);
  gas1_ = file_->GetCalibration().GetGasDescription1();
  gasCombo_ = AddGasDescriptionCombo(*this, IDC_GAS1, gas1_, false, true);
  if (gasCombo_) gasCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CCalibrationEditView::OnGasChosen);
  if (CQdCheckField* zero = AddBoolCheckField(forceZero_, IDC_ZERO))
    zero->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CCalibrationEditView::OnZero);
  struct SButton {
    int id;
    int (CCalibrationEditView::*handler)(zEvent*);
    CQdButtonField** out;
  };
  for (const SButton& b : {SButton{IDC_REMOVE, &CCalibrationEditView::OnRemovePoint, &remove_},
                           SButton{IDC_ADD, &CCalibrationEditView::OnAddSamples, nullptr},
                           SButton{IDC_SAVE, &CCalibrationEditView::OnSave, &save_},
                           SButton{IDC_CLOSE, &CCalibrationEditView::OnCloseButton, nullptr}}) {
    CQdButtonField* f = AddButtonField(b.id);
    if (f) f->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, b.handler);
    if (b.out) *b.out = f;
  }
  grid_ = new CCalibrationGrid(this, IDC_GRID, *file_, type_);
  grid_->SetMassSpec(IsMass(directory_));
  graph_.SetMassSpec(IsMass(directory_));
  AddSubEditor(grid_);
  for (int i = 0; i < 6; ++i) coefficients_.push_back(AddStaticField(IDC_C0 + i, CStr()));
  statistic_ = AddStaticField(IDC_R2, CStr());
  AddStaticField(IDC_VAPOR_NOTE, CStr());
  SetVaporNote(file_->GetCalibration().GetGasDescription3().GetName());
  InitFields();
  if (order_) {
    order_->ResetContent();
    for (int id : kOrderTexts) order_->AddString(CStr(static_cast<unsigned>(id)));
    order_->SetCurSel(std::max(0, file_->GetCalibration().GetDegree() - 1), true);
  }
  RefreshSourceList();
  graph_.AttachToControl(GetDlgItem(IDC_GRAPH), *this);
  grid_->FillGrid();
  RefreshResults(false);
  if (remove_) remove_->Enable(!file_->GetPoints().empty());
  if (save_) save_->Enable(false);
}

CCalibrationEditView::~CCalibrationEditView() = default;

void CCalibrationEditView::SetVaporNote(const CStr& vapor) {
  CStr text;
  if (type_ == 1 || type_ == 3) text = CStr(FormatFromStringId(IDS_VAPOR_NOTE) % vapor.ToWide());
  if (CQdField* f = FindField(IDC_VAPOR_NOTE)) f->SetText(text);
}

bool CCalibrationEditView::IsSaveEnabled() const {
  plat::Window* w = GetDlgItem(IDC_SAVE);
  return w && w->IsWindowEnabled();
}

void CCalibrationEditView::SetModified(bool modified) {
  CQdFormView::SetModified(modified);
  if (save_) save_->Enable(!file_->GetPoints().empty());
}

void CCalibrationEditView::RefreshResults(bool enableSave) {
  file_->FitCurve();
  const CNexilCalibrationData& cal = file_->GetCalibration();
  // The curve is shown as it runs through the points shown: amounts in
  // the user's unit, so each coefficient scaled as they are.
  const double yFactor = GetCalibrationYUnits(type_).GetFactor();
  for (int i = 0; i < 6; ++i)
    if (coefficients_[i])
      coefficients_[i]->SetText(i <= cal.GetDegree() ? CalibrationCoefficientText(yFactor * cal.GetCoefficient(i))
                                                     : CStr());
  if (statistic_) statistic_->SetText(Fixed("%.6f", file_->GetFitQuality()));
  graph_.Update(*file_, type_);
  if (enableSave && save_) save_->Enable(!file_->GetPoints().empty());
}

void CCalibrationEditView::OnUnitSelectionChange() {
  if (grid_) grid_->FillGrid();
  RefreshResults(false);
}

void CCalibrationEditView::RefreshSourceList() {
  if (!sources_) return;
  sources_->ResetContent();
  for (const CFileSpec& s : file_->GetSourceFiles()) sources_->AddString(s.GetFileName());
}

int CCalibrationEditView::OnOrder(zEvent*) {
  const int s = order_ ? order_->GetCurSel() : -1;
  if (s < 0 || s > 5) return 1;
  file_->SetOrder(static_cast<uint16_t>(s + 1));
  RefreshResults(true);
  return 1;
}

int CCalibrationEditView::OnZero(zEvent*) {
  plat::Window* w = GetDlgItem(IDC_ZERO);
  const bool on = w && plat::GetControlCheck(*w) == 1;
  forceZero_ = on;
  file_->SetForceZero(on);
  RefreshResults(true);
  return 1;
}

int CCalibrationEditView::OnGasChosen(zEvent*) {
  // The chosen gas goes into gas1_, the file takes it on Save.
  if (gasCombo_) gasCombo_->ApplySelection();
  SetModified(true);
  if (save_) save_->Enable(true);
  return 1;
}

int CCalibrationEditView::OnRemovePoint(zEvent*) {
  const int row = grid_ ? grid_->GetCurrentRow() : -1;
  if (row < 0 || row >= static_cast<int>(file_->GetPoints().size())) return 1;
  const CStr label = file_->GetPoints()[static_cast<size_t>(row)].label1;
  file_->RemovePeak(static_cast<size_t>(row));
  grid_->FillGrid();
  RefreshResults(true);
  if (file_->GetPoints().empty() && remove_) remove_->Enable(false);
  const auto& points = file_->GetPoints();
  if (std::none_of(points.begin(), points.end(), [&](const CNexilNewPeakInfo& p) { return p.label1 == label; })) {
    file_->RemoveSourceFile(label);
    RefreshSourceList();
  }
  return 1;
}

int CCalibrationEditView::OnAddSamples(zEvent*) {
  // The program's file selector over the data folder, several samples at once.
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_CHOOSE_SAMPLES);
  params.SetFilter(CStr(u"*.SMP"));
  params.SetMultiSelect(true);
  CFileSelectorInfo* folderInfo = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), folderInfo, 0);
  const std::vector<CFileSpec> chosen = selector.ChooseFiles();
  if (selector.IsCancelled() || chosen.empty()) return 1;
  std::vector<std::shared_ptr<CFlowChemSample>> samples;
  for (const CFileSpec& spec : chosen) {
    std::shared_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_READER, true));
    if (!s) continue;
    const CollectedDataBase* data = s->GetCollectedData();
    if (!IsMass(directory_) && (!data || data->GetOrigin().CollateNoCase(directory_.GetSerial()) != 0)) {
      LogMessageBox(CStr(FormatFromStringId(IDS_OTHER_INSTRUMENT) % spec.GetDisplayPath().ToWide()));
      continue;
    }
    samples.push_back(std::move(s));
  }
  if (samples.empty()) return 1;
  CExperimentList list(false);
  auto dlg = CreateCalTypeDialog(samples, &list, IsMass(directory_));
  // The unit decides the detector: its signal cannot be chosen here.
  dlg->FixSignal(IsMass(directory_) ? 1 : 0);
  dlg->SetCalibrationType(type_);
  if (!dlg->RunModal()) return 1;
  AddExperiments(list, dlg->GetFunctionMap());
  return 1;
}

void CCalibrationEditView::AddExperiments(CExperimentList& list, const CalibrationFunctionMap& functions) {
  if (list.GetCount() == 0) return;
  const CStr dirName = directory_.GetSerial();
  const auto& items = list.Items();
  const bool anyOfUnit = std::any_of(items.begin(), items.end(), [&](const CExperiment* e) {
    return e && e->GetChannelName().CollateNoCase(dirName) == 0;
  });
  auto samplePath = [](const CExperiment* e) {
    const CFlowChemSample* s = e ? e->GetSample() : nullptr;
    return s ? s->GetFileSpec() : CFileSpec();
  };
  if (!anyOfUnit) {
    const unsigned id = IsMass(directory_) ? IDS_NO_MASS_DATA : IDS_OTHER_INSTRUMENT;
    LogMessageBox(CStr(FormatFromStringId(id) % samplePath(items.back()).GetDisplayPath().ToWide()));
    return;
  }
  CExperiment* first = items.front();
  auto calc = CreateCalibrationCalculator(
      type_, first && first->GetCalibration().IsInverted(), [](double& a, double& b) {
        // The first and last level's concentrations, asked for the variant
        // that has no recorded mixing flows.
        return OpenConcentrationRangeDialog(a, b);
      });
  if (!calc) return;
  if (file_->GetPoints().empty() && first) {
    title_ = first->GetDescription().IsEmpty() ? CStr(static_cast<unsigned>(IDS_UNTITLED)) : first->GetDescription();
    if (titleField_) titleField_->Load();
    SetVaporNote(first->GetGas3().GetName());
  }
  bool added = false;
  int position = 0;
  for (CExperiment* e : items) {
    ++position;
    if (!e || e->GetChannelName().CollateNoCase(dirName) != 0) continue;
    const CFileSpec source = samplePath(e);
    const CStr label1 = source.GetStem();
    const CStr label2 = CStr::FromUtf8(std::to_string(position) + ": ") + e->GetDescription();
    const auto& pts = file_->GetPoints();
    if (std::any_of(pts.begin(), pts.end(),
                    [&](const CNexilNewPeakInfo& p) { return p.label1 == label1 && p.label2 == label2; }))
      LogMessageBox(CStr(FormatFromStringId(IDS_ALREADY_ADDED) % label2.ToWide()));
    auto f = functions.find(e->GetGuid());
    if (f == functions.end()) continue;
    if (calc->AddExperiment(file_->GetPoints(), *e, file_->GetCalibration(), label1, label2, f->second)) {
      file_->FitCurve();
      file_->AddSourceFile(source);
      added = true;
    }
  }
  if (added) {
    grid_->FillGrid();
    if (remove_) remove_->Enable(true);
    RefreshSourceList();
    RefreshResults(true);
  } else {
    LogMessageBox(CStr(FormatFromStringId(IDS_NOTHING_ADDED) %
                       CStr(static_cast<unsigned>(IDS_TYPE_NAME_BASE + 2u * type_)).ToWide()));
  }
}

bool CCalibrationEditView::Save() {
  if (titleField_) titleField_->Save();
  CNexilCalibrationData& cal = file_->GetCalibration();
  cal.SetTitle(title_);
  cal.SetGasDescription1(gas1_);
  cal.SetCalibrationType(type_);
  file_->GetDate() = CReportDateTime::Now();
  if (!file_->SaveToOwnFile()) return false;
  if (save_) save_->Enable(false);
  return true;
}

int CCalibrationEditView::OnSave(zEvent*) {
  Save();
  return 1;
}

int CCalibrationEditView::OnCloseButton(zEvent*) {
  if (auto* frame = dynamic_cast<CQdViewFrame*>(GetParent())) frame->PostClose();
  return 1;
}

void CCalibrationEditView::Layout(int cx, int cy) {
  if (cx > 0 && cy > 0) graph_.Relayout();
}

// ------------------------------------------------------------------ frame

CTCDCalibrationEditFrame::CTCDCalibrationEditFrame(CNexilCalibrationDirectory& directory,
                                                   std::shared_ptr<CNexilCalibrationFile> file)
    : directory_(directory), file_(std::move(file)) {}

CTCDCalibrationEditFrame::~CTCDCalibrationEditFrame() {
  if (Exists()) DestroyWindow();
  delete view_;
}

bool CTCDCalibrationEditFrame::CreateContents() {
  const plat::Rect client = GetClientRect();
  view_ = new CCalibrationEditView(this, {0, 0, client.Width(), client.Height()}, directory_, file_);
  if (!view_->Exists()) return false;
  SetView(view_);
  const CStr name = file_->GetPath().GetFileName();
  const CStr title = IsMass(directory_)
                         ? CStr(FormatFromStringId(CCalibrationEditView::IDS_MASS_TITLE) % name.ToWide())
                         : CStr(FormatFromStringId(CCalibrationEditView::IDS_FRAME_TITLE) %
                                directory_.GetSerial().ToWide() % name.ToWide());
  SetWindowText(title.View());
  return true;
}

void CTCDCalibrationEditFrame::OnSizeHook(int, int cx, int cy) {
  if (!view_ || !view_->Exists()) return;
  // The view fills the frame, the form never smaller than its template.
  const plat::Rect client = GetClientRect();
  view_->MoveWindow({0, 0, std::max(1, client.Width()), std::max(1, client.Height())});
  view_->Layout(cx, cy);
}

bool CTCDCalibrationEditFrame::CanClose() {
  if (!view_ || !view_->IsSaveEnabled()) return true;
  const CStr text(FormatFromStringId(CCalibrationEditView::IDS_SAVE_QUESTION) %
                  file_->GetFileSpec().GetCompactPath(54).ToWide());
  const SLogAnswer a = LogYesNoCancel(text);
  if (a.IsCancel()) return false;
  if (a.IsYes()) return view_->Save();
  return true;
}

void CTCDCalibrationEditFrame::OnDestroying() {
  if (view_) {
    if (view_->Exists()) view_->DestroyWindow();
    delete view_;
    view_ = nullptr;
  }
  // A calibration this editor created and never saved leaves no file
  // behind; a file that existed before is never deleted, whatever its date
  // (a converted older file carries none).
  const CFileSpec path = file_ ? file_->GetFileSpec() : CFileSpec();
  const bool neverSaved = file_ && file_->IsCreatedHere() && file_->GetDate().IsZero();
  file_.reset();
  if (neverSaved && !path.IsEmpty()) path.RemoveFile();
  directory_.OnEditorClosed();
  plat::CallLater([this] { delete this; });
}

void CTCDCalibrationEditFrame::AddExperiments(CExperimentList& list, const CalibrationFunctionMap& functions) {
  if (view_) view_->AddExperiments(list, functions);
}

CTCDCalibrationEditFrame* OpenCalibrationEditor(CNexilCalibrationDirectory& directory,
                                                std::shared_ptr<CNexilCalibrationFile> file) {
  auto* main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow());
  if (!main || !file) return nullptr;
  auto* frame = new CTCDCalibrationEditFrame(directory, std::move(file));
  return frame->CreateEditView(*main) ? frame : nullptr;
}

bool CTCDCalibrationEditFrame::CreateEditView(plat::MainFrame& main) {
  const plat::Size extent = GetDialogTemplateExtent(CCalibrationEditView::IDD);
  if (!CreateFrame({0, 0, extent.cx + 16, extent.cy + 40}, &main)) return false;
  ShowFrame(true);
  ActivateFrame();
  return true;
}

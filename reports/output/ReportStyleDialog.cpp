#include "reports/output/ReportStyleDialog.h"

#include "core/Log.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/FieldContainer.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessageBox.h"
#include "reports/framework/ReportStyles.h"

namespace {

// Grid check boxes: kind 1 then kind 2, in the order linear x, log x,
// linear y, log y (the order of the style's switches).
struct SGridControl {
  int id;
  int index;
};
constexpr SGridControl kGridControls[] = {
    {1111, 0}, {1119, 2}, {1113, 4}, {1121, 6},  // kind 1
    {1110, 1}, {1118, 3}, {1112, 5}, {1120, 7},  // kind 2
};
constexpr double kLogoSizeMin = 0.1, kLogoSizeMax = 7.5;  // inches
constexpr unsigned kCurveStyleTexts[] = {2881, 2885, 2883, 2884, 2882, 2886, 2887};

NRSDefaults::SReportStyleData& Style() { return GetReportStyleData(); }

// The preview font of a style record on a screen of the dialog's DPI.
plat::Font PreviewFontOf(const NRSDefaults::SSingleFontData& s, int dpi) {
  const SReportLogFont lf = MakeReportLogFont(s, 0, dpi);
  plat::Font f;
  f.face = lf.face.empty() ? plat::Font().face : lf.face;
  // Negative: pixels; the preview is drawn at the screen's own scale.
  f.height = lf.height < 0 ? lf.height : -lf.height;
  if (f.height == 0) f.height = -1;
  f.weight = lf.weight == 0 ? 400 : lf.weight;
  f.italic = lf.italic != 0;
  f.underline = lf.underline != 0;
  f.strikeOut = lf.strikeOut != 0;
  return f;
}

}  // namespace

int GridSwitchOfControl(int id) {
  for (const SGridControl& g : kGridControls)
    if (g.id == id) return g.index;
  return -1;
}

CReportStyleDialog::CReportStyleDialog(plat::Window* parent) : CMessageFormDlg(parent, IDD_REPORT_STYLE) {
  NRSDefaults::SReportStyleData& d = Style();
  // A cancel puts the whole style back.
  TrackData(d);
  auto changed = [] { NotifyReportDefaultsChanged(); };

  CQdCheckField* textShown = AddBoolCheckField(d.header.showBanner, IDC_STYLE_TEXT_SHOWN);
  CQdTextEditField* text = AddTextEditField(d.header.bannerText, 51, 0, IDC_STYLE_TEXT);
  CQdCheckField* logoShown = AddBoolCheckField(d.header.showLogo, IDC_STYLE_LOGO_SHOWN);
  CQdTextEditField* logo = AddTextEditField(d.header.logoFile, 41, 0x10100, IDC_STYLE_LOGO_FILE);
  CQdButtonField* browse = AddButtonField(IDC_STYLE_LOGO_BROWSE);
  // The logo's size in inches, as the page places it: 0.1 to 7.5, three decimals.
  auto* height = static_cast<CQdNumericEditField<double>*>(AddField(new CQdNumericEditField<double>(
      IDC_STYLE_LOGO_HEIGHT, d.header.logoHeight, 5, 3, IDC_STYLE_LOGO_HEIGHT_LABEL, IDC_STYLE_LOGO_HEIGHT_UNIT,
      UT_GraphicSize())));
  auto* width = static_cast<CQdNumericEditField<double>*>(AddField(new CQdNumericEditField<double>(
      IDC_STYLE_LOGO_WIDTH, d.header.logoWidth, 5, 3, IDC_STYLE_LOGO_WIDTH_LABEL, IDC_STYLE_LOGO_WIDTH_UNIT,
      UT_GraphicSize())));
  for (auto* f : {height, width})
    if (f) f->SetRange(kLogoSizeMin, kLogoSizeMax);
  if (textShown) {
    textShown->setNotifyClicked(changed);
    if (text) textShown->EnableWhenChecked(text, false);
  }
  if (text) text->setNotifyChanged(changed);
  if (logoShown) {
    logoShown->setNotifyClicked(changed);
    for (CQdField* f : std::initializer_list<CQdField*>{logo, browse, height, width})
      if (f) logoShown->EnableWhenChecked(f, false);
  }
  if (logo) logo->setNotifyChanged(changed);
  if (browse) browse->setNotifyClicked([this] { OnBrowseLogo(); });
  if (height) height->setNotifyChanged(changed);
  if (width) width->setNotifyChanged(changed);

  for (int i = 0; i < 9; ++i) {
    if (CQdButtonField* b = AddButtonField(IDC_STYLE_FONT0 + i)) b->setNotifyClicked([this, i] { OnFontButton(i); });
  }

  auto* curveWidth = static_cast<CQdNumericEditField<unsigned short>*>(AddField(new CQdNumericEditField<unsigned short>(
      IDC_STYLE_CURVE_WIDTH, d.curveLineWidth, 2, 0, 0, 0, NoUnits())));
  auto* frameWidth = static_cast<CQdNumericEditField<unsigned short>*>(AddField(new CQdNumericEditField<unsigned short>(
      IDC_STYLE_FRAME_WIDTH, d.axisLineWidth, 2, 0, 0, 0, NoUnits())));
  for (auto* f : {curveWidth, frameWidth}) {
    if (!f) continue;
    f->SetRange(1, 9);
    f->setNotifyChanged(changed);
  }

  auto* curveStyle = static_cast<CQdComboBoxField*>(
      AddField(new CQdComboBoxTypedField<int32_t>(IDC_STYLE_CURVE_STYLE, &d.curveFill)));
  if (curveStyle) {
    for (size_t i = 0; i < kCurveStyleValues.size(); ++i)
      curveStyle->AddItem(CStr(kCurveStyleTexts[i]), kCurveStyleValues[i], false);
    curveStyle->setNotifyChanged(changed);
  }

  for (const SGridControl& g : kGridControls) {
    if (CQdCheckField* c = AddBoolCheckField(d.grid[g.index], g.id)) c->setNotifyClicked(changed);
  }
  // The radio groups store the grid styles (0 solid, 1 dotted) as shorts.
  static_assert(sizeof(short) == sizeof(uint16_t));
  for (auto [member, first] : {std::pair{&d.gridStyle1, IDC_STYLE_GRID1_STYLE}, std::pair{&d.gridStyle2, IDC_STYLE_GRID2_STYLE}}) {
    if (*member > 1) *member = NRSDefaults::kGridDotted;
    auto* radio = static_cast<CQdRadioField*>(
        AddField(new CQdRadioField(first, first + 1, MakeFieldData(reinterpret_cast<short*>(member)))));
    if (radio) {
      radio->setNotifyClicked(changed);
      radio->setNotifyChanged(changed);
    }
  }

  SetAcceptCallback([this] {
    if (!SaveReportStyleData()) LogMessageBoxId(IDS_STYLE_FILE_NOT_WRITTEN, this, 2);
  });
  // After the tracked style has been put back.
  SetCancelCallback([] { NotifyReportDefaultsChanged(); });
}

CReportStyleDialog::~CReportStyleDialog() = default;

bool CReportStyleDialog::InitFields() {
  const bool r = CMessageFormDlg::InitFields();
  EnableField(plat::IDOK, true);
  BuildPreviews();
  return r;
}

bool CReportStyleDialog::CanAccept() { return CMessageFormDlg::CanAccept(); }
bool CReportStyleDialog::CanCancel() { return true; }

void CReportStyleDialog::SetPreview(int row) {
  const size_t i = static_cast<size_t>(row);
  previews_[i] = PreviewFontOf(Style().styles[kStyleRows[i]], GetDpi() > 0 ? GetDpi() : 96);
  if (plat::Window* w = GetDlgItem(IDC_STYLE_PREVIEW0 + row)) {
    w->SetFont(previews_[i]);
    w->InvalidateWindow(true);
  }
}

void CReportStyleDialog::BuildPreviews() {
  for (int i = 0; i < 9; ++i) SetPreview(i);
}

void CReportStyleDialog::OnFontButton(int row) {
  NRSDefaults::SSingleFontData& s = Style().styles[kStyleRows[static_cast<size_t>(row)]];
  const int dpi = GetDpi() > 0 ? GetDpi() : 96;
  plat::FontChoice choice = FontChoiceOf(s, dpi);
  if (plat::RunFontDialog(this, choice, StyleNameOf(s))) {
    ApplyFontChoice(s, choice, dpi);
    SetModified(true);
    SetPreview(row);
  }
  NotifyReportDefaultsChanged();
}

void CReportStyleDialog::OnBrowseLogo() {
  const CFileSpec chosen = SelectEmfExportPath();
  if (chosen.IsEmpty()) return;
  Style().header.logoFile = chosen.GetFullPath();
  if (CQdField* f = FindField(IDC_STYLE_LOGO_FILE)) f->Load();
  SetModified(true);
  NotifyReportDefaultsChanged();
}

void RunReportStyleDialog(plat::Window* parent) {
  CReportStyleDialog dlg(parent);
  dlg.RunModal();
}

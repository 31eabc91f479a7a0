#include "particle/ui/SummaryEditors.h"

#include <array>
#include <utility>
#include <vector>

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "particle/PartReportOptions.h"
#include "particle/PeakColumnTable.h"
#include "particle/PeakFindingOptions.h"
#include "particle/ReportVariables.h"
#include "particle/StatVariableTable.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/ui/ReportOptionEditors.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_SUMMARY_UNITS = 16665, IDS_DIAMETER = 10009, IDS_RADIUS = 10011, IDS_PERCENT = 10014,
  IDS_PEAK_LIST_NONE = 16545, IDS_PEAK_LIST0 = 16546, IDS_PEAK_LIST_AMOUNT = 16548, IDS_PEAK_LIST_PLUS = 16556,
  IDS_PEAK_LIST_MINUS = 16557, IDS_PEAK_LIST_SPREAD = 16511, IDS_PEAK_LIST_INTERVAL = 16515,
  IDS_SIZES_TITLE = 16678, IDS_PERCENTILES_TITLE = 16679, IDS_PEAKS_TITLE = 16747,
};

short& SummaryFlag(uint16_t& v) { return reinterpret_cast<short&>(v); }

bool TemplateHas(int templateId, int controlId) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(controlId);
}

// The document window the page is in (a child window's parent).
CDocumentContainer* DocumentOf(CQdEditor& page) {
  for (CContainer* c = page.GetDocumentFrame(); c; c = c->GetParentContainer())
    if (auto* doc = dynamic_cast<CDocumentContainer*>(c)) return doc;
  return nullptr;
}

// Shows the page of that template and summary in the document window, or
// makes it there in a new child window.
template <class Page, class Make>
bool OpenSummaryPage(CDocumentContainer* doc, CQdEditor* owner, int templateId, const CBaseSummaryDesc& summary,
                     Make make) {
  if (!doc) return false;
  for (int i = 0; i < doc->GetChildCount(); ++i) {
    CContainer* child = doc->GetChild(i);
    if (!child) continue;
    for (CQdEditor* page : child->GetPages()) {
      auto* p = dynamic_cast<Page*>(page);
      if (p && &p->GetSummary() == &summary) {
        doc->ShowChild(i, true);
        doc->ActivateChild(i);
        return true;
      }
    }
  }
  if (!GetDialogTemplateSize(templateId).created) return false;
  const int index = doc->AddChild(owner, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return false;
  Page* page = make(child);
  if (!page || !page->Exists()) return false;
  child->SetTitle(page->GetStoredTitle());
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  FitChildToPage(*child);
  doc->ActivateChild(index);
  return true;
}

CStr ChoiceText(const std::shared_ptr<CUnitSelection>& sel) { return sel ? sel->GetChoiceLabel() : CStr(); }

// "Diameter" or "Radius", as the particle size is shown.
CStr SizeWord() {
  auto sel = GetParticleCircleAreaUnitType();
  return CStr(static_cast<unsigned>(sel && sel->GetCurrent() == 3 ? IDS_RADIUS : IDS_DIAMETER));
}

}  // namespace

// ---------------------------------------------------------------- summary

CBaseSummaryDescEditor::CBaseSummaryDescEditor(CContainer* frame, CBaseSummaryDesc& summary, int templateId)
    : CParticleReportPage(templateId, frame, summary), summary_(summary) {
  std::array<uint16_t, 4>& basis = summary.BasisFlags();
  for (auto [id, b] : {std::pair{static_cast<int>(IDC_MASS), 3}, std::pair{static_cast<int>(IDC_AREA), 1},
                       std::pair{static_cast<int>(IDC_NUMBER), 2}})
    AddShortCheckField(SummaryFlag(basis[static_cast<size_t>(b)]), id);
  for (int k = 0; k < 3; ++k) AddShortCheckField(SummaryFlag(summary.NumberMeanFlags()[static_cast<size_t>(k)]), IDC_NUMBER_MEAN0 + k);
  CStatVariableTable& stats = summary.GetStatistics();
  static constexpr std::array<std::array<int, 3>, 11> kStatBoxes{{{6101, 6102, 1}, {6103, 6104, 3}, {6105, 6106, 2},
                                                                  {6107, 6108, 4}, {6109, 6110, 5}, {6111, 6112, 12},
                                                                  {6113, 6114, 6}, {6115, 6116, 7}, {6117, 6118, 8},
                                                                  {6119, 6122, 9}, {6123, 6124, 11}}};
  for (const auto& [value, spread, type] : kStatBoxes) {
    AddStatisticField(*this, stats, type, 0, value);
    AddStatisticField(*this, stats, type, 1, spread);
  }
  if (TemplateHas(templateId, IDC_FIRST_OPTION2)) {
    static constexpr std::array<std::pair<int, int>, 9> kIntervals{
        {{6151, 1}, {6152, 3}, {6153, 2}, {6154, 4}, {6155, 5}, {6157, 6}, {6158, 7}, {6159, 8}, {6160, 9}}};
    for (const auto& [id, type] : kIntervals) AddStatisticField(*this, stats, type, 2, id);
    if (TemplateHas(templateId, 6161)) AddStatisticField(*this, stats, 11, 2, 6161);
    if (TemplateHas(templateId, 6156)) AddStatisticField(*this, stats, 12, 2, 6156);
  }
  AddNumericEditField(IDC_NSIGMA1, stats.NSigma1Ref(), 0, 0);
  AddNumericEditField(IDC_NSIGMA2, stats.NSigma2Ref(), 0, 0);
  if (TemplateHas(templateId, IDC_CONFIDENCE)) AddNumericEditField(IDC_CONFIDENCE, stats.ConfidenceRef(), 0, 0);
  auto switchWithButton = [this](uint16_t& flag, int checkId, int buttonId, std::function<void()> open) {
    CQdCheckField* check = AddShortCheckField(SummaryFlag(flag), checkId);
    CQdButtonField* button = AddButtonField(buttonId);
    if (button) button->setNotifyClicked(std::move(open));
    if (check && button) check->EnableWhenChecked(button, true);
  };
  switchWithButton(summary.GetPercentiles().Enabled, IDC_PERCENTILES_ON, IDC_PERCENTILES,
                   [this] { CPartSumPercentileEditor::Open(summary_, *this); });
  switchWithButton(summary.GetSizes().Enabled, IDC_SIZES_ON, IDC_SIZES, [this] { CSumSizesEditor::Open(summary_, *this); });
  switchWithButton(summary.GetPeakColumns().ShownRef(), IDC_PEAKS_ON, IDC_PEAKS, [this] {
    CSumPeakColumnsEditor::Open(summary_, *this, summary_.GetReportOptions().GetPeakFinding());
  });
}

CVedezeSummaryEditor::CVedezeSummaryEditor(CContainer* frame, CVedezeSummaryDesc& summary)
    : CBaseSummaryDescEditor(frame, summary, IDD), summary_(summary) {
  scale_ = summary.IsStatType(0) ? 0 : summary.IsStatType(1) ? 1 : 2;
  if (CQdRadioField* scale = AddRadioField(scale_, IDC_SCALE_FIRST, IDC_SCALE_LAST))
    scale->setNotifyChanged([this] { summary_.SetStatType(scale_); });
  for (auto [id, flag] : {std::pair{6875, &summary.ShowConditions}, std::pair{6876, &summary.ShowFiles},
                          std::pair{6871, &summary.ShowSpecificArea}, std::pair{6872, &summary.ShowSpecificNumber},
                          std::pair{6873, &summary.ShowMaxDeviation}, std::pair{6874, &summary.ShowVerdict}})
    AddShortCheckField(SummaryFlag(*flag), id);
  InitFields();
  SetTitle(summary.GetDisplayName());
  RefreshSampleStatus(true);
}

bool OpenSummaryEditor(CVedezeSummaryDesc& summary, CContainer* container) {
  CQdEditor* owner = container ? container->GetActivePage() : nullptr;
  if (!owner && container && !container->GetPages().empty()) owner = container->GetPages().front();
  return OpenSummaryPage<CVedezeSummaryEditor>(dynamic_cast<CDocumentContainer*>(container), owner,
                                               CVedezeSummaryEditor::IDD, summary,
                                               [&summary](CContainer* child) { return new CVedezeSummaryEditor(child, summary); });
}

// ---------------------------------------------------------------- percentiles and sizes

CPartSumPercentileEditor::CPartSumPercentileEditor(CContainer* frame, CBaseSummaryDesc& summary)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), summary_(summary) {
  CSummaryPercentiles& p = summary.GetPercentiles();
  for (int i = 0; i < 10; ++i) {
    AddShortCheckField(SummaryFlag(p.Checked[static_cast<size_t>(i)]), IDC_CHECK0 + i);
    AddNumericEditField(IDC_VALUE0 + i, p.Values[static_cast<size_t>(i)], 0, 0);
  }
  InitFields();
  UpdateLabels();
  SetTitle(CStr(static_cast<unsigned>(IDS_PERCENTILES_TITLE)));
}

void CPartSumPercentileEditor::UpdateLabels() {
  const CStr relation = UT_RelationValue().GetLabel();
  for (int i = 0; i < 10; ++i)
    if (plat::Window* w = GetDlgItem(IDC_UNIT0 + i)) w->SetWindowText(relation.Std());
  if (plat::Window* w = GetDlgItem(IDC_CAPTION))
    w->SetWindowText(FormatTextWith(CStr(static_cast<unsigned>(IDS_SUMMARY_UNITS)), SizeWord().ToWide(),
                                    ChoiceText(UnitSelection_Relation()).ToWide(), UT_Cumulative().GetLabel().ToWide())
                         .Std());
  auto sel = UnitSelection_Relation();
  const CStr percent = sel && sel->GetCurrent() == 4 ? CStr(static_cast<unsigned>(IDS_PERCENT)) : CStr();
  for (int i = 0; i < 9; ++i)
    if (plat::Window* w = GetDlgItem(IDC_UNIT0 + i)) w->SetWindowText(percent.Std());
}

bool CPartSumPercentileEditor::Open(CBaseSummaryDesc& summary, CQdEditor& summaryEditor) {
  return OpenSummaryPage<CPartSumPercentileEditor>(DocumentOf(summaryEditor), &summaryEditor, IDD, summary,
                                                   [&summary](CContainer* child) {
                                                     return new CPartSumPercentileEditor(child, summary);
                                                   });
}

CSumSizesEditor::CSumSizesEditor(CContainer* frame, CBaseSummaryDesc& summary)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), summary_(summary) {
  CSummaryParticleSizes& s = summary.GetSizes();
  for (int i = 0; i < 10; ++i) {
    AddShortCheckField(SummaryFlag(s.Checked[static_cast<size_t>(i)]), IDC_CHECK0 + i);
    AddNumericEditField(IDC_VALUE0 + i, s.Values[static_cast<size_t>(i)], 0, 0);
  }
  InitFields();
  UpdateLabels();
  SetTitle(CStr(static_cast<unsigned>(IDS_SIZES_TITLE)));
}

void CSumSizesEditor::UpdateLabels() {
  if (plat::Window* w = GetDlgItem(IDC_CAPTION))
    w->SetWindowText(FormatTextWith(CStr(static_cast<unsigned>(IDS_SUMMARY_UNITS)), SizeWord().ToWide(),
                                    UT_RelationValue().GetLabel().ToWide(), UT_Cumulative().GetLabel().ToWide())
                         .Std());
}

bool CSumSizesEditor::Open(CBaseSummaryDesc& summary, CQdEditor& summaryEditor) {
  return OpenSummaryPage<CSumSizesEditor>(DocumentOf(summaryEditor), &summaryEditor, IDD, summary,
                                          [&summary](CContainer* child) { return new CSumSizesEditor(child, summary); });
}

// ---------------------------------------------------------------- peak columns

CStr PeakListName(const CPeakVariable& v, double nSigma1, double nSigma2, double level) {
  const int32_t type = v.GetType();
  if (type > CPeakVariable::kNone || type < 0) return CStr();
  if (type == CPeakVariable::kNone) return CStr(static_cast<unsigned>(IDS_PEAK_LIST_NONE));
  CStr base;
  if (type == 10) base = FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_LIST_PLUS)), DPartNSigma(nSigma1).Format().ToWide());
  else if (type == 11) base = FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_LIST_MINUS)), DPartNSigma(nSigma2).Format().ToWide());
  else if (type == 2)
    base = FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_LIST_AMOUNT)), ChoiceText(UnitSelection_Relation()).ToWide());
  else base = CStr(static_cast<unsigned>(IDS_PEAK_LIST0 + type));
  if (v.GetOption() == 1)
    return FormatTextWith(CStr(u"%s %s"), CStr(static_cast<unsigned>(IDS_PEAK_LIST_SPREAD)).ToWide(), base.ToWide());
  if (v.GetOption() == 2)
    return FormatTextWith(CStr(u"%s %s"),
                          FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_LIST_INTERVAL)), DConfidenceLevel(level).Format().ToWide())
                              .ToWide(),
                          base.ToWide());
  return base;
}

CSumPeakComboBox::CSumPeakComboBox(int controlId, CPeakVariable& column, CPeakColumnTable& columns)
    : CQdComboBoxField(controlId), column_(column), columns_(columns) {
  // A changed value lists the names again with the multipliers now.
  setNotifyChanged([this] { FillList(); });
}

void CSumPeakComboBox::FillList() {
  if (!GetWnd()) return;
  ResetContent();
  const double x1 = columns_.GetNSigma1(), x2 = columns_.GetNSigma2(), level = columns_.GetConfidenceLevel();
  const CStr current = PeakListName(column_, x1, x2, level);
  const std::vector<CPeakVariable>& catalogue = PeakVariableCatalogue();
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const CStr name = PeakListName(catalogue[i], x1, x2, level);
    AddItem(name, static_cast<int>(i), name == current);
  }
}

bool CSumPeakComboBox::OnSelectionChanged() {
  if (!GetWnd()) return false;
  const int at = GetCurSel();
  if (at < 0) return false;
  const CStr text = GetText(at);
  const double x1 = columns_.GetNSigma1(), x2 = columns_.GetNSigma2(), level = columns_.GetConfidenceLevel();
  for (const CPeakVariable& v : PeakVariableCatalogue()) {
    if (PeakListName(v, x1, x2, level) != text) continue;
    if (v.GetType() == column_.GetType() && v.GetOption() == column_.GetOption()) return true;
    column_.Assign(v);
    if (CQdEditorBase* c = GetContainer()) c->SetModified(true);
    return true;
  }
  return false;
}

CSumPeakColumnsEditor::CSumPeakColumnsEditor(CContainer* frame, CBaseSummaryDesc& summary, CPeakFindingOptions& finding)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), summary_(summary) {
  CPeakColumnTable& peaks = summary.GetPeakColumns();
  AddNumericEditField(IDC_MINIMUM, finding.MinimumPeakRef(), 0, 0);
  std::vector<CQdNumericEditField<double>*> multipliers{AddNumericEditField(IDC_NSIGMA1, peaks.NSigma1Ref(), 0, 0),
                                                        AddNumericEditField(IDC_NSIGMA2, peaks.NSigma2Ref(), 0, 0),
                                                        AddNumericEditField(IDC_CONFIDENCE, peaks.ConfidenceRef(), 0, 0)};
  // Column 0 keeps the peak number.
  std::vector<CSumPeakComboBox*> combos;
  for (unsigned c = 1; c < CPeakColumnTable::kColumns; ++c)
    if (auto* combo = static_cast<CSumPeakComboBox*>(
            AddField(new CSumPeakComboBox(IDC_COLUMN1 + static_cast<int>(c) - 1, peaks.Columns()[c], peaks))))
      combos.push_back(combo);
  // The names carry the multipliers and the level: they follow them.
  for (CQdNumericEditField<double>* f : multipliers)
    if (f)
      f->setNotifyChanged([combos] {
        for (CSumPeakComboBox* combo : combos) combo->FillList();
      });
  InitFields();
  SetTitle(CStr(static_cast<unsigned>(IDS_PEAKS_TITLE)));
}

bool CSumPeakColumnsEditor::Open(CBaseSummaryDesc& summary, CQdEditor& summaryEditor, CPeakFindingOptions& finding) {
  return OpenSummaryPage<CSumPeakColumnsEditor>(DocumentOf(summaryEditor), &summaryEditor, IDD, summary,
                                                [&summary, &finding](CContainer* child) {
                                                  return new CSumPeakColumnsEditor(child, summary, finding);
                                                });
}

}  // namespace NPartlib

#include "porosimetry/reports/ui/HgCycleReportEditors.h"

#include <functional>
#include <memory>

#include "documents/ui/DocumentContainer.h"
#include "forms/StaticField.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdNumericEditField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "porosimetry/ui/ReverberiEditor.h"
#include "reports/python/UDREditor.h"

namespace {

constexpr int kHgUDRPage = 19093;
// The one-slot dialog the user-defined reports share.
constexpr int kHgUDRSlotDialog = 1352;
constexpr int kReportPressures = 3160;

// The container's page that is, shown; or a new child page made by make.
bool ShowOrOpenCyclePage(CQdEditor& opener, int templateId, const std::function<bool(CQdEditor* page)>& is,
                         const std::function<CQdEditor*(CContainer* child)>& make) {
  auto* container = dynamic_cast<CDocumentContainer*>(opener.GetDocumentFrame());
  if (!container) return false;
  for (int i = 0; i < container->GetChildCount(); ++i) {
    CContainer* child = container->GetChild(i);
    auto* page = child ? dynamic_cast<CQdEditor*>(child->GetActivePage()) : nullptr;
    if (!page || !is(page)) continue;
    container->ShowChild(i, true);
    container->ActivateChild(i);
    return true;
  }
  if (!GetDialogTemplateSize(templateId).created) return false;
  const int index = container->AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return false;
  CQdEditor* page = make(child);
  if (!page) return false;
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
  return true;
}

void AddReportPressuresButton(CQdEditorBase& host, CJaxtilReport& report) {
  plat::Window* w = host.GetWnd();
  if (!w || !w->GetDlgItem(kReportPressures)) return;
  host.AddField(new CQdButtonField(kReportPressures, [&host, &report] { report.EditPressureRange(&host); }));
}

void BindPoreThroatFields(CQdEditorBase& host, CPoreThroatRatio& r) {
  host.AddBoolCheckField(r.m_showGraph, CPoreThroatRatioEditor::IDC_GRAPH);
  host.AddBoolCheckField(r.m_showTable, CPoreThroatRatioEditor::IDC_TABLE);
  AddReportPressuresButton(host, r);
}

short& AsShort(uint16_t& w) { return reinterpret_cast<short&>(w); }

void BindReverberiFields(CQdEditorBase& host, CReverberiReport& r) {
  using E = CReverberiReportEditor;
  host.AddBoolCheckField(r.m_ShowTables, E::IDC_TABLES);
  for (int i = 0; i < 3; ++i) {
    CQdCheckField* kind = host.AddShortCheckField(AsShort(r.m_ShowKind[i]), E::IDC_KIND + i);
    CQdCheckField* all = host.AddShortCheckField(AsShort(r.m_AllSegments[i]), E::IDC_ALL + i);
    CQdCheckField* autoAxis = host.AddShortCheckField(AsShort(r.m_AutoAxis[i]), E::IDC_AUTO + i);
    CQdNumericEditField<double>* segFrom = host.AddNumericEditField(E::IDC_SEGMENT_FROM + i, r.m_SegmentFrom[i], 0, 0);
    CQdNumericEditField<double>* segTo =
        host.AddNumericEditField(E::IDC_SEGMENT_TO + i, r.m_SegmentTo[i], 2442 + i, 2454 + i);
    CQdNumericEditField<double>* axisFrom = host.AddNumericEditField(E::IDC_AXIS_FROM + i, r.m_AxisFrom[i], 0, 0);
    CQdNumericEditField<double>* axisTo = host.AddNumericEditField(E::IDC_AXIS_TO + i, r.m_AxisTo[i], 2445 + i, 2457 + i);
    if (segFrom && segTo) host.AddMinMaxSubEditor(&host, segFrom, segTo, 0.0);
    if (axisFrom && axisTo) host.AddMinMaxSubEditor(&host, axisFrom, axisTo, 0.0);
    // A kind that is off has nothing to set; ranges apply while their
    // all-pairs or automatic box is clear.
    if (kind && all) kind->EnableWhenChecked(all, true);
    if (kind && autoAxis) kind->EnableWhenChecked(autoAxis, true);
    // The captions of the kind's two ranges are greyed with it.
    for (int caption : {2448 + i, 2451 + i}) {
      plat::Window* w = host.GetWnd() ? host.GetWnd()->GetDlgItem(caption) : nullptr;
      if (!w || !kind) continue;
      if (CQdStaticField* st = host.AddStaticField(caption, CStr(w->GetWindowText()))) kind->EnableWhenChecked(st, false);
    }
    if (all && segFrom) all->DisableWhenChecked(segFrom, true);
    if (all && segTo) all->DisableWhenChecked(segTo, true);
    if (autoAxis && axisFrom) autoAxis->DisableWhenChecked(axisFrom, true);
    if (autoAxis && axisTo) autoAxis->DisableWhenChecked(axisTo, true);
  }
  AddReportPressuresButton(host, r);
}

// A slot's pressure range, edited in the report types' pressure dialog.
class CHgUDRPressures : public NUserDefReport::CEditPressures {
 public:
  explicit CHgUDRPressures(NHgPoro::CUDRType& type) : type_(type) {}
  void Edit(int slot) override {
    auto state = type_.GetHgState();
    if (!state || slot < 0 || slot > 4) return;
    NHgPoro::SUDRConfig& c = *state->configs[static_cast<size_t>(slot)];
    CJaxtilReport range;
    range.SetName(type_.RunTitle(slot));
    range.SetPressureRange(c.low, c.high);
    if (!NHgPoro::RunPressureRangeDialog(range, editor)) return;
    const auto r = range.GetPressureRange();
    c.low = r.first;
    c.high = r.second;
  }

 private:
  NHgPoro::CUDRType& type_;
};

}  // namespace

CPoreThroatRatioEditor::CPoreThroatRatioEditor(CContainer* parent, CPoreThroatRatio* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  BindPoreThroatFields(*this, *report_);
  InitFields();
  SetTitle(report_->GetName());
}

CReverberiReportEditor::CReverberiReportEditor(CContainer* parent, CReverberiReport* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  BindReverberiFields(*this, *report_);
  InitFields();
  SetTitle(report_->GetName());
  OnUnitSelectionChange();
}

void CReverberiReportEditor::OnUnitSelectionChange() {
  if (GetWnd()) ShowPoreSizeWordIn(*GetWnd());
}

CPoreThroatRatioDlg::CPoreThroatRatioDlg(CQdEditor* view, CPoreThroatRatio& report)
    : CInteractiveModalDialog(view, CPoreThroatRatioEditor::IDD, &report), report_(report) {
  SetOpenCallback([this] { SetTitle(report_.GetName()); });
}

bool CPoreThroatRatioDlg::InitFields() {
  BindPoreThroatFields(*this, report_);
  return CInteractiveModalDialog::InitFields();
}

CReverberiReportDlg::CReverberiReportDlg(CQdEditor* view, CReverberiReport& report)
    : CInteractiveModalDialog(view, CReverberiReportEditor::IDD, &report), report_(report) {
  SetOpenCallback([this] { SetTitle(report_.GetName()); });
}

bool CReverberiReportDlg::InitFields() {
  BindReverberiFields(*this, report_);
  return CInteractiveModalDialog::InitFields();
}

void InstallHgCycleReportEditors() {
  NHgPoro::ReportEditorOpener others = NHgPoro::GetReportEditorOpener();
  NHgPoro::SetReportEditorOpener([others](CJaxtilReport& report, CQdEditor& opener) {
    const CFileSpec file = opener.GetKey().GetFile();
    if (auto* p = dynamic_cast<CPoreThroatRatio*>(&report))
      return ShowOrOpenCyclePage(
          opener, CPoreThroatRatioEditor::IDD,
          [p](CQdEditor* page) {
            auto* e = dynamic_cast<CPoreThroatRatioEditor*>(page);
            return e && e->Edited() == p;
          },
          [p, &file](CContainer* child) { return new CPoreThroatRatioEditor(child, p, file); });
    if (auto* r = dynamic_cast<CReverberiReport*>(&report))
      return ShowOrOpenCyclePage(
          opener, CReverberiReportEditor::IDD,
          [r](CQdEditor* page) {
            auto* e = dynamic_cast<CReverberiReportEditor*>(page);
            return e && e->Edited() == r;
          },
          [r, &file](CContainer* child) { return new CReverberiReportEditor(child, r, file); });
    if (auto* u = dynamic_cast<NHgPoro::CUDRType*>(&report))
      return ShowOrOpenCyclePage(
          opener, kHgUDRPage,
          [u](CQdEditor* page) {
            return dynamic_cast<CUDREditor*>(page) && page->GetEditedObject() == static_cast<CDataContainer*>(u);
          },
          [u, &file](CContainer* child) {
        // Scripts put in here are approved for the file whose options hold them.
        const CFileSpec source = u->GetScriptSource().IsEmpty() ? file : u->GetScriptSource();
        auto* page = new CUDREditor(kHgUDRPage, u->GetState(), new CHgUDRPressures(*u),
                                    static_cast<CDataContainer*>(u), source, child);
        page->SetTitle(u->GetName());
        return page;
      });
    return others && others(report, opener);
  });
  NHgPoro::OptionsDialog otherDialogs = NHgPoro::GetOptionsDialog();
  NHgPoro::SetOptionsDialog([otherDialogs](CJaxtilReport& report, CQdEditor* view, int context) {
    if (auto* u = dynamic_cast<NHgPoro::CUDRType*>(&report)) {
      // The slot of the view that asks (each slot's view passes its own,
      // and several may be open): its script, title, pressure range and
      // the script list.
      const int slot = context;
      if (slot < 0 || slot > 4 || !u->GetHgState() || !GetDialogTemplateSize(kHgUDRSlotDialog).created) return false;
      const CFileSpec file = view ? view->GetKey().GetFile() : CFileSpec();
      CUDRDlg dlg(view, kHgUDRSlotDialog, slot, u->GetState(), static_cast<CDataContainer*>(u),
                  u->GetScriptSource().IsEmpty() ? file : u->GetScriptSource(), new CHgUDRPressures(*u));
      return dlg.RunModal();
    }
    if (auto* p = dynamic_cast<CPoreThroatRatio*>(&report)) {
      if (!GetDialogTemplateSize(CPoreThroatRatioEditor::IDD).created) return false;
      CPoreThroatRatioDlg dlg(view, *p);
      return dlg.RunModal();
    }
    if (auto* r = dynamic_cast<CReverberiReport*>(&report)) {
      if (!GetDialogTemplateSize(CReverberiReportEditor::IDD).created) return false;
      CReverberiReportDlg dlg(view, *r);
      return dlg.RunModal();
    }
    return otherDialogs && otherDialogs(report, view, context);
  });
}

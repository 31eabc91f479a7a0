#include "gasads/ui/MPEditor.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "gasads/reports/ColumnArray.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/ui/ColumnDialog.h"
#include "gasads/ui/HKPlotEditor.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"

using TF = CThicknessFunction;

const SMicroPlotKinds& MPPlotKinds() {
  static const SMicroPlotKinds kinds = [] {
    SMicroPlotKinds k;
    k.nameBase = 5980;
    k.plotKinds = {2, 3, 4, 5};
    k.overlayOrder = {0, 1, 6, 2, 3, 4, 5};
    k.importedKind = 6;
    k.yWidth = 10;
    k.xMaxWidth = 7;
    k.yUnits = [](int kind) -> const CUnits* {
      switch (kind) {
        case 2: return &UT_Volume();
        case 3: return &UT_DifferentialVolume();
        case 4: return &UT_SurfaceArea();
        case 5: return &UT_DifferentialArea();
        default: return nullptr;
      }
    };
    k.titleId = [](int kind) -> unsigned { return kind >= 2 && kind <= 5 ? 5990u + static_cast<unsigned>(kind - 2) : 0u; };
    return k;
  }();
  return kinds;
}

namespace {

// The column dialog over the MP columns: the first two positions always
// hold the radius interval and the mean radius, each its one text.
class CMPColumnChoice : public CColumnArrayBase {
 public:
  explicit CMPColumnChoice(const MPColumnArray& columns) {
    for (size_t i = 0; i < kPositions; ++i) kinds[i] = columns.kinds[i];
  }
  void GetColumnChoices(unsigned index, std::vector<CStr>& out) const override {
    out = MPColumnArray::GetColumnChoices(static_cast<int>(index));
  }
  uint16_t GetColumn(int index) const override { return index < 2 ? 0 : CColumnArrayBase::GetColumn(index); }
  void SetColumn(int index, int value) override {
    if (index >= 2) CColumnArrayBase::SetColumn(index, value);
  }
  void StoreInto(MPColumnArray& columns) const {
    for (int i = 0; i < MPColumnArray::kColumns; ++i) columns.SetColumn(i, kinds[static_cast<size_t>(i)]);
  }
};

unsigned OutputText(int kind) {
  switch (kind) {
    case 2: return 5961;
    case 3: return 5962;
    case 4: return 5963;
    case 5: return 5964;
    default: return 0;
  }
}

}  // namespace

CMPEditor::CMPEditor(CMPMethodReportType& report, CContainer* frame)
    : CQdEditor(IDD_MP_OPTIONS, frame, &report, report.GetFileSpec()), mp_(report) {
  AddField(new CQdRadioField(IDC_MP_HALSEY, IDC_MP_HARKINS, MakeFieldData(&mp_.thicknessEquation)));
  if (CQdButtonField* b = AddButtonField(IDC_MP_EDIT_EQUATION)) b->setNotifyClicked([this] { EditThicknessEquation(); });
  if (CQdButtonField* b = AddButtonField(IDC_MP_PRESSURES))
    b->setNotifyClicked([this] {
      mp_.EditReportPressures(GetWnd(), mp_.GetPressureRange(), nullptr, nullptr, [this] { SetModified(true); });
    });
  if (CQdButtonField* b = AddButtonField(IDC_MP_EDIT_OUTPUT)) b->setNotifyClicked([this] { EditSelectedOutput(); });
  outputs_ = static_cast<CQdCheckListBoxField*>(AddField(new CQdCheckListBoxField(IDC_MP_OUTPUTS)));
  if (outputs_) {
    outputs_->setNotifyChecked([this] { OnOutputChecked(); });
    outputs_->setNotifyDoubleClick([this] { EditSelectedOutput(); });
  }
  InitFields();
  FillOutputList();
  RefreshSampleStatus(false);
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

CMPEditor::~CMPEditor() { *alive_ = false; }

void CMPEditor::FillOutputList() {
  if (!outputs_) return;
  const bool was = outputs_->EnableNotify(false);
  const int position = std::max(outputs_->GetCurSel(), 0);
  outputs_->ResetContent();
  outputs_->AddItem(CStr(static_cast<unsigned>(IDS_MP_TABULAR_ROW)), 0, mp_.outputs[0] != 0);
  const std::wstring dim = UT_BJHPoreDim().GetLabel().ToWide();
  for (int i = 0; i < MPPlotCount; ++i) {
    const int kind = mp_.plots[static_cast<size_t>(i)].quantity;
    const unsigned id = OutputText(kind);
    if (!id) continue;
    CStr text(id);
    // The derivative rows name the pore dimension they are taken over.
    if (kind == 3 || kind == 5)
      text = text.Find(CStr(u"%")) != -1 ? FormatTextWith(text, dim) : FormatTextWith(CStr(u"%s (%s)"), text.ToWide(), dim);
    outputs_->AddItem(text, i + 1, mp_.outputs[static_cast<size_t>(i + 1)] != 0);
  }
  outputs_->SetCurSel(std::min(position, outputs_->GetCount() - 1), true);
  outputs_->EnableNotify(was);
  outputs_->Load();
}

void CMPEditor::OnOutputChecked() {
  if (!outputs_) return;
  const int p = outputs_->GetCurSel();
  if (p < 0 || p >= outputs_->GetCount()) return;
  const int flag = outputs_->GetItemData(p);
  if (flag < 0 || flag > MPPlotCount) return;
  mp_.outputs[static_cast<size_t>(flag)] = outputs_->IsItemChecked(p) ? 1 : 0;
  SetModified(true);
}

void CMPEditor::EditSelectedOutput() {
  if (!outputs_) return;
  const int p = outputs_->GetCurSel();
  if (p < 0 || p >= outputs_->GetCount()) return;
  const int row = outputs_->GetItemData(p);
  if (row == 0) {
    CMPColumnChoice choice(mp_.columns);
    plat::Window* parent = plat::GetMainWindow();
    if (!EditColumns(choice, parent ? parent : GetWnd(), mp_.GetDisplayName())) return;
    choice.StoreInto(mp_.columns);
    SetModified(true);
    return;
  }
  if (row < 1 || row > MPPlotCount) return;
  MPPlotData& plot = mp_.plots[static_cast<size_t>(row - 1)];
  std::weak_ptr<bool> alive = alive_;
  lastChild_ = OpenMicroPlotPage(*this, MPPlotKinds(), plot, plot.overlay, plot.quantity, IDD_MP_PLOT_PAGE_BASE + row,
                                 mp_.GetFileSpec(), [this, alive] {
                                   if (auto a = alive.lock(); a && *a) FillOutputList();
                                 });
}

void CMPEditor::EditThicknessEquation() {
  // Each equation has its own page; the other one, open already, stays.
  Equation& eq = mp_.GetThicknessEquation();
  const int templateId = NThicknessEq::TemplateId(mp_.thicknessEquation ? TF::Harkins : TF::Halsey);
  auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!doc) return;
  if (const int open = doc->FindChildWithPage(templateId); open >= 0) {
    doc->ShowChild(open, true);
    doc->ActivateChild(open);
    lastChild_ = open;
    return;
  }
  if (!GetDialogTemplateSize(templateId).created) return;
  const int index = doc->AddChild(this, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return;
  new EquationEditor(eq, child, mp_.GetFileSpec(), [this] { SetModified(true); });
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  lastChild_ = index;
}

void InstallMPEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* mp = dynamic_cast<CMPMethodReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!mp || !container || !GetDialogTemplateSize(IDD_MP_OPTIONS).created) return false;
    new CMPEditor(*mp, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  CReportType::SetEditors(CMPMethodReportType::kListId, std::move(editors));
}

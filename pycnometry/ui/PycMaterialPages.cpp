#include "pycnometry/ui/PycMaterialPages.h"

#include "core/FmtNum.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/DialogTemplate.h"
#include "pycnometry/PycSampleGeometry.h"

namespace NPyc {

CDeclaredStructEditor::CDeclaredStructEditor(int templateId, CContainer* frame, std::type_index type, void* structure)
    : CQdEditor(templateId, frame, nullptr, CFileSpec()), type_(type), structure_(structure) {}

CQdField* CDeclaredStructEditor::AddChoiceField(std::shared_ptr<CQdFieldData> data, int firstId, int lastId) {
  auto* group = static_cast<CQdRadioField*>(AddField(new CQdRadioField(firstId, lastId, std::move(data))));
  if (group) group->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CDeclaredStructEditor::OnChoice);
  return group;
}

CQdField* CDeclaredStructEditor::AddNumberField(void* member, bool isDouble, int controlId, int labelId, int unitId,
                                                const void* format) {
  const auto* fmt = static_cast<const CFmtNum*>(format);
  if (!fmt) return nullptr;  // every member shown here is declared with one
  const SNumFormatSpec& spec = fmt->editSpec;
  if (isDouble) {
    auto* f = new CQdNumericEditField<double>(controlId, *static_cast<double*>(member), spec.width, spec.decimals,
                                              spec.notation, labelId, unitId, fmt->units);
    f->SetRange(fmt->minimum, fmt->maximum);
    return AddField(f);
  }
  auto* f = new CQdNumericEditField<unsigned short>(controlId, *static_cast<unsigned short*>(member), spec.width,
                                                    spec.decimals, labelId, unitId, fmt->units);
  f->SetRange(static_cast<unsigned short>(fmt->minimum), static_cast<unsigned short>(fmt->maximum));
  return AddField(f);
}

bool CDeclaredStructEditor::FinishFields() {
  map_.clear();
  for (const NDataContext::SMemberEntry& member : NDataContext::GetMembers(type_)) {
    if (!member.address) continue;
    const void* address = member.address(structure_);
    for (CQdField* field : GetFields())
      if (field->GetDataAddress() == address) map_.push_back({field, member.key});
  }
  const bool ok = InitFields();
  UpdateFields();
  ApplyRelevance();
  return ok;
}

void CDeclaredStructEditor::ApplyRelevance() {
  for (const SMapped& m : map_) m.field->Enable(NDataContext::IsRelevant(m.key, structure_));
}

bool CDeclaredStructEditor::IsMapped(const CQdField* field) const {
  for (const SMapped& m : map_)
    if (m.field == field) return true;
  return false;
}

int CDeclaredStructEditor::OnChoice(zEvent*) {
  // The group has stored the choice; the rules read the structure.
  ApplyRelevance();
  SetModified(true);
  return 1;
}

namespace {

// The page and its window are titled with the template's caption.
void TitleFromTemplate(CQdEditor& editor, int templateId) {
  if (auto t = plat::FindDialogTemplate(templateId); t && !t->caption.empty()) editor.SetTitle(CStr(t->caption));
}

}  // namespace

CDeclaredStructEditor* CreateMaterialPropertiesEditor(int templateId, CContainer* parent, SMaterialProperties& data) {
  RegisterPycSampleDataContexts();
  auto* editor = new CDeclaredStructEditor(templateId, parent, typeid(SMaterialProperties), &data);
  TitleFromTemplate(*editor, templateId);
  return editor;
}

CDeclaredStructEditor* CreateSampleGeometryEditor(int templateId, CContainer* parent, SSampleGeometry& data) {
  RegisterPycSampleDataContexts();
  auto* editor = new CDeclaredStructEditor(templateId, parent, typeid(SSampleGeometry), &data);
  TitleFromTemplate(*editor, templateId);
  return editor;
}

void BuildMaterialPropertiesFields(CDeclaredStructEditor& e, SMaterialProperties&) {
  using M = SMaterialProperties;
  e.AddChoice(&M::densityType, 228, 229);
  // Each density beside its unit, so that what is typed is read as meant.
  e.AddNumber(&M::envelopeDensity, 230, 231, 240);
  e.AddNumber(&M::bulkDensity, 232, 233, 241);
  e.AddNumber(&M::liquidDensity, 234, 0, 242);
  e.AddNumber(&M::solidsDensity, 235, 0, 243);
  e.FinishFields();
}

void BuildSampleGeometryFields(CDeclaredStructEditor& e, SSampleGeometry&) {
  using G = SSampleGeometry;
  e.AddChoice(&G::computeVolume, 235, 236);
  e.AddNumber(&G::volume, 243, 242, 244);
  e.AddNumber(&G::surfaceArea, 246, 245, 247);
  e.AddChoice(&G::shape, 237, 239);
  e.AddNumber(&G::cubeSide, 249, 248, 250);
  e.AddNumber(&G::cubeFacesExcluded, 252, 251, 0);
  e.AddNumber(&G::cylinderDiameter, 254, 253, 255);
  e.AddNumber(&G::cylinderLength, 257, 256, 258);
  e.AddNumber(&G::cylinderEndsExcluded, 260, 259, 0);
  e.AddNumber(&G::blockSide1, 262, 261, 263);
  e.AddNumber(&G::blockSide2, 265, 264, 266);
  e.AddNumber(&G::blockSide3, 268, 267, 269);
  e.AddNumber(&G::blockFacesExcluded1, 271, 270, 0);
  e.AddNumber(&G::blockFacesExcluded2, 273, 272, 0);
  e.AddNumber(&G::blockFacesExcluded3, 275, 274, 0);
  e.AddNumber(&G::pieceCount, 277, 276, 0);
  e.AddChoice(&G::measureBy, 240, 241);
  e.AddNumber(&G::cellSize, 279, 0, 280);
  e.AddNumber(&G::cellSizeAlt, 282, 0, 283);
  e.FinishFields();
}

namespace {

template <class S>
CDeclaredStructEditor* OpenDeclaredPage(CQdEditor& opener, int templateId, S& data,
                                        CDeclaredStructEditor* (*create)(int, CContainer*, S&),
                                        void (*build)(CDeclaredStructEditor&, S&)) {
  auto* container = dynamic_cast<CDocumentContainer*>(opener.GetDocumentFrame());
  if (!container) return nullptr;
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    container->ActivateChild(open);
    CContainer* child = container->GetChild(open);
    return child && !child->GetPages().empty() ? dynamic_cast<CDeclaredStructEditor*>(child->GetPages().back())
                                               : nullptr;
  }
  if (!GetDialogTemplateSize(templateId).created) return nullptr;
  const int index = container->AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return nullptr;
  CDeclaredStructEditor* page = create(templateId, child, data);
  build(*page, data);
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
  return page;
}

}  // namespace

CDeclaredStructEditor* OpenMaterialPropertiesPage(CQdEditor& opener, SMaterialProperties& data) {
  return OpenDeclaredPage(opener, CDeclaredStructEditor::kMaterialTemplate, data, &CreateMaterialPropertiesEditor,
                          &BuildMaterialPropertiesFields);
}

CDeclaredStructEditor* OpenSampleGeometryPage(CQdEditor& opener, SSampleGeometry& data) {
  return OpenDeclaredPage(opener, CDeclaredStructEditor::kGeometryTemplate, data, &CreateSampleGeometryEditor,
                          &BuildSampleGeometryFields);
}

}  // namespace NPyc

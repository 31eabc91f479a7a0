// The two pages a pycnometer sample's information opens beside itself: the
// material properties (which density the results refer to, and the four
// densities) and the foam specimen's geometry (entered volume and area, or
// a shape with its dimensions, faces left out, pieces and cell size). Each
// page edits the live structure inside the sample information; every field
// takes its format from the member's declaration and is enabled exactly
// while the member's relevance rules hold, re-checked whenever a choice
// changes.
#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/DataContext.h"
#include "forms/FieldData.h"
#include "forms/QdEditor.h"
#include "pycnometry/PycDataContext.h"

class CContainer;
class CQdField;
struct zEvent;

namespace NPyc {

struct SMaterialProperties;
struct SSampleGeometry;

// A form over one declared structure that it does not own.
class CDeclaredStructEditor : public CQdEditor {
 public:
  CDeclaredStructEditor(int templateId, CContainer* frame, std::type_index type, void* structure);

  // Fields over declared members: a choice group (first..last button stand
  // for 0, 1, ...; a stored value past the last button becomes 0) and a
  // number with its label and unit statics (0: none) and the member's
  // registered format.
  template <class O, class E>
  CQdField* AddChoice(E O::*member, int firstId, int lastId);
  template <class O, class T>
  CQdField* AddNumber(T O::*member, int controlId, int labelId, int unitId);

  // Maps every field bound to a declared member, then binds, loads and
  // applies relevance.
  bool FinishFields();
  // Enables each mapped field while its member is relevant.
  void ApplyRelevance();
  bool IsMapped(const CQdField* field) const;

  static constexpr int kMaterialTemplate = 23020;
  static constexpr int kGeometryTemplate = 23022;

 private:
  int OnChoice(zEvent*);
  CQdField* AddNumberField(void* member, bool isDouble, int controlId, int labelId, int unitId, const void* fmt);
  CQdField* AddChoiceField(std::shared_ptr<CQdFieldData> data, int firstId, int lastId);

  struct SMapped {
    CQdField* field;
    NDataContext::SMemberKey key;
  };
  std::type_index type_;
  void* structure_;
  std::vector<SMapped> map_;
};

template <class O, class E>
CQdField* CDeclaredStructEditor::AddChoice(E O::*member, int firstId, int lastId) {
  return AddChoiceField(MakeFieldData(&(static_cast<O*>(structure_)->*member)), firstId, lastId);
}

template <class O, class T>
CQdField* CDeclaredStructEditor::AddNumber(T O::*member, int controlId, int labelId, int unitId) {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, uint16_t>);
  return AddNumberField(&(static_cast<O*>(structure_)->*member), std::is_same_v<T, double>, controlId, labelId, unitId,
                        GetTypePairFormat(member));
}

CDeclaredStructEditor* CreateMaterialPropertiesEditor(int templateId, CContainer* parent, SMaterialProperties& data);
CDeclaredStructEditor* CreateSampleGeometryEditor(int templateId, CContainer* parent, SSampleGeometry& data);
void BuildMaterialPropertiesFields(CDeclaredStructEditor& editor, SMaterialProperties& data);
void BuildSampleGeometryFields(CDeclaredStructEditor& editor, SSampleGeometry& data);

// The opening of either page from an editor of the document: an open page of
// the template is shown again; otherwise a child container gets a new one.
// Null when the host cannot add a child.
CDeclaredStructEditor* OpenMaterialPropertiesPage(CQdEditor& opener, SMaterialProperties& data);
CDeclaredStructEditor* OpenSampleGeometryPage(CQdEditor& opener, SSampleGeometry& data);

}  // namespace NPyc

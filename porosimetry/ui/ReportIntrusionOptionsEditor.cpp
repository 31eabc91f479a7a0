#include "porosimetry/ui/ReportIntrusionOptionsEditor.h"

#include "forms/CheckField.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "porosimetry/JaxtilReportParams.h"
#include "porosimetry/reports/JaxtilReport.h"

namespace NHgPoroUi {

CReportIntrusionOptionsEditor::CReportIntrusionOptionsEditor(CContainer* parent, CJaxtilReportParams& params,
                                                             CJaxtilReport& primaryGraph, const CFileSpec& file,
                                                             int formId, SIntrusionOptionsOwner owner)
    : CQdEditor(formId, parent, &params, file), graph_(primaryGraph), owner_(std::move(owner)) {
  // Choices the buttons do not offer start at the first.
  if (params.CompressibilitySource > 2) params.CompressibilitySource = 0;
  if (graph_.GetRangeKindField() > 2) graph_.SetRangeKind(0);
  const auto pressure = graph_.GetPressureRange();
  const auto pore = graph_.GetPoreSizeRange();
  const auto particle = graph_.GetParticleSizeRange();
  pressure_[0] = pressure.first, pressure_[1] = pressure.second;
  pore_[0] = pore.first, pore_[1] = pore.second;
  particle_[0] = particle.first, particle_[1] = particle.second;
  kind_ = graph_.GetRangeKindField();
  if (!Exists()) return;
  auto check = [this](bool& member, int id) {
    if (CQdCheckField* f = AddBoolCheckField(member, id))
      f->setNotifyClicked([this] { Tell(owner_.onDataChanged); });
  };
  check(params.KeepNonMonotonicVolumes, IDC_KEEP);
  check(params.SmoothDistributions, IDC_SMOOTH);
  check(params.CorrectCompressibility, IDC_CORRECT);
  if (auto* source = static_cast<CQdRadioField*>(
          AddField(new CQdRadioField(IDC_SOURCE_FIRST, IDC_SOURCE_LAST, MakeFieldData(&params.CompressibilitySource))))) {
    source->setNotifyClicked([this] { Tell(owner_.onDataChanged); });
    EnableWhenChecked(&params.CorrectCompressibility, false, reinterpret_cast<uintptr_t>(&params.CompressibilitySource));
  }
  if (auto* kind = static_cast<CQdRadioField*>(
          AddField(new CQdRadioField(IDC_KIND_FIRST, IDC_KIND_LAST, MakeFieldData(&graph_.GetRangeKindField())))))
    kind->setNotifyClicked([this] { Tell(owner_.onRangeKindChanged); });
  // The interactive editor drags the ranges on its graph.
  if (owner_) {
    InitFields();
    CStr title(static_cast<unsigned>(IDS_PAGE_TITLE));
    title.RemoveAll(CStr(u"&"));
    SetTitle(title);
    return;
  }
  auto pair = [this](int low, int high, int unit, TFormattedNumeric<double>& a, TFormattedNumeric<double>& b) {
    CQdNumericEditField<double>* l = AddNumericEditField(low, a, 0, 0);
    CQdNumericEditField<double>* h = AddNumericEditField(high, b, 0, unit);
    if (l && h) AddMinMaxSubEditor(this, l, h);
  };
  const auto p = graph_.GetPressureRangeFields();
  const auto d = graph_.GetPoreSizeRangeFields();
  const auto q = graph_.GetParticleSizeRangeFields();
  pair(IDC_PRESSURE_LOW, IDC_PRESSURE_HIGH, IDC_PRESSURE_UNIT, *p.first, *p.second);
  pair(IDC_PORE_LOW, IDC_PORE_HIGH, IDC_PORE_UNIT, *d.first, *d.second);
  pair(IDC_PARTICLE_LOW, IDC_PARTICLE_HIGH, IDC_PARTICLE_UNIT, *q.first, *q.second);
  InitFields();
  CStr title(static_cast<unsigned>(IDS_PAGE_TITLE));
  title.RemoveAll(CStr(u"&"));
  SetTitle(title);
}

void CReportIntrusionOptionsEditor::RevertData() {
  CQdEditor::RevertData();
  if (!owner_) {
    graph_.SetPressureRange(pressure_[0], pressure_[1]);
    graph_.SetPoreSizeRange(pore_[0], pore_[1]);
    graph_.SetSecondPoreSizeRange(particle_[0], particle_[1]);
  }
  graph_.SetRangeKind(kind_);
  UpdateFields();
  Tell(owner_.onRangeKindChanged);
}

}  // namespace NHgPoroUi

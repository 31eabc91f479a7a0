#include "particle/ui/PartUDREditor.h"

#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/PartUserReport.h"
#include "particle/ui/CombinedDescEditor.h"
#include "particle/ui/ReportOptionEditors.h"
#include "particle/ui/SummaryEditors.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/python/UDREditor.h"

namespace NPartlib {

bool OpenParticleUDREditor(CUDRType& report, CContainer* container) {
  auto* frame = dynamic_cast<CDocumentContainer*>(container);
  if (!frame) return false;
  const int templateId = report.GetEditorTemplateId();
  if (const int open = frame->FindChildWithPage(templateId); open >= 0) {
    frame->ShowChild(open, true);
    frame->ActivateChild(open);
    return true;
  }
  if (!GetDialogTemplateSize(templateId).created) return false;
  CQdEditor* owner = frame->GetActivePage();
  if (!owner && !frame->GetPages().empty()) owner = frame->GetPages().front();
  const int index = frame->AddChild(owner, nullptr);
  CContainer* child = index >= 0 ? frame->GetChild(index) : nullptr;
  if (!child) return false;
  // Scripts put in here are approved for the document whose options hold them.
  const CFileSpec file = frame->GetRecord() ? frame->GetRecord()->GetFileSpec() : CFileSpec();
  auto* page = new CUDREditor(templateId, report.GetState(), nullptr, static_cast<CParticleReport*>(&report), file, child);
  if (!page->Exists()) return false;
  page->SetTitle(report.GetDisplayName());
  child->SetTitle(page->GetStoredTitle());
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  FitChildToPage(*child);
  frame->ActivateChild(index);
  return true;
}

void InstallParticleUDREditor() {
  CParticleReport::SetEditorOpener([](CParticleReport& report, CContainer* container) {
    if (auto* udr = dynamic_cast<CUDRType*>(&report)) return OpenParticleUDREditor(*udr, container);
    if (auto* combined = dynamic_cast<CVedezeCombinedDesc*>(&report)) return OpenCombinedDescEditor(*combined, container);
    if (auto* summary = dynamic_cast<CVedezeSummaryDesc*>(&report)) return OpenSummaryEditor(*summary, container);
    return OpenParticleReportEditor(report, container);
  });
}

}  // namespace NPartlib

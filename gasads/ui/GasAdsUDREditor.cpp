#include "gasads/ui/GasAdsUDREditor.h"

#include "core/Log.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/ui/GasAdsUDREditorInteractive.h"
#include "reports/python/UDREditor.h"

namespace {
// The report type's own options template, the one the options button measures.
constexpr int kOptionsPage = static_cast<int>(NGasAds::CUDRType::kOptionsDialog);
}

void InstallGasAdsUDREditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* udr = dynamic_cast<NGasAds::CUDRType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!udr || !container || !GetDialogTemplateSize(kOptionsPage).created) return false;
    // Scripts put in here are approved for the file whose options hold them.
    const CFileSpec source = udr->GetScriptSource().IsEmpty() ? udr->GetFileSpec() : udr->GetScriptSource();
    new CUDREditor(kOptionsPage, udr->GetState(), new NGasAds::CUDREditPressures(*udr), udr, source, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  NGasAds::InstallUDRInteractiveEditors(editors);
  CReportType::SetEditors(NGasAds::CUDRType::kListId, std::move(editors));
}

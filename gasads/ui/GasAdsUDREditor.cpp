#include "gasads/ui/GasAdsUDREditor.h"

#include "core/Log.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/ui/GasAdsUDREditorInteractive.h"
#include "reports/python/UDREditor.h"

namespace {
constexpr int kOptionsPage = 1351;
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

#include "documents/ui/PerGramImportNote.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/CollectedDataBase.h"
#include "documents/SampleBase.h"
#include "documents/SampleMass.h"

double CPerGramImportNote::ImportMassOf(const CCoordSubset* sample) {
  const auto* s = dynamic_cast<const CSampleBase*>(sample);
  const CollectedDataBase* data = s ? s->GetCollectedData() : nullptr;
  return data ? data->GetPerGramImportMass() : 0.0;
}

void CPerGramImportNote::MassChanged(double mass) {
  if (told_ || !importMass_) return;
  const double imported = importMass_();
  if (!(imported > 0) || mass == imported) return;
  told_ = true;
  CStr text = FormatTextWith(CStr(noteId_), DSampleMass(imported).FormatWithUnit().ToWide());
  if (more_)
    if (const CStr extra = more_(); !extra.IsEmpty()) text = CStr(text.Std() + u"\n\n" + extra.Std());
  LogInfoBox(text, nullptr, 2);
}

#include "particle/reports/InteractiveSizeVizi.h"

#include "core/Str.h"
#include "reports/output/InteractiveSize.h"

namespace NPartlib {

const char16_t* const CInteractiveSizeVizi::kKey = u"PartlibReportSize";

CInteractiveSizeVizi::CInteractiveSizeVizi(ISettingsAccess* settings)
    : size_(std::make_unique<CInteractiveSize>(settings, CStr(kKey), kDefaultWidth, kDefaultHeight)) {}

CInteractiveSizeVizi::~CInteractiveSizeVizi() = default;

plat::Size CInteractiveSizeVizi::GetInitialSize() const { return size_->GetInitialSize(); }

void CInteractiveSizeVizi::RecordSize(int width, int height) { size_->RecordSize(width, height); }

}  // namespace NPartlib

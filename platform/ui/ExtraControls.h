// The control classes beyond the basic ones that dialog templates may name:
// "msctls_updown32", "SysDateTimePick32", "SysListView32" and the grid
// "MFCGridCtrl". Registering is idempotent;
// frames and form dialogs call it before they build a template.
#pragma once

namespace plat {
void EnsureExtraControlClasses();
void RegisterSpinClass();
void RegisterDateTimeClass();
void RegisterListViewClass();
void RegisterGridClass();
}  // namespace plat

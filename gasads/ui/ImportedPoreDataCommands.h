// The imported-pore-data commands of a sample's pore-size editors: paste the
// clipboard's data sets into the sample's report options, or edit them in
// the list dialog. Both work on a copy of the stored list and write it back
// only when it changed, so a Cancel or a paste that brings nothing leaves
// the options (and the sample) untouched.
#pragma once

class CReportOptionsSubset;
namespace plat {
class Window;
}

// Imports the clipboard's text (asking for the prefix of an intrusion
// cycle's sets); true when at least one set came in and was stored.
bool PasteImportedPoreData(CReportOptionsSubset& options, plat::Window* parent);
// Opens the list dialog over the stored sets; true when it was closed with
// OK and the list differs from the stored one.
bool EditImportedPoreData(CReportOptionsSubset& options, plat::Window* parent);

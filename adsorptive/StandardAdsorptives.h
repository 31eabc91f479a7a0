// The program's own adsorptive property files: N2, Ar, Kr, CO2 and He, with
// molecular data, a saturation table around the usual bath temperature and a
// compressibility table computed from the reference equations of state of
// models/GasEOS. They are written once at build time beside the program and
// copied into the user's adsorptive folder where no file has the mnemonic.
#pragma once
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CAdsorptiveDataSubset;
class CGasCompressibilityTable;
class CGasEOS;
struct SAdsorptiveData;

// The mnemonics, in the order the files are written.
const std::vector<CStr>& StandardAdsorptiveMnemonics();
// Fills the record of one standard adsorptive; false for an unknown mnemonic.
bool BuildStandardAdsorptive(const CStr& mnemonic, SAdsorptiveData& data);
// The compressibility table of a gas from its equation of state: Z on a grid
// of 0 to 1050 mmHg and temperatures around the bath (K; 0 for none) and
// through the ambient manifold range, with the saturation and sublimation
// pressures, surface tension and liquid molar volume per grid temperature.
CGasCompressibilityTable BuildCompressibilityTable(const CGasEOS& eos, double bath);
// Writes one "<mnemonic>.ADP" per standard adsorptive into the folder.
bool WriteStandardAdsorptiveFiles(const std::string& folder, CStr& error);
// The gases of chemisorption shipped beside them: hydrogen, carbon monoxide
// and oxygen, named as the metal table names their stoichiometry, and the
// blend of 10 % hydrogen in argon, with molecular data and no
// compressibility table (ideal at the temperatures of a chemisorption
// analysis).
const std::vector<CStr>& ChemisorptionAdsorptiveMnemonics();
bool BuildChemisorptionAdsorptive(const CStr& mnemonic, SAdsorptiveData& data);
// Writes one "<mnemonic>.ADP" per chemisorption gas into the folder.
bool WriteChemisorptionAdsorptiveFiles(const std::string& folder, CStr& error);
// Copies each shipped file whose mnemonic no file of the adsorptive folder has
// (by the cached attribute 6). Returns the number of files copied.
int InstallStandardAdsorptives(const CFileSpec& shippedFolder, const CFileSpec& adsorptiveFolder);

// The platform's printers: the installed printers, the default one, and the
// print-to-file target that stands in where none is installed (a build
// machine, a lab PC without a queue): each job becomes a PDF file of its own,
// numbered in a folder (print-0001.pdf, print-0002.pdf, ...).
//
// The folder is the one set by SetPrintToFileFolder, else $ZAD_PRINT_FOLDER,
// else "zadoravo print jobs" in the home folder. A folder that is set also
// takes jobs when a printer is installed (tests and scripted runs).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace plat {

class PrinterJob;

std::vector<std::string> ListPrinters();
// The default printer's name; the print-to-file target's description when
// no printer is installed.
std::string GetDefaultPrinterName();
bool HasPrinter();

void SetPrintToFileFolder(const std::string& nativeFolder);  // empty: back to the default rule
std::string GetPrintToFileFolder();
bool IsPrintToFileForced();
// The file the next job to file writes (the first free number).
std::string NextPrintToFilePath();

// A job on the printer named (the default when empty) or, when the
// print-to-file target takes it, into the next file (told in *file). Null
// when neither can take a job.
std::unique_ptr<PrinterJob> OpenPrintJob(const std::string& printerName, std::string* file);

}  // namespace plat

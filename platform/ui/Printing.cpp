#include "platform/ui/Printing.h"

#include <QPrinterInfo>
#include <cstdio>
#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawTargets.h"

namespace plat {

namespace {

std::string& FolderSetting() {
  static std::string folder;
  return folder;
}

bool Exists(const std::string& path) {
  FileStat st;
  return Stat(path, st) == 0 && st.exists;
}

}  // namespace

std::vector<std::string> ListPrinters() {
  EnsureGuiApplication();
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
  return out;
}

bool HasPrinter() {
  EnsureGuiApplication();
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::string GetDefaultPrinterName() {
  if (!IsPrintToFileForced() && HasPrinter()) {
    const QString n = QPrinterInfo::defaultPrinterName();
    if (!n.isEmpty()) return n.toStdString();
    return QPrinterInfo::availablePrinterNames().front().toStdString();
  }
  return "PDF file in " + GetPrintToFileFolder();
}

void SetPrintToFileFolder(const std::string& folder) { FolderSetting() = folder; }

std::string GetPrintToFileFolder() {
  if (!FolderSetting().empty()) return FolderSetting();
  if (const char* env = std::getenv("ZAD_PRINT_FOLDER"); env && *env) return env;
  return JoinPath(HomeDir(), "zadoravo print jobs");
}

bool IsPrintToFileForced() {
  if (!FolderSetting().empty()) return true;
  const char* env = std::getenv("ZAD_PRINT_FOLDER");
  return env && *env;
}

std::string NextPrintToFilePath() {
  const std::string folder = GetPrintToFileFolder();
  for (int i = 1; i < 100000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "print-%04d.pdf", i);
    const std::string path = JoinPath(folder, name);
    if (!Exists(path)) return path;
  }
  return std::string();
}

std::unique_ptr<PrinterJob> OpenPrintJob(const std::string& printerName, std::string* file) {
  if (file) file->clear();
  const bool toFile = IsPrintToFileForced() || !HasPrinter();
  if (!toFile) {
    auto job = std::make_unique<PrinterJob>(printerName);
    return job->IsValid() ? std::move(job) : nullptr;
  }
  const std::string folder = GetPrintToFileFolder();
  if (!Exists(folder) && MakeDirs(folder) != 0) return nullptr;
  const std::string path = NextPrintToFilePath();
  if (path.empty()) return nullptr;
  auto job = std::make_unique<PrinterJob>();
  job->SetOutputFile(path);
  if (file) *file = path;
  return job;
}

}  // namespace plat

// A document shell whose program runs in service mode, installed for the
// scope of a test (none is installed afterwards).
#pragma once
#include <memory>

#include "documents/DocumentShell.h"

namespace zadtest {

class CServiceModeShell {
 public:
  CServiceModeShell() { InstallDocumentShell(std::make_shared<CShell>()); }
  ~CServiceModeShell() { InstallDocumentShell(nullptr); }
  CServiceModeShell(const CServiceModeShell&) = delete;
  CServiceModeShell& operator=(const CServiceModeShell&) = delete;

 private:
  struct CShell : CDocumentShell {
    bool IsServiceMode() override { return true; }
  };
};

}  // namespace zadtest

// Every dialog, control, menu, icon and string id that the code names exists in
// the resource module: ids defined in C++ (enum or constexpr "IDS_X = 1701"),
// names the code looks up in the module, and the ids the scripts define.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Names that look like ids but are not resources.
const std::set<std::string> kNotResources = {"IDS_ERROR_BASE_OFFSET", "IDC_STATIC"};

std::vector<std::string> SourcesOf(const std::string& dir) {
  std::vector<std::string> out, names;
  if (plat::ListDir(dir, names) != 0) return out;
  for (const auto& n : names) {
    std::string p = plat::JoinPath(dir, n);
    plat::FileStat st;
    if (plat::Stat(p, st) == 0 && st.isDir) {
      for (auto& s : SourcesOf(p)) out.push_back(s);
    } else if (n.size() > 2 && (n.ends_with(".h") || n.ends_with(".cpp"))) {
      out.push_back(p);
    }
  }
  return out;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Module {
  plat::ResourceModule& m = plat::Resources();
  std::set<int64_t> controls;
  Module() {
    plat::EnsureUiResourceKinds();
    for (int64_t d : plat::ResourceIdsOfKind(m, "DIALOG"))
      for (const auto& c : plat::FindDialogTemplate(m, d)->controls) controls.insert(c.id);
  }
  bool Has(const std::string& name, int64_t v) const {
    if (name.rfind("IDS_", 0) == 0) return m.HasString(static_cast<uint32_t>(v));
    if (name.rfind("IDD_", 0) == 0) return plat::FindDialogTemplate(m, v) != nullptr;
    if (name.rfind("IDR_", 0) == 0) return plat::FindMenuTemplate(m, v) || plat::FindAcceleratorTable(m, v);
    if (name.rfind("IDC_", 0) == 0) return controls.count(v) != 0;
    if (name.rfind("IDI_", 0) == 0) return m.HasIcon(v);
    return true;  // ID_ command ids need no resource of their own
  }
};

}  // namespace

TEST(ResourceIdsTest, ModuleLoadsWithoutErrors) {
  plat::EnsureUiResourceKinds();
  EXPECT_TRUE(plat::Resources().Errors().empty()) << plat::Resources().Errors().front();
}

TEST(ResourceIdsTest, IdsTheCodeNamesExist) {
  Module mod;
  std::regex defined(R"(\b((?:IDS|IDD|IDC|IDR|IDI)_[A-Z0-9_]+)\s*=\s*(\d+))");
  std::regex lookedUp(R"(Id\("((?:IDS|IDD|IDC|IDR|IDI|ID)_[A-Z0-9_]+)\"\))");
  int checked = 0;
  for (const char* folder : {"core", "platform", "forms"}) {
    for (const std::string& file : SourcesOf(plat::JoinPath(plat::testing::SourceDir(), folder))) {
      std::string text = Read(file);
      for (std::sregex_iterator it(text.begin(), text.end(), defined), end; it != end; ++it) {
        std::string name = (*it)[1];
        if (kNotResources.count(name)) continue;
        int64_t v = std::stoll((*it)[2]);
        EXPECT_TRUE(mod.Has(name, v)) << name << " = " << v << " in " << file;
        ++checked;
      }
      for (std::sregex_iterator it(text.begin(), text.end(), lookedUp), end; it != end; ++it) {
        std::string name = (*it)[1];
        int64_t v = mod.m.Define(name, INT64_MIN);
        EXPECT_NE(v, INT64_MIN) << name << " is not defined in resources/ (" << file << ")";
        if (v != INT64_MIN) { EXPECT_TRUE(mod.Has(name, v)) << name << " in " << file; }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(ResourceIdsTest, IdsTheScriptsDefineHaveTheirResource) {
  Module mod;
  std::vector<std::string> names;
  std::string dir = plat::JoinPath(plat::testing::SourceDir(), "resources");
  ASSERT_EQ(plat::ListDir(dir, names), 0);
  std::regex def(R"(#define\s+((?:IDD|IDC|IDR|IDI)_[A-Z0-9_]+)\s)");
  for (const auto& n : names) {
    if (!n.ends_with(".rc")) continue;
    std::string text = Read(plat::JoinPath(dir, n));
    for (std::sregex_iterator it(text.begin(), text.end(), def), end; it != end; ++it) {
      std::string name = (*it)[1];
      if (kNotResources.count(name)) continue;
      EXPECT_TRUE(mod.Has(name, mod.m.Define(name))) << name << " in " << n;
    }
  }
}

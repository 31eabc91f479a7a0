// CScriptParameters: the parameters a sample hands to a user-defined script
// before it runs, in the order the sample gave them. Each value is an 8-bit
// text, a float, an unsigned integer or a list of floats; the script layer
// turns them into the interpreter's dictionary under their text keys.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class CScriptParameters {
 public:
  using Value = std::variant<std::string, double, uint64_t, std::vector<double>>;

  void SetText(const std::string& key, const std::string& v) { Set(key, v); }
  void SetFloat(const std::string& key, double v) { Set(key, v); }
  void SetUnsigned(const std::string& key, uint64_t v) { Set(key, v); }
  void SetList(const std::string& key, std::vector<double> v) { Set(key, Value(std::move(v))); }

  const std::vector<std::pair<std::string, Value>>& Items() const { return items_; }
  const Value* Find(const std::string& key) const {
    for (const auto& [k, v] : items_)
      if (k == key) return &v;
    return nullptr;
  }

 private:
  // A key given again keeps its place and takes the new value.
  void Set(const std::string& key, Value v) {
    for (auto& [k, old] : items_)
      if (k == key) {
        old = std::move(v);
        return;
      }
    items_.emplace_back(key, std::move(v));
  }
  std::vector<std::pair<std::string, Value>> items_;
};

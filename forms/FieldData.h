// CQdFieldData: how check boxes and radio groups reach the member they edit
// (a bool, a short, an unsigned integer or an enumeration) as an int.
#pragma once
#include <memory>
#include <type_traits>

class CQdFieldData {
 public:
  virtual ~CQdFieldData() = default;
  virtual void Set(int value) = 0;
  virtual int Get() const = 0;
  virtual void* GetAddress() const = 0;
};

template <class T>
class CTypedFieldData : public CQdFieldData {
 public:
  explicit CTypedFieldData(T* member) : member_(member) {}
  void Set(int value) override {
    if constexpr (std::is_same_v<T, bool>) *member_ = value != 0;
    else *member_ = static_cast<T>(value);
  }
  int Get() const override { return static_cast<int>(*member_); }
  void* GetAddress() const override { return member_; }

 private:
  T* member_;
};

template <class T>
std::shared_ptr<CQdFieldData> MakeFieldData(T* member) {
  return std::make_shared<CTypedFieldData<T>>(member);
}

// A box ticked while its 16-bit flag is clear: a stored "hide" flag edited
// under a box that reads "show". Ticking stores 0, clearing stores 1.
class CClearFlagData : public CQdFieldData {
 public:
  explicit CClearFlagData(short* member) : member_(member) {}
  void Set(int value) override { *member_ = value != 0 ? 0 : 1; }
  int Get() const override { return *member_ == 0 ? 1 : 0; }
  void* GetAddress() const override { return member_; }

 private:
  short* member_;
};

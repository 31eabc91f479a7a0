// An object of a thread's own, made at its first use there and destroyed with
// the thread. Once the thread's objects are being destroyed, Get() answers
// null instead of a destroyed object or a new one, so that a use from another
// object's destruction (a record closed by a thread-local owner) finds none.
// The pointer and the flag are plain thread-locals, valid for the whole life
// of the thread; only the guard that deletes the object has a destructor.
// Each T has one object per thread: give each use a type of its own.
#pragma once

template <class T>
class CThreadOwned {
 public:
  static T* Get() {
    if (closed_) return nullptr;
    if (!object_) {
      (void)&guard_;  // registers the guard's destruction for this thread
      object_ = new T;
    }
    return object_;
  }

 private:
  struct SGuard {
    ~SGuard() {
      delete object_;
      object_ = nullptr;
      closed_ = true;
    }
  };
  static thread_local T* object_;
  static thread_local bool closed_;
  static thread_local SGuard guard_;
};

template <class T>
thread_local T* CThreadOwned<T>::object_ = nullptr;
template <class T>
thread_local bool CThreadOwned<T>::closed_ = false;
template <class T>
thread_local typename CThreadOwned<T>::SGuard CThreadOwned<T>::guard_;

#pragma once

#include <utility>

// A counted reference to an IRefCounted object. Made from a plain pointer it adopts the
// reference the pointer stands for (a new object's first one) without adding another; copies
// add a reference; each reference is dropped when its IReference ends. May be empty.
template <class T>
class IReference {
  public:
    IReference() = default;
    explicit IReference(T* object) : object_(object) {}
    IReference(const IReference& other) : object_(other.object_) { acquire(); }
    IReference(IReference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~IReference() { release(); }

    IReference& operator=(IReference other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    bool valid() const { return object_ != nullptr; }

  private:
    void acquire() {
        if (object_) {
            object_->addRef();
        }
    }
    void release() {
        if (object_) {
            object_->removeRef();
        }
    }

    T* object_ = nullptr;
};

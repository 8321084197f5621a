#pragma once

class IResourceLibrary;

// A resource named by its id and the library that holds it. Without a library it means
// the application's user resource library, looked up when the resource is loaded (so an
// IResourceId may be made before the program has installed its tables).
class IResourceId {
  public:
    IResourceId(unsigned long id) : id_(id) {}
    IResourceId(unsigned long id, const IResourceLibrary& library) : id_(id), library_(&library) {}

    unsigned long id() const { return id_; }
    operator unsigned long() const { return id_; }
    const IResourceLibrary& resourceLibrary() const;

  private:
    unsigned long id_;
    const IResourceLibrary* library_ = nullptr;
};

#pragma once

#include "platform/base/istring.h"
#include "platform/ui/resource_tables.h"

// Resolves resource ids against the tables the program hands in. Holds only pointers to
// static tables: cheap to copy, safe to read from any thread once built.
//
// The program's own library is the user resource library of the current application:
// the program installs its tables once at start, before it builds its first window,
// with ICurrentApplication::setUserResourceLibrary (see iapplication.h).
class IResourceLibrary {
  public:
    IResourceLibrary() = default;  // holds nothing: every look-up fails
    explicit IResourceLibrary(const IResourceTables& tables) : tables_(tables) {}

    // The string with that id. Throws IAccessError when there is none.
    IString loadString(unsigned long id) const;

    // The tables with that id, or null when there is none.
    const IMenuResource* menu(unsigned long id) const;
    const IAcceleratorTableResource* acceleratorTable(unsigned long id) const;
    const IStringResource* string(unsigned long id) const;
    const IIconResource* icon(unsigned long id) const;
    const IDialogResource* dialog(unsigned long id) const;

  private:
    IResourceTables tables_;
};

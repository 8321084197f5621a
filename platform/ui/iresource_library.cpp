/*
 * Looks up menus, accelerator tables, strings, icons and dialogs by id, all through one search
 * over a table's rows and its count. A missing id gives null, which loadString() turns into an
 * exception. A resource id without a library of its own falls back to the current application's.
 */
#include "platform/ui/iresource_library.h"

#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/iresource_id.h"

namespace {

// Scans from the start, so the first of several rows with the same id wins. With a count of 0 the
// rows pointer is never read, so it may be null.
template <typename Row>
const Row* findById(const Row* rows, std::size_t count, unsigned long id) {
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].id == id)
            return &rows[i];
    return nullptr;
}

}  // namespace

IString IResourceLibrary::loadString(unsigned long id) const {
    const IStringResource* row = string(id);
    if (!row)
        throw IAccessError(("String resource " + std::to_string(id) + " not found").c_str());
    return IString(row->text);
}

const IMenuResource* IResourceLibrary::menu(unsigned long id) const {
    return findById(tables_.menus, tables_.menuCount, id);
}

const IAcceleratorTableResource* IResourceLibrary::acceleratorTable(unsigned long id) const {
    return findById(tables_.acceleratorTables, tables_.acceleratorTableCount, id);
}

const IStringResource* IResourceLibrary::string(unsigned long id) const {
    return findById(tables_.strings, tables_.stringCount, id);
}

const IIconResource* IResourceLibrary::icon(unsigned long id) const {
    return findById(tables_.icons, tables_.iconCount, id);
}

const IDialogResource* IResourceLibrary::dialog(unsigned long id) const {
    return findById(tables_.dialogs, tables_.dialogCount, id);
}

const IResourceLibrary& IResourceId::resourceLibrary() const {
    // Resolved on every call and not stored, so a library installed later is found.
    return library_ ? *library_ : IApplication::currentApplication().userResourceLibrary();
}

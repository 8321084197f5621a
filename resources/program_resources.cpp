/*
 * Gathers the program's resource tables into one static set, filled on the first call and shared
 * by later ones.
 */
#include "resources/program_resources.h"

const IResourceTables& programResources() {
    static const IResourceTables tables = [] {
        IResourceTables t;
        t.menus = &mainMenuResource;
        // A lone object is passed as a table of one.
        t.menuCount = 1;
        t.acceleratorTables = &mainAcceleratorTable;
        t.acceleratorTableCount = 1;
        t.strings = stringTable;
        t.stringCount = stringTableSize;
        t.icons = &mainIconResource;
        t.iconCount = 1;
        t.dialogs = dialogTemplates;
        t.dialogCount = dialogTemplateCount;
        return t;
    }();
    return tables;
}

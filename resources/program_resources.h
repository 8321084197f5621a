#pragma once

#include <cstddef>

#include "platform/ui/resource_tables.h"

// The program's own resources, for the application's user resource library.
const IResourceTables& programResources();

// The tables programResources gathers, one file each.
extern const IMenuResource mainMenuResource;
extern const IAcceleratorTableResource mainAcceleratorTable;
extern const IIconResource mainIconResource;
extern const IStringResource* const stringTable;
extern const std::size_t stringTableSize;
extern const IDialogResource* const dialogTemplates;
extern const std::size_t dialogTemplateCount;

#pragma once

#include "platform/ui/resource_tables.h"

class QKeyEvent;

// True when the key event is the key of that accelerator entry. A character entry
// names the character typed: letters by case (Shift or not), other characters by
// their key; the Alt and Ctrl modifiers must be exactly those of the entry. A
// virtual-key entry needs exactly its modifiers.
bool acceleratorMatches(const IAcceleratorEntry& entry, const QKeyEvent& event);

// Installs, once, the application-wide filter that turns the accelerator keys of every
// frame into commands: before the focus widget (a text view, say) or the menu bar's
// mnemonics see the key.
void installAcceleratorFilter();

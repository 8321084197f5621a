#pragma once

// True when the system clipboard holds text. Any thread (carried out by the GUI thread).
bool clipboardHasTextFormat();

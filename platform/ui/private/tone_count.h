#pragma once

// How many tones DosBeep has sounded in this process. The bell leaves no other trace that
// a test could see (Qt's offscreen platform has none at all).
unsigned long tonesSounded();

#include "app/globals.h"

// Defined in one place, in this order, so that they are constructed in this order and
// destroyed in the reverse one.
IString sourceFileName;
IString outputFileName;

int Xpoint = 100, Ypoint = 100;
int Xsize = 500, Ysize = 320;

IString Default;
IString LoadDefault;
IString profilePath;
IString savePath;
IString Extent("txt");

int commandLineFile = 0;

int QUOTES = 0;
int HTTP = 0;
int NoNL = 0;
int NoBR = 0;
int AddUrl = 0;
int MixUrl = 0;
int ToClipboard = 0;
int SaveTemp = 0;
int UseSaveDir = 0;
int UseLoadDir = 0;
int UseUnderscore = 1;
int idleFlag = 0;

std::atomic<int> conversionBusy{0};

#pragma once

// The property that each button of a message box carries: the result number it gives
// (OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7). Tests press buttons by it.
constexpr const char messageBoxResultProperty[] = "delacerResult";

#pragma once

#include <QString>

namespace sys {

// The user's words for the system's error number of a failed file step ("磁盘空间不足");
// the number itself for one without words, empty for 0.
QString fileErrorText(int errorNumber);

// Whether the error number says the disk (or the user's share of it) is full.
bool isDiskFull(int errorNumber);

} // namespace sys

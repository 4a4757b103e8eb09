#pragma once

class QCoreApplication;

// Chinese texts on the standard buttons (the Qt translation of the system).
bool InstallChineseTranslations(QCoreApplication& app);

// A CJK font as the default, with the families the windows and layouts name (宋体, SimSun,
// 黑体, Tahoma, Arial) mapped onto it, so Chinese renders as text rather than boxes.
void InstallChineseFonts();

inline constexpr const char* ChineseFontFamily = "WenQuanYi Micro Hei";

#pragma once

// A CJK font as the default, with the families the windows and layouts name (宋体, SimSun,
// 黑体, Tahoma, Arial) mapped onto it, so Chinese renders as text rather than boxes.
void InstallChineseFonts();

inline constexpr const char* ChineseFontFamily = "WenQuanYi Micro Hei";

#pragma once

#include <QString>
#include <array>

// Small text rules the windows of the shell share.

// The part of the text from position start (1-based) holding at most count characters.
QString SubText(const QString& text, int start, int count);

// A tab's caption for a window caption: six blanks added, except for 单据录入.
QString TabKey(const QString& caption);
// The window caption back from a tab's caption.
QString CaptionOfTabKey(const QString& key);

inline const QString ReceiptEntryCaption = QStringLiteral("单据录入");

// The status panels' widths for a window of the given outer width.
std::array<int, 8> StatusPanelWidths(int windowWidth);

// Texts of a refused command.
inline const QString RightsRefusedText = QStringLiteral(
    "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！");
inline const QString RightsRefusedAskAdminText = QStringLiteral(
    "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在基础数据->员工目录->员工资料中增加管理员权限！");

// The about box's version text: "18.0.1.0007(Build2017041201)"; "()" before the build when
// the version cannot be read.
QString FormatVersionText(const QString& version, int buildNumber);

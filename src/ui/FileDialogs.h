#pragma once

#include <QFileDialog>
#include <memory>

// The program's file dialogs: Qt's own rather than the desktop's, which speaks the machine's
// language, with the size, type and date columns in Chinese and wide enough to be read
// whole. `path` is a folder, or a file to propose.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& caption, const QString& path,
                                            const QString& filter, QFileDialog::AcceptMode mode);

// The size column's text: "300 字节", "16.0 KB", "5.0 GB".
QString FileSizeText(qint64 bytes);

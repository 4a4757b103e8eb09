#pragma once

#include <QWidget>

class QTextBrowser;

// 升级日志: the release notes, an MDI child of the main window.
class TForm_XT_UpdateLog : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_XT_UpdateLog(QWidget* parent = nullptr);

    QTextBrowser* RichEdit1;

    static QString ReleaseNotesText();
    void FormShow();
    // A click on an address: select it and hand it to the shell.
    void OpenLink(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

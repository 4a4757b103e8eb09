/*
 * Builds a fixed-size about dialog with a banner picture above a version row and a link row,
 * stacked in one vertical layout that has no outer margin. The version label holds placeholder
 * text until each show rewrites it from the build number. A mouse release on the link label goes
 * to the system shell, which opens the label's own text as an address.
 */
#include "TFrm_About.h"

#include "Banner.h"
#include "core/ProgramState.h"
#include "core/shell/ShellAddresses.h"
#include "core/shell/ShellTexts.h"
#include "platform/sys/Shell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrm_About::TFrm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TFrm_About"));
    setWindowTitle(QStringLiteral("关于..."));
    setFixedSize(534, 355);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(BannerPixmap(534, 190));
    Image1->setFixedSize(534, 190);
    Label5 = new QLabel(QStringLiteral("版本："));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label7 = new QLabel(QStringLiteral("18.0.0.0"));
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("font-weight: bold; color: palette(highlight);"));
    Label9 = new QLabel(MakerWebSite());
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setStyleSheet(QStringLiteral("font-weight: bold; text-decoration: underline; color: palette(highlight);"));
    Label9->setCursor(Qt::PointingHandCursor);
    Label9->setToolTip(QStringLiteral("访问官方网站"));
    // A QLabel emits no click signal, so the dialog watches this label's events itself in
    // eventFilter.
    Label9->installEventFilter(this);
    auto* version = new QHBoxLayout;
    version->setContentsMargins(40, 20, 40, 0);
    version->addWidget(Label5);
    version->addWidget(Label7);
    version->addStretch();
    auto* link = new QHBoxLayout;
    link->setContentsMargins(40, 0, 40, 20);
    link->addWidget(Label9);
    link->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->addLayout(version);
    layout->addStretch();
    layout->addLayout(link);
}

void TFrm_About::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This runs on every show, not once in the constructor, so the text follows the build number
    // held in the program state at that moment.
    Label7->setText(FormatVersionText(QStringLiteral(SR_VERSION), State().BuildNumber));
}

bool TFrm_About::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label9 && event->type() == QEvent::MouseButtonRelease) {
        sys::shell().openUrl(Label9->text());
        // Returning true consumes the release, so the label does no further handling of it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

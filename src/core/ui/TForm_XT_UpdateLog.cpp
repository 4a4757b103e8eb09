/*
 * Shows the bundled release notes, read-only, in a text browser. The first show, while the
 * document is still empty, loads the text from the compiled resource. It then colours the spans
 * ReleaseNotesSpans finds and turns web addresses into underlined anchors. The browser opens no
 * links itself, so a click on an anchor selects the address in the text and hands it to the system
 * shell. Escape closes the window through CloseOwnWindow.
 */
#include "TForm_XT_UpdateLog.h"

#include "core/ProgramState.h"
#include "core/shell/ReleaseNotesLayout.h"
#include "platform/sys/Shell.h"
#include "ui/SharedWindowRoutines.h"

#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

// This registers the release_notes resource so that the path below resolves. ReleaseNotesText also
// calls it, because that function is static and can run before any window exists.
static void initReleaseNotesResource()
{
    Q_INIT_RESOURCE(release_notes);
}

TForm_XT_UpdateLog::TForm_XT_UpdateLog(QWidget* parent) : QWidget(parent)
{
    initReleaseNotesResource();
    setObjectName(QStringLiteral("TForm_XT_UpdateLog"));
    setWindowTitle(QStringLiteral("升级日志"));
    setMinimumSize(835, 500);
    const ProgramState& s = State();
    resize(std::max(835, s.ChildFormWidth), std::max(500, s.ChildFormHeight));
    RichEdit1 = new QTextBrowser;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setOpenLinks(false);
    RichEdit1->setOpenExternalLinks(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    connect(RichEdit1, &QTextBrowser::anchorClicked, this, &TForm_XT_UpdateLog::OpenLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}

QString TForm_XT_UpdateLog::ReleaseNotesText()
{
    initReleaseNotesResource();
    QFile file(QStringLiteral(":/release_notes.txt"));
    // A missing resource gives an empty text and so an empty window.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Only one trailing newline is removed, so the document ends without an empty last line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void TForm_XT_UpdateLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The notes load only once. Later shows, such as after a restore, keep the formatted text and
    // the scroll position.
    if (RichEdit1->document()->isEmpty())
        FormShow();
}

void TForm_XT_UpdateLog::FormShow()
{
    const QString text = ReleaseNotesText();
    // Repainting stays off while formats are applied span by span, so the browser paints once at
    // the end.
    RichEdit1->setUpdatesEnabled(false);
    RichEdit1->setPlainText(text);
    QTextCursor cursor(RichEdit1->document());
    for (const TextSpan& span : ReleaseNotesSpans(text)) {
        // Span offsets refer to the plain text that was just set, so they index the document
        // directly.
        cursor.setPosition(span.start);
        cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        switch (span.kind) {
        case TextSpan::Contact: format.setForeground(QColor(0, 128, 0)); break;
        case TextSpan::Heading:
            format.setForeground(QColor(255, 0, 0));
            format.setFontWeight(QFont::Bold);
            break;
        case TextSpan::Closing:
            format.setForeground(QColor(128, 0, 0));
            format.setFontWeight(QFont::Bold);
            break;
        }
        cursor.mergeCharFormat(format);
    }
    // Addresses become links, as the rich-text box's address detection would show them.
    static const QRegularExpression address(QStringLiteral(R"((https?://|www\.)[^\s　，。、]+)"));
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        cursor.setPosition(int(m.capturedStart()));
        cursor.setPosition(int(m.capturedEnd()), QTextCursor::KeepAnchor);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(m.captured());
        link.setFontUnderline(true);
        cursor.mergeCharFormat(link);
    }
    RichEdit1->setUpdatesEnabled(true);
    RichEdit1->setFocus();
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TForm_XT_UpdateLog::OpenLink(const QUrl& url)
{
    const QString href = url.toString();
    // The href is found by its first occurrence in the plain text, so if an address appears twice,
    // the earlier one is selected.
    const int at = RichEdit1->document()->toPlainText().indexOf(href);
    if (at >= 0) {
        QTextCursor cursor(RichEdit1->document());
        cursor.setPosition(at);
        cursor.setPosition(at + int(href.size()), QTextCursor::KeepAnchor);
        RichEdit1->setTextCursor(cursor);
    }
    // The address is opened even when it is not found in the text.
    sys::shell().openUrl(href);
}

void TForm_XT_UpdateLog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseOwnWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

/*
 * Opens a saved receipt for change in a dialog holding one receipt frame, the simple or the
 * itemised kind according to IsSimpleMode at the first show. The frame is built on that first
 * show, put in edit mode with SaleId, then given its lists and loaded. done copies the frame's
 * Saved flag out for the caller.
 */
#include "TForm_SS_Edit1.h"

#include "TFrame_SS_Sale_HideDetail1.h"
#include "TFrame_SS_Sale_ShowDetail1.h"

#include <QVBoxLayout>

TForm_SS_Edit1::TForm_SS_Edit1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_SS_Edit1"));
    setWindowTitle(QStringLiteral("单据修改"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);
    resize(827, 466);
    setMinimumSize(835, 500);
    // Maximised: at its design size the simple frame's buttons fall below the bottom edge.
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TForm_SS_Edit1::FormShow()
{
    if (m_frame)
        return;
    // The simple frame is not put in the layout; it keeps its own size, and resizeEvent places it
    // centred across and a third of the way down.
    if (IsSimpleMode) {
        m_frame = new TFrame_SS_Sale_HideDetail1(this);
    } else {
        m_frame = new TFrame_SS_Sale_ShowDetail1(this);
        layout()->addWidget(m_frame);
    }
    m_frame->EditMode = true;
    m_frame->SaleId = SaleId;
    m_frame->LoadLists();
    m_frame->NewOrLoad();
    m_frame->show();
    m_frame->focusCompany();
    // Called with null so the simple frame is placed at once, before any real resize arrives.
    resizeEvent(nullptr);
}

void TForm_SS_Edit1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_SS_Edit1::resizeEvent(QResizeEvent* event)
{
    if (event)
        QDialog::resizeEvent(event);
    if (m_frame && IsSimpleMode)
        m_frame->move(std::max(0, (width() - m_frame->width()) / 2), std::max(0, (height() - m_frame->height()) / 3));
}

void TForm_SS_Edit1::done(int result)
{
    // Every way out (Esc, the close box, 取消, a save) passes here.
    Saved = m_frame && m_frame->Saved;
    QDialog::done(result);
}

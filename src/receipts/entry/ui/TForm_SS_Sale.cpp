/*
 * Hosts entry of new receipts in two frames: the itemised one in the body's layout and the simple
 * one placed freely over the same body. Only the frame that State().SimpleReceiptMode names is
 * visible. Both frames are built and loaded on the first show, and each command calls FormShow
 * first so the frames exist before use. Switching modes updates the program state and writes the
 * mode to the account-set table. Closing only minimises the window, so the frames keep what was
 * typed.
 */
#include "TForm_SS_Sale.h"
#include "receipts/entry/StoredReceipt.h"

#include "PickerComboBox.h"
#include "TFrame_SS_Sale_HideDetail1.h"
#include "TFrame_SS_Sale_ShowDetail1.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "ui/SharedWindowRoutines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A flat bold tool button, 18 pixels high like Panel1, whose text takes the given colour.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QColor& colour, int width)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAutoRaise(true);
    b->setFixedSize(width, 18);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
    return b;
}

} // namespace

TForm_SS_Sale::TForm_SS_Sale(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm_SS_Sale"));
    setWindowTitle(QStringLiteral("单据录入"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);
    resize(819, 461);
    setMinimumSize(835, 500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(18);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    SpeedButton1 = speedButton(Panel1, "SpeedButton1", QStringLiteral("切换到有明细模式"), QColor(0, 128, 128), 120);
    SpeedButton3 = speedButton(Panel1, "SpeedButton3", QStringLiteral("  批量导入收据1"), QColor(0, 128, 0), 110);
    SpeedButton2 = speedButton(Panel1, "SpeedButton2", QStringLiteral("  批量导入收据2"), QColor(0, 128, 0), 110);
    bar->addWidget(SpeedButton1);
    bar->addStretch();
    bar->addWidget(SpeedButton3);
    bar->addWidget(SpeedButton2);
    layout->addWidget(Panel1);
    m_body = new QWidget(this);
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* n1 = PopupMenu1->addAction(QStringLiteral("复制单据"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction* n2 = PopupMenu1->addAction(QStringLiteral("转入开单"));
    n2->setObjectName(QStringLiteral("N2"));
    connect(n1, &QAction::triggered, this, &TForm_SS_Sale::N1Click);
    connect(n2, &QAction::triggered, this, &TForm_SS_Sale::N2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_SS_Sale::SpeedButton1Click);
    // The receipt import wizards hook in here once they exist.
}

void TForm_SS_Sale::FormShow()
{
    if (ItemisedFrame)
        return;
    ItemisedFrame = new TFrame_SS_Sale_ShowDetail1(m_body);
    m_body->layout()->addWidget(ItemisedFrame);
    ItemisedFrame->EditMode = false;
    ItemisedFrame->SaleId = 0;
    ItemisedFrame->LoadLists();
    ItemisedFrame->NewOrLoad();

    // The simple frame stays out of the layout so placeSimpleFrame can position it. Both frames
    // are loaded even though one of them is hidden.
    SimpleFrame = new TFrame_SS_Sale_HideDetail1(m_body);
    SimpleFrame->EditMode = false;
    SimpleFrame->SaleId = 0;
    SimpleFrame->LoadLists();
    SimpleFrame->NewOrLoad();

    SpeedButton1->setText(State().SimpleReceiptMode ? QStringLiteral("切换到有明细模式") : QStringLiteral("切换到无明细模式"));
    ItemisedFrame->setVisible(!State().SimpleReceiptMode);
    SimpleFrame->setVisible(State().SimpleReceiptMode);
    placeSimpleFrame();
    (State().SimpleReceiptMode ? static_cast<ReceiptFrameBase*>(SimpleFrame) : ItemisedFrame)->focusCompany();
}

void TForm_SS_Sale::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TForm_SS_Sale::placeSimpleFrame()
{
    // Centres the simple frame across the body and puts its top a third of the spare height down,
    // never at a negative offset. For example, an 800x300 body and a 600x150 frame give (100, 50).
    if (SimpleFrame)
        SimpleFrame->move(std::max(0, (m_body->width() - SimpleFrame->width()) / 2),
                          std::max(0, (m_body->height() - SimpleFrame->height()) / 3));
}

void TForm_SS_Sale::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSimpleFrame();
}

void TForm_SS_Sale::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Each time this window becomes active, SyncMainTab gets its title.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SyncMainTab(true, windowTitle());
}

void TForm_SS_Sale::closeEvent(QCloseEvent* event)
{
    // Never closed while the program runs: its frames keep their receipts.
    event->ignore();
    // Inside an MDI area the enclosing sub-window is minimised rather than this widget alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMinimized();
    else
        showMinimized();
}

void TForm_SS_Sale::storeSample(bool simple)
{
    // A failure leaves the switch standing for this run only.
    UpdateRows(QStringLiteral("xt_accountset"), simple ? QStringLiteral("cfgvalues=1") : QStringLiteral("cfgvalues=0"),
               QStringLiteral("accountsetid=4"));
}

void TForm_SS_Sale::checkProposedNumber(bool simple)
{
    ReceiptFrameBase* frame = simple ? static_cast<ReceiptFrameBase*>(SimpleFrame) : ItemisedFrame;
    // This runs only while the frame's BitBtn1 is enabled. If the number in Edit1 is already taken
    // in the database, a new number is proposed, so the frame about to appear does not offer a
    // used one.
    if (!frame->BitBtn1->isEnabled())
        return;
    if (receipts::ReceiptNumberTaken(ShareDM1->ShareConn, frame->Edit1->text()))
        frame->ProposeBillCode();
}

void TForm_SS_Sale::showSimple(bool simple)
{
    SpeedButton1->setText(simple ? QStringLiteral("切换到有明细模式") : QStringLiteral("切换到无明细模式"));
    ItemisedFrame->setVisible(!simple);
    SimpleFrame->setVisible(simple);
    // The state changes before storeSample, so the mode holds for this run even if the database
    // write fails.
    State().SimpleReceiptMode = simple;
    placeSimpleFrame();
    (simple ? static_cast<ReceiptFrameBase*>(SimpleFrame) : ItemisedFrame)->focusCompany();
    storeSample(simple);
}

// Shows the frame about to appear and checks its proposed number first; showSimple then swaps
// visibility, stores the mode and moves the focus.
void TForm_SS_Sale::SpeedButton1Click()
{
    FormShow();
    const bool toSimple = !State().SimpleReceiptMode;
    if (toSimple) {
        SimpleFrame->show();
        checkProposedNumber(true);
    } else {
        ItemisedFrame->show();
        checkProposedNumber(false);
    }
    showSimple(toSimple);
}

void TForm_SS_Sale::N1Click()
{
    FormShow();
    // A State().SelectedBillType other than 0 picks the simple frame, which is made visible before
    // it copies.
    const bool simple = State().SelectedBillType != 0;
    if (simple && !SimpleFrame->isVisible())
        showSimple(true);
    else if (!simple && !ItemisedFrame->isVisible())
        showSimple(false);
    (simple ? static_cast<ReceiptFrameBase*>(SimpleFrame) : ItemisedFrame)->CopyReceipt();
}

void TForm_SS_Sale::N2Click()
{
    FormShow();
    // The transfer goes to whichever frame is visible, with the id the reminder window stored in
    // State().TransferCompanyId.
    ReceiptFrameBase* frame = SimpleFrame->isVisible() ? static_cast<ReceiptFrameBase*>(SimpleFrame) : ItemisedFrame;
    frame->TransferStudent(State().TransferCompanyId);
}

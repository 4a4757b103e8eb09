#include "TForm_Importprocess.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

const QString TForm_Importprocess::DefaultText = QStringLiteral("正在处理数据，请稍候......");

TForm_Importprocess::TForm_Importprocess(QWidget* parent) : HintFrame(parent)
{
    setObjectName(QStringLiteral("Form_Importprocess"));
    setWindowTitle(QStringLiteral("处理中......请耐心等待"));
    StaticText1 = new QLabel(DefaultText, this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    f.setPixelSize(19);
    StaticText1->setFont(f);
    QPalette pal = StaticText1->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    StaticText1->setPalette(pal);
    StaticText1->setGeometry(48, 47, 300, 22);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(2, 70, 346, 17);
    ProgressBar1->setTextVisible(false);
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(137, 104, 76, 28);
    CancelButton->hide();
}

void TForm_Importprocess::requestCancel()
{
    if (CancelButton->isVisible() && CancelButton->isEnabled())
        CancelButton->click();
}

void TForm_Importprocess::closeEvent(QCloseEvent* event)
{
    event->ignore();
    requestCancel();
}

void TForm_Importprocess::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        requestCancel();
        return;
    }
    HintFrame::keyPressEvent(event);
}

ProgressRun::ProgressRun(int total)
{
    TForm_Importprocess* w = Form_Importprocess();
    w->showNow();
    w->ProgressBar1->setRange(0, std::max(0, total));
    w->ProgressBar1->setValue(0);
    w->repaint();
}

void ProgressRun::step()
{
    TForm_Importprocess* w = Form_Importprocess();
    w->ProgressBar1->setValue(std::min(w->ProgressBar1->value() + 1, w->ProgressBar1->maximum()));
    w->repaint();
}

ProgressRun::~ProgressRun()
{
    TForm_Importprocess* w = Form_Importprocess();
    w->hide();
    w->ProgressBar1->setValue(0);
}

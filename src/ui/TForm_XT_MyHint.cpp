#include "TForm_XT_MyHint.h"

#include "TForm_Importprocess.h"

#include <QLabel>
#include <QPointer>

const QString TForm_XT_MyHint::DefaultText = QStringLiteral("正在加载数据，请稍候......");

namespace {
QPointer<TForm_XT_MyHint> g_hint;
QPointer<TForm_Importprocess> g_progress;

QLabel* hintLabel(QWidget* parent, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("StaticText1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    f.setPixelSize(19);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->move(at);
    label->resize(parent->width() - at.x() - 4, 26);
    return label;
}
} // namespace

TForm_XT_MyHint::TForm_XT_MyHint(QWidget* parent) : HintFrame(parent)
{
    setObjectName(QStringLiteral("Form_XT_MyHint"));
    setWindowTitle(QStringLiteral("提示"));
    StaticText1 = hintLabel(this, DefaultText, QPoint(47, 63));
}

void CreateSharedWindows()
{
    if (!g_hint)
        g_hint = new TForm_XT_MyHint();
    if (!g_progress)
        g_progress = new TForm_Importprocess();
}

void DestroySharedWindows()
{
    delete g_hint;
    delete g_progress;
}

TForm_XT_MyHint* Form_XT_MyHint()
{
    CreateSharedWindows();
    return g_hint;
}

TForm_Importprocess* Form_Importprocess()
{
    CreateSharedWindows();
    return g_progress;
}

WaitHint::WaitHint(const QString& text)
{
    TForm_XT_MyHint* hint = Form_XT_MyHint();
    hint->StaticText1->setText(text);
    hint->showNow();
}

WaitHint::~WaitHint()
{
    TForm_XT_MyHint* hint = Form_XT_MyHint();
    hint->hide();
    hint->StaticText1->setText(TForm_XT_MyHint::DefaultText);
}

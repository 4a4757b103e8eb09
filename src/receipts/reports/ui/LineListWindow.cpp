#include "LineListWindow.h"

#include "core/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "ui/InfoBox.h"
#include "ui/SharedWindowRoutines.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ListWindow::Options lineOptions(const QString& caption)
{
    ListWindow::Options o;
    o.caption = caption;
    o.totalsRow = true;
    o.waitWindow = true;
    return o;
}

QToolButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    return b;
}

} // namespace

LineListWindow::LineListWindow(const QString& caption, const QList<ReceiptCriteriaPanel::CriterionField>& fields, QWidget* parent)
    : ListWindow(lineOptions(caption), parent)
{
    m_panelHolder = new QWidget(this);
    auto* column = new QVBoxLayout(m_panelHolder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_panelHolder);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* criteria = new QWidget(scroll);
    m_criteriaColumn = new QVBoxLayout(criteria);
    m_criteriaColumn->setContentsMargins(0, 0, 0, 0);
    Panel1 = new ReceiptCriteriaPanel(fields, 1, criteria);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_criteriaColumn->addWidget(Panel1);
    m_criteriaColumn->addStretch();
    scroll->setWidget(criteria);
    // The criteria keep their 195 pixels when the scroll bar shows.
    m_panelHolder->setFixedWidth(195 + scroll->verticalScrollBar()->sizeHint().width());
    column->addWidget(scroll, 1);
    auto* foot = new QHBoxLayout;
    SpeedButton26 = button(QStringLiteral("全选"), "SpeedButton26", m_panelHolder);
    SpeedButton27 = button(QStringLiteral("全清"), "SpeedButton27", m_panelHolder);
    SpeedButton3 = button(QStringLiteral("查询"), "SpeedButton3", m_panelHolder);
    foot->addWidget(SpeedButton26);
    foot->addWidget(SpeedButton27);
    foot->addWidget(SpeedButton3);
    column->addLayout(foot);

    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    SpeedButton2 = button(QStringLiteral("导出"), "SpeedButton2", bar);
    SpBtClose = button(QStringLiteral("退出"), "SpBtClose", bar);
    row->addWidget(SpeedButton2);
    row->addStretch();
    row->addWidget(SpBtClose);
    setTopBar(bar);
    setSidePanel(m_panelHolder);

    const QDate today = sys::today();
    const ReceiptCriteria month = MonthToDateCriteria(today);
    Panel1->setDates(*month.from, *month.to);
    CurrentCondition = LineListCondition(month);

    connect(SpeedButton26, &QToolButton::clicked, this, [this] { CheckAllBoxes(Panel1, true); });
    connect(SpeedButton27, &QToolButton::clicked, this, [this] { CheckAllBoxes(Panel1, false); });
    connect(SpeedButton3, &QToolButton::clicked, this, &LineListWindow::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListWindow::ExportExcel);
    connect(SpBtClose, &QToolButton::clicked, this, &ListWindow::closeWindow);
    if (State().ChildFormWidth > 0 && State().ChildFormHeight > 0)
        resize(State().ChildFormWidth, State().ChildFormHeight);
}

void LineListWindow::SpeedButton3Click()
{
    CurrentCondition = LineListCondition(Panel1->criteria());
    Reload();
}

void LineListWindow::applyColumns(const std::vector<LineListColumn>& columns)
{
    std::vector<ListColumn> list;
    for (const LineListColumn& c : columns)
        list.push_back({c.caption, c.width, c.rightAligned ? Qt::Alignment(Qt::AlignRight) : Qt::Alignment(Qt::AlignLeft)});
    setColumns(list);
}

void LineListWindow::guarded(ListRows& rows, const std::function<text::TextTable()>& load)
{
    try {
        rows.texts = load();
    } catch (const db::DbError& e) {
        qWarning() << windowTitle() << "load failed:" << e.what();
        ShowInfoBox(QStringLiteral("查询失败！"));
        rows = ListRows();
    }
}

std::vector<ListRow> LineListWindow::guarded(const std::function<std::vector<TextRow>()>& load)
{
    std::vector<ListRow> rows;
    try {
        for (TextRow& r : load())
            rows.push_back({std::move(r.cells), std::move(r.hidden)});
    } catch (const db::DbError& e) {
        qWarning() << windowTitle() << "load failed:" << e.what();
        ShowInfoBox(QStringLiteral("查询失败！"));
        rows.clear();
    }
    return rows;
}

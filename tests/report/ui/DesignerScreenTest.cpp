#include "DesignerTestSupport.h"
#include "platform/report/DesignerDocument.h"
#include "platform/report/ui/DesignerPropertyPanel.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace report;
using report_testing::DesignerFixture;

namespace {

QString shownValue(DesignerPropertyPanel* panel, const QString& name)
{
    const int row = panel->rowOf(name);
    return row < 0 ? QString() : panel->item(row, 1)->text();
}

} // namespace

TEST(ReportDesignerScreen, FitsTheScreensWorkArea)
{
    DesignerFixture f;
    // It opens maximised; restored, it must still fit the work area.
    f.dialog->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(f.dialog->isMaximized());
    const QRect available = f.dialog->screen()->availableGeometry();
    EXPECT_LE(f.dialog->frameGeometry().width(), available.width());
    EXPECT_LE(f.dialog->frameGeometry().height(), available.height());
}

TEST(ReportDesignerScreen, UndoKeepsItsCaptionSoTheButtonsBesideItStayPut)
{
    DesignerFixture f;
    auto* bar = f.dialog->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    auto captioned = [bar](const QString& text) -> QAction* {
        for (QAction* a : bar->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    QAction* undo = captioned(QStringLiteral("撤销"));
    QAction* redo = captioned(QStringLiteral("重做"));
    QAction* alignTop = f.dialog->findChild<QAction*>(QStringLiteral("AlignTop"));
    ASSERT_TRUE(undo && redo && alignTop);
    QApplication::processEvents();
    const QRect undoBefore = bar->widgetForAction(undo)->geometry();
    const QRect alignBefore = bar->widgetForAction(alignTop)->geometry();
    EXPECT_FALSE(undo->isEnabled());

    DesignerDocument* doc = f.dialog->document();
    const DesignerRef ref = f.ref(QStringLiteral("BillCode"));
    doc->setGeometries({ref}, {doc->object(ref)->geometry.translated(20, 0)});
    QApplication::processEvents();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("撤销"));
    EXPECT_TRUE(undo->toolTip().startsWith(QStringLiteral("撤销")));
    EXPECT_GT(undo->toolTip().size(), 2); // names what would be undone
    EXPECT_EQ(bar->widgetForAction(undo)->geometry(), undoBefore);
    EXPECT_EQ(bar->widgetForAction(alignTop)->geometry(), alignBefore);

    undo->trigger();
    QApplication::processEvents();
    EXPECT_EQ(redo->text(), QStringLiteral("重做"));
    EXPECT_EQ(bar->widgetForAction(alignTop)->geometry(), alignBefore);
}

TEST(ReportDesignerScreen, PropertyValuesShowInChineseAndSaveAsBefore)
{
    DesignerFixture f;
    DesignerPropertyPanel* panel = f.dialog->propertyPanel();
    f.dialog->showPageSettings();
    EXPECT_EQ(shownValue(panel, QStringLiteral("orientation")), QStringLiteral("纵向"));

    f.select(QStringLiteral("Student"));
    const struct { const char* property; const char* shown; } cases[] = {
        {"visible", "是"}, {"bold", "否"}, {"hAlign", "左"}, {"vAlign", "居中"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownValue(panel, QString::fromLatin1(c.property)), QString::fromUtf8(c.shown)) << c.property;

    // Typed in Chinese or as the file writes it, the value is the file's word.
    ASSERT_TRUE(panel->editValue(QStringLiteral("hAlign"), QStringLiteral("居中")));
    EXPECT_EQ(f.object(QStringLiteral("Student"))->property(QStringLiteral("hAlign")).toString(), QStringLiteral("center"));
    ASSERT_TRUE(panel->editValue(QStringLiteral("bold"), QStringLiteral("是")));
    EXPECT_TRUE(f.object(QStringLiteral("Student"))->bold);
    ASSERT_TRUE(panel->editValue(QStringLiteral("italic"), QStringLiteral("true")));
    EXPECT_EQ(shownValue(panel, QStringLiteral("italic")), QStringLiteral("是"));

    f.dialog->showPageSettings();
    ASSERT_TRUE(panel->editValue(QStringLiteral("orientation"), QStringLiteral("横向")));
    EXPECT_TRUE(f.dialog->document()->layout().pages[0].landscape);
    EXPECT_TRUE(f.dialog->document()->layout().toData().contains("landscape"));
}

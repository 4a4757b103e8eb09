/*
 * Drives the report designer dialog through a DesignerFixture and checks each way of editing
 * against the DesignerDocument it changes. Keyboard nudges, property-panel edits, added and
 * deleted objects, field-tree insertions, drags and page changes are each checked in the model and
 * in the scene item, then undone and redone through the document's undo stack. Refused values must
 * leave both the serialized layout and the stack depth as they were. Saving, the close prompt,
 * preview preparation and an offscreen grab cover what the dialog does outside editing.
 */
#include "DesignerTestSupport.h"
#include "ReportTestHelpers.h"
#include "platform/report/DesignerDocument.h"
#include "platform/report/ui/DesignerFieldTree.h"
#include "platform/report/ui/DesignerObjectItem.h"
#include "platform/report/ui/DesignerPropertyPanel.h"
#include "platform/report/ui/DesignerScene.h"

#include <QDir>
#include <QGraphicsView>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;
using report_testing::DesignerFixture;

namespace {

// Wraps QString::fromUtf8 for every literal that holds Chinese text, so the source bytes are read
// as UTF-8 before comparing with what the designer holds.
QString ss(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Every object the document lists for page 0 needs a scene item. The field tree must file dataset
// fields under their dataset name and AmtToCN under an empty dataset name. Opening alone must not
// mark the document modified.
TEST(ReportDesigner, OpensOnTheSampleWithEveryObjectFieldAndFunction)
{
    DesignerFixture f;
    const DesignerDocument* doc = f.dialog->document();
    for (const DesignerRef& ref : doc->objectsOnPage(0))
        EXPECT_NE(f.dialog->scene()->itemFor(ref), nullptr) << doc->object(ref)->name.toStdString();
    EXPECT_NE(f.dialog->scene()->itemFor(f.ref(QStringLiteral("Line0"))), nullptr);
    EXPECT_NE(f.dialog->fieldTree()->findEntry(QStringLiteral("frxDBDataset1"), ss("收款日期")), nullptr);
    EXPECT_NE(f.dialog->fieldTree()->findEntry(QStringLiteral("frxDBDataset2"), ss("名称")), nullptr);
    EXPECT_NE(f.dialog->fieldTree()->findEntry(QString(), QStringLiteral("AmtToCN")), nullptr);
    // rowOf gives a negative row for a property the panel does not list, so this only asks that
    // paperWidth be present.
    EXPECT_EQ(f.dialog->propertyPanel()->rowOf(QStringLiteral("paperWidth")) >= 0, true);
    EXPECT_FALSE(doc->isModified());
}

TEST(ReportDesigner, ArrowKeysNudgeAndResizeAsOneUndoStep)
{
    DesignerFixture f;
    const QRect before = f.object(QStringLiteral("BillCode"))->geometry;
    f.select(QStringLiteral("BillCode"));
    QGraphicsView* view = f.dialog->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    const int grid = f.dialog->document()->gridStep();
    // Right and Down move by one grid step each, Ctrl+Left moves left by a single unit, and
    // Shift+Right widens by one grid step. With a grid step of 8, a rect at (100,40) sized 50x20
    // ends at (107,48) sized 58x20.
    const QRect expected(before.left() + grid - 1, before.top() + grid, before.width() + grid, before.height());
    EXPECT_EQ(f.object(QStringLiteral("BillCode"))->geometry, expected);
    // The scene item must follow the model, and shownRect reports the rect the item draws.
    EXPECT_EQ(f.dialog->scene()->itemFor(f.ref(QStringLiteral("BillCode")))->shownRect(), expected);

    // One undo restores the rect from before all four presses, so the presses must form a single
    // step on the stack.
    f.dialog->document()->undoStack()->undo();
    EXPECT_EQ(f.object(QStringLiteral("BillCode"))->geometry, before);
    f.dialog->document()->undoStack()->redo();
    EXPECT_EQ(f.object(QStringLiteral("BillCode"))->geometry, expected);
}

TEST(ReportDesigner, PropertyPanelEditsAreUndoable)
{
    DesignerFixture f;
    f.select(QStringLiteral("Student"));
    DesignerPropertyPanel* panel = f.dialog->propertyPanel();
    ASSERT_EQ(panel->target(), f.ref(QStringLiteral("Student")));
    const int oldLeft = f.object(QStringLiteral("Student"))->geometry.left();
    ASSERT_TRUE(panel->editValue(QStringLiteral("left"), QStringLiteral("345")));
    EXPECT_EQ(f.object(QStringLiteral("Student"))->geometry.left(), 345);
    // The edit must move the scene item as well as the model.
    EXPECT_EQ(f.dialog->scene()->itemFor(f.ref(QStringLiteral("Student")))->pos().x(), 345);
    ASSERT_TRUE(panel->editValue(QStringLiteral("bold"), QStringLiteral("true")));
    EXPECT_TRUE(f.object(QStringLiteral("Student"))->bold);

    QUndoStack* undo = f.dialog->document()->undoStack();
    // Undo runs in reverse order: the bold change comes off first, then the left edit.
    undo->undo();
    EXPECT_FALSE(f.object(QStringLiteral("Student"))->bold);
    undo->undo();
    EXPECT_EQ(f.object(QStringLiteral("Student"))->geometry.left(), oldLeft);
    // Column 1 of the left row must show the restored value, so the panel has to refresh from the
    // document on undo and not only after its own edits.
    EXPECT_EQ(panel->item(panel->rowOf(QStringLiteral("left")), 1)->text(), QString::number(oldLeft));
    undo->redo();
    EXPECT_EQ(f.object(QStringLiteral("Student"))->geometry.left(), 345);
}

TEST(ReportDesigner, RefusedValuesLeaveObjectAndPageUnchanged)
{
    // Each case pairs a target with a property and a value the panel must refuse: text where a
    // number is wanted, out-of-range or non-positive numbers, and unknown names for colours,
    // alignment and orientation.
    struct Case
    {
        const char* object; // empty: the page
        const char* property;
        const char* value;
    };
    const Case cases[] = {
        {"Student", "width", "abc"},
        {"Student", "left", "999999999"},
        {"Student", "fontSize", "-3"},
        {"Student", "color", "notacolor"},
        {"Student", "hAlign", "diagonal"},
        {"TitleLine", "lineWidth", "-1"},
        {"Lines", "rowHeight", "0"},
        {"Lines", "rowsPerPage", "5000"},
        {"", "paperWidth", "1"},
        {"", "orientation", "sideways"},
        {"", "pageCount", "0"},
    };
    DesignerFixture f;
    DesignerDocument* doc = f.dialog->document();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.property + "=" + c.value);
        const QString name = QString::fromUtf8(c.object);
        // Page cases open page settings so the page becomes the panel's target; other cases select
        // the named object.
        if (name.isEmpty())
            f.dialog->showPageSettings();
        else
            f.select(name);
        // The layout is compared as serialized bytes, with the undo count next to it, so a refused
        // edit that still pushed a command would also fail.
        const QByteArray before = doc->layout().toData();
        const int steps = doc->undoStack()->count();
        EXPECT_FALSE(f.dialog->propertyPanel()->editValue(QString::fromUtf8(c.property), QString::fromUtf8(c.value)));
        EXPECT_EQ(doc->layout().toData(), before);
        EXPECT_EQ(doc->undoStack()->count(), steps);
        // Every refusal must also post a status message containing 无效.
        EXPECT_TRUE(f.dialog->statusText().contains(ss("无效")));
    }
}

TEST(ReportDesigner, AddsAndDeletesObjectsOfEveryKind)
{
    const ReportObject::Kind kinds[] = {ReportObject::Kind::Text, ReportObject::Kind::Line, ReportObject::Kind::Rect,
                                        ReportObject::Kind::Picture, ReportObject::Kind::LinesBand};
    DesignerFixture f;
    DesignerDocument* doc = f.dialog->document();
    const QByteArray original = doc->layout().toData();
    for (ReportObject::Kind kind : kinds) {
        SCOPED_TRACE(ReportObject::kindName(kind).toStdString());
        const qsizetype count = doc->layout().pages[0].objects.size();
        // Selection is cleared so addObject puts the new object on the page itself; a selected
        // band would take it as a child, as the next test shows.
        f.dialog->scene()->clearSelection();
        f.dialog->addObject(kind);
        ASSERT_EQ(doc->layout().pages[0].objects.size(), count + 1);
        const ReportObject& added = doc->layout().pages[0].objects.last();
        EXPECT_EQ(added.kind(), kind);
        // The suffix is 1 for each kind because every earlier addition is undone before the next
        // kind is added.
        EXPECT_EQ(added.name, ReportObject::kindName(kind) + QStringLiteral("1"));
        const DesignerRefs selected = f.dialog->scene()->selectedRefs();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(doc->object(selected[0])->name, added.name);
        f.dialog->deleteSelected();
        EXPECT_EQ(doc->layout().pages[0].objects.size(), count);
        // Two undos: the first brings back the deleted object, the second removes the addition,
        // leaving bytes equal to the original layout.
        doc->undoStack()->undo();
        ASSERT_EQ(doc->layout().pages[0].objects.size(), count + 1);
        doc->undoStack()->undo();
        EXPECT_EQ(doc->layout().toData(), original);
    }
}

TEST(ReportDesigner, NewTextsUseTheDefaultFontAndGoIntoTheChosenBand)
{
    DesignerFixture f;
    f.dialog->scene()->clearSelection();
    f.dialog->addObject(ReportObject::Kind::Text);
    // With nothing selected, a new text takes Arial at 9.75 points.
    EXPECT_EQ(f.object(QStringLiteral("Text1"))->fontFamily, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(f.object(QStringLiteral("Text1"))->fontSize, 9.75);

    // With the Lines band selected, the next text is added as its child and named Text2, since
    // Text1 already exists.
    f.select(QStringLiteral("Lines"));
    const qsizetype children = f.object(QStringLiteral("Lines"))->children.size();
    f.dialog->addObject(ReportObject::Kind::Text);
    EXPECT_EQ(f.object(QStringLiteral("Lines"))->children.size(), children + 1);
    const DesignerRef inBand = f.ref(QStringLiteral("Text2"));
    EXPECT_TRUE(inBand.isChild());
    // The child must fit one row of the band, its height at most rowHeight.
    EXPECT_LE(f.object(QStringLiteral("Text2"))->geometry.height(), f.object(QStringLiteral("Lines"))->rowHeight);
}

TEST(ReportDesigner, DeletingABandWithItsChildSelectedRemovesEachOnce)
{
    DesignerFixture f;
    DesignerDocument* doc = f.dialog->document();
    const QByteArray original = doc->layout().toData();
    // Lines is selected together with other objects that include its child. Each must be removed
    // once, and a single undo must bring back the exact original bytes, so the whole deletion is
    // one step.
    f.dialog->scene()->selectRefs({f.ref(QStringLiteral("Line0")), f.ref(QStringLiteral("Lines")),
                                   f.ref(QStringLiteral("Title"))});
    f.dialog->deleteSelected();
    EXPECT_EQ(f.object(QStringLiteral("Lines")), nullptr);
    EXPECT_EQ(f.object(QStringLiteral("Title")), nullptr);
    EXPECT_NE(f.object(QStringLiteral("BillCode")), nullptr);
    doc->undoStack()->undo();
    EXPECT_EQ(doc->layout().toData(), original);
}

TEST(ReportDesigner, FieldsAndFunctionsGoIntoTheSelectedText)
{
    DesignerFixture f;
    f.select(QStringLiteral("Address"));
    const QString before = f.object(QStringLiteral("Address"))->text;
    DesignerFieldTree* tree = f.dialog->fieldTree();
    // Emitting the tree's signal directly has the same effect as a double-click on the entry.
    emit tree->itemDoubleClicked(tree->findEntry(QStringLiteral("frxDBDataset1"), ss("收款日期")), 0);
    // A dataset field is appended after any existing text as [dataset."field"].
    EXPECT_EQ(f.object(QStringLiteral("Address"))->text, before + ss("[frxDBDataset1.\"收款日期\"]"));
    emit tree->itemDoubleClicked(tree->findEntry(QString(), QStringLiteral("AmtToCN")), 0);
    // A function entry, found under the empty dataset name, is appended as [AmtToCN()].
    EXPECT_TRUE(f.object(QStringLiteral("Address"))->text.endsWith(QStringLiteral("[AmtToCN()]")));

    // TitleLine takes no text, so the insertion must leave property("text") invalid and put the
    // refusal in the status text.
    f.select(QStringLiteral("TitleLine"));
    emit tree->itemDoubleClicked(tree->findEntry(QStringLiteral("frxDBDataset1"), ss("收款日期")), 0);
    EXPECT_EQ(f.object(QStringLiteral("TitleLine"))->property(QStringLiteral("text")), QVariant());
    EXPECT_FALSE(f.dialog->statusText().isEmpty());
}

TEST(ReportDesigner, DraggedItemsMoveOnTheGridAsOneEdit)
{
    DesignerFixture f;
    DesignerScene* scene = f.dialog->scene();
    const QRect before = f.object(QStringLiteral("Phone"))->geometry;
    DesignerObjectItem* item = scene->itemFor(f.ref(QStringLiteral("Phone")));
    // setPos moves the item as a drag would, by an offset of 123 by 47 that lies off the grid;
    // commitMoves then writes the move to the document.
    item->setPos(before.left() + 123, before.top() + 47);
    scene->commitMoves();
    const QPoint moved = f.object(QStringLiteral("Phone"))->geometry.topLeft();
    // The committed top-left must sit on multiples of the grid step and differ from the start.
    // With a grid step of 8 and a start at (100,40), the dragged point (223,87) must land on a
    // multiple of 8 on each axis.
    EXPECT_EQ(moved.x() % f.dialog->document()->gridStep(), 0);
    EXPECT_EQ(moved.y() % f.dialog->document()->gridStep(), 0);
    EXPECT_NE(moved, before.topLeft());
    f.dialog->document()->undoStack()->undo();
    EXPECT_EQ(f.object(QStringLiteral("Phone"))->geometry, before);
    // Undo must move the scene item back as well as the model.
    EXPECT_EQ(item->shownRect(), before);
}

TEST(ReportDesigner, PagesAreAddedA4WithTenMillimetreMarginsAndSetUp)
{
    DesignerFixture f;
    DesignerDocument* doc = f.dialog->document();
    f.dialog->addPage();
    ASSERT_EQ(doc->pageCount(), 2);
    const ReportPage& page = doc->layout().pages[1];
    // Sizes are in tenths of a millimetre: A4's 210 by 297 mm gives 2100 by 2970, and 10 mm
    // margins give 100.
    EXPECT_EQ(page.pageSize(), QSize(2100, 2970));
    EXPECT_EQ(QList<int>({page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}),
              QList<int>({100, 100, 100, 100}));
    // The added page becomes the scene's current page, index 1.
    EXPECT_EQ(f.dialog->scene()->currentPage(), 1);
    f.dialog->showPageSettings();
    ASSERT_TRUE(f.dialog->propertyPanel()->editValue(QStringLiteral("orientation"), QStringLiteral("landscape")));
    EXPECT_TRUE(doc->layout().pages[1].landscape);
    // In landscape the page is 2970 wide, and the scene rect must widen to that plus 200.
    EXPECT_EQ(f.dialog->scene()->sceneRect().width(), 2970 + 200);
    f.dialog->deletePage();
    EXPECT_EQ(doc->pageCount(), 1);
    // Deleting the last remaining page is refused. The count stays at 1, and the two undos then
    // reverse the first deletion and the orientation change, leaving page 1 in portrait.
    f.dialog->deletePage();
    EXPECT_EQ(doc->pageCount(), 1);
    doc->undoStack()->undo();
    doc->undoStack()->undo();
    EXPECT_FALSE(doc->layout().pages[1].landscape);
}

TEST(ReportDesigner, SavesAndLoadsBackEqual)
{
    DesignerFixture f;
    DesignerDocument* doc = f.dialog->document();
    f.select(QStringLiteral("Title"));
    ASSERT_TRUE(f.dialog->propertyPanel()->editValue(QStringLiteral("text"), ss("学费收据")));
    f.dialog->addObject(ReportObject::Kind::Rect);
    ASSERT_TRUE(doc->isModified());
    // Saving clears the modified flag, and f.layout, the object the dialog was built from, must
    // then match the document's layout.
    ASSERT_TRUE(f.dialog->saveLayout());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(f.layout.toData(), doc->layout().toData());

    ReportLayout loaded;
    QString error;
    // Loading the file afresh shows that the bytes on disk carry both edits.
    ASSERT_TRUE(loaded.load(f.fileName, &error)) << error.toStdString();
    EXPECT_EQ(loaded.toData(), doc->layout().toData());
    EXPECT_EQ(loaded.findObject(QStringLiteral("Title"))->text, ss("学费收据"));
}

TEST(ReportDesigner, ClosingWithEditsAsksAndSavesOnYes)
{
    DesignerFixture f;
    f.select(QStringLiteral("Title"));
    ASSERT_TRUE(f.dialog->propertyPanel()->editValue(QStringLiteral("text"), ss("新标题")));
    // Cancel on the save question keeps the dialog open, and Yes saves and closes it. The
    // fixture's prompter fails the test on any question it was not told to expect.
    f.prompts->expect(ss("报表已修改，是否保存？"), sys::Cancel);
    f.dialog->reject();
    EXPECT_TRUE(f.dialog->isVisible());
    f.prompts->expect(ss("报表已修改，是否保存？"), sys::Yes);
    f.dialog->reject();
    EXPECT_FALSE(f.dialog->isVisible());
    ReportLayout loaded;
    ASSERT_TRUE(loaded.load(f.fileName));
    EXPECT_EQ(loaded.findObject(QStringLiteral("Title"))->text, ss("新标题"));
}

TEST(ReportDesigner, PreviewPreparesTheEditedLayoutBlankOrWithSampleRows)
{
    DesignerFixture f;
    f.select(QStringLiteral("Title"));
    ASSERT_TRUE(f.dialog->propertyPanel()->editValue(QStringLiteral("text"), ss("预览标题")));
    // preparePreview works from the edited document, not the saved file, so the new title shows
    // without a save. With the receipt datasets a sample row's SK0001 appears; with no datasets
    // the single page is prepared blank.
    const PreparedReport sample = f.dialog->document()->preparePreview(report_testing::receiptDatasets());
    ASSERT_EQ(sample.pageCount(), 1);
    EXPECT_TRUE(sample.pageText(0).contains(ss("预览标题")));
    EXPECT_TRUE(sample.pageText(0).contains(QStringLiteral("SK0001")));
    const PreparedReport blank = f.dialog->document()->preparePreview({});
    ASSERT_EQ(blank.pageCount(), 1);
    EXPECT_FALSE(blank.pageText(0).contains(QStringLiteral("SK0001")));
}

TEST(ReportDesigner, GrabsThePageOffscreen)
{
    DesignerFixture f;
    f.select(QStringLiteral("Title"));
    // grab renders the dialog to a pixmap, and a null image would mean nothing was painted.
    const QImage shot = f.dialog->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Set to a folder to look at the designer as a user would.
    const QString folder = qEnvironmentVariable("SCHOOLRECEIPT_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("designer.png"))));
    }
}

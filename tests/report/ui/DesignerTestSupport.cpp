/*
 * Builds and tears down the DesignerFixture. The constructor copies the sample layout into a
 * temporary folder, loads it, installs a scripted prompter that fails the test on any unexpected
 * question, and opens the designer on the copy. The lookup helpers turn object names into
 * references through the designer's document.
 */
#include "DesignerTestSupport.h"

#include "ReportTestHelpers.h"
#include "platform/report/DesignerDocument.h"
#include "platform/report/ui/DesignerScene.h"

#include <QFile>
#include <gtest/gtest.h>

namespace report_testing {

DesignerFixture::DesignerFixture()
{
    registerAmtToCNStandIn();
    fileName = folder.file(QStringLiteral("ss_sale1.fr3"));
    // Working on a copy keeps the designer's saves away from the sample file.
    QFile::copy(sampleLayoutPath(), fileName);
    QString error;
    EXPECT_TRUE(layout.load(fileName, &error)) << error.toStdString();
    // The prompter is installed before the dialog is created, so any question the dialog asks goes
    // through the script.
    prompts = std::make_shared<sys::ScriptedPrompter>([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    sys::setPrompter(prompts);
    dialog = std::make_unique<report::TForm_ReportDesigner>(layout, fileName, receiptDatasets());
    dialog->show();
}

DesignerFixture::~DesignerFixture()
{
    // Closing with edits would ask; the tests leave that question to their own cases.
    dialog->document()->undoStack()->setClean();
    // The dialog is destroyed before the prompter is checked and removed, so any question asked
    // during close is still scripted and counted.
    dialog.reset();
    EXPECT_TRUE(prompts->allAnswered()) << prompts->pending().join(QLatin1Char('|')).toStdString();
    sys::setPrompter(nullptr);
}

report::DesignerRef DesignerFixture::ref(const QString& name) const
{
    const report::DesignerDocument* doc = dialog->document();
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const report::DesignerRef& r : doc->objectsOnPage(p))
            if (doc->object(r)->name == name)
                return r;
    return {};
}

const report::ReportObject* DesignerFixture::object(const QString& name) const
{
    return dialog->document()->object(ref(name));
}

void DesignerFixture::select(const QString& name) const
{
    dialog->scene()->selectRefs({ref(name)});
}

} // namespace report_testing

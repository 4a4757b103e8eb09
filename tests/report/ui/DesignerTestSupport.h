#pragma once

#include "platform/report/DesignerRef.h"
#include "platform/report/ui/TForm_ReportDesigner.h"
#include "platform/sys/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <memory>

namespace report_testing {

// The designer shown on a copy of the sample layout, with the receipt datasets, a scripted
// prompter and a temporary file to save into.
struct DesignerFixture
{
    DesignerFixture();
    ~DesignerFixture();

    testing_support::TempFolder folder;
    QString fileName;
    report::ReportLayout layout;
    std::shared_ptr<sys::ScriptedPrompter> prompts;
    std::unique_ptr<report::TForm_ReportDesigner> dialog;

    // The object of that name on the first page, as a reference.
    report::DesignerRef ref(const QString& name) const;
    const report::ReportObject* object(const QString& name) const;
    void select(const QString& name) const;
};

} // namespace report_testing

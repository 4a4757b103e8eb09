/*
 * Declares the master data import window, which has the single template link Label5 and overrides
 * ImportWizard's three pure virtual hooks.
 */
#pragma once

#include "ImportWizard.h"

// 数据导入: charge items (ImportMode 0) or students (ImportMode 1).
class TForm_AA_InToData_Excel3 : public ImportWizard
{
public:
    explicit TForm_AA_InToData_Excel3(QWidget* parent = nullptr);

    void Label5Click();

protected:
    dataimport::ImportKind mappingKind() const override;
    dataimport::ImportRunResult runImport(const sheet::SheetTable& sheet, const dataimport::ImportMapping& mapping,
                                          const dataimport::ImportProgress& progress) override;
    void fillKinds() override;
};

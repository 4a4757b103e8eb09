/*
 * Declares the receipt import window, with its second template link Label7 and the click handlers
 * the constructor wires to both links.
 */
#pragma once

#include "ImportWizard.h"

// 导入收据: receipts from line rows (ImportMode 0) or item columns (ImportMode 1).
class TForm_AA_InToData_Excel1 : public ImportWizard
{
public:
    explicit TForm_AA_InToData_Excel1(QWidget* parent = nullptr);

    // Created in the constructor and hidden by fillKinds when ImportMode is not 0.
    ClickLabel* Label7;

    void Label5Click();
    void Label7Click();

protected:
    dataimport::ImportKind mappingKind() const override;
    dataimport::ImportRunResult runImport(const sheet::SheetTable& sheet, const dataimport::ImportMapping& mapping,
                                          const dataimport::ImportProgress& progress) override;
    void fillKinds() override;
};

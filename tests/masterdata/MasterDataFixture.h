#pragma once

#include "entry_ui/EntryUiFixture.h"
#include "masterdata/ui/DialogRunner.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <functional>

// The entry fixture plus a dialog runner: a dialog opened by a window is shown, handed
// to the test's script and closed afterwards.
class MasterDataTest : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        masterdata::setDialogRunner([this](QDialog& d) {
            d.show();
            if (m_onDialog)
                m_onDialog(d);
            const int result = d.result();
            d.hide();
            return result;
        });
    }
    void TearDown() override
    {
        masterdata::setDialogRunner({});
        EntryUiTest::TearDown();
    }
    // The captions of a context menu, "-" for a separator.
    static QStringList menuCaptions(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    std::function<void(QDialog&)> m_onDialog;
};

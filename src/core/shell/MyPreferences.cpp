#include "MyPreferences.h"

#include "core/ProgramState.h"
#include "core/SharedSql.h"

MyPreferences CurrentPreferences()
{
    const ProgramState& s = State();
    return {s.IdleLockMinutes, s.PreviewBeforePrint, s.PreviewAfterSave};
}

int IdleMinutesFromText(const QString& text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    return ok && minutes >= 0 ? minutes : 0;
}

bool SaveMyPreferences(const MyPreferences& p)
{
    if (!UpdateRows(QStringLiteral("aa_staff"), QStringLiteral("idlemin=?,printpreview=?,defaultprint=?"),
                    QStringLiteral("name=?"),
                    {p.idleMinutes, p.printPreview ? 1 : 0, p.defaultPrint ? 1 : 0, State().CurOperatorName}))
        return false;
    ProgramState& s = State();
    s.IdleLockMinutes = p.idleMinutes;
    s.PreviewBeforePrint = p.printPreview;
    s.PreviewAfterSave = p.defaultPrint;
    return true;
}

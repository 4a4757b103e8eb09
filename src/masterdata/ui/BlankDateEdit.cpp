#include "BlankDateEdit.h"

#include "platform/text/DateText.h"

#include <QKeyEvent>

namespace {
const QDate BlankDate(1900, 1, 1);
}

BlankDateEdit::BlankDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(BlankDate);
    setSpecialValueText(QStringLiteral("    -  -"));
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_setting)
            return;
        m_text = d == BlankDate ? QString() : text::dateText(d);
    });
    setBlank();
}

void BlankDateEdit::setDateText(const QString& value)
{
    const QDateTime at = text::parseDateTime(value);
    if (!at.isValid()) {
        setBlank();
        return;
    }
    m_setting = true;
    setDate(at.date());
    m_setting = false;
    m_text = text::dateText(at.date());
}

void BlankDateEdit::setBlank()
{
    m_setting = true;
    setDate(BlankDate);
    m_setting = false;
    m_text.clear();
}

void BlankDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        setBlank();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

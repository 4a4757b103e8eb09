#include "BlankDateEdit.h"

#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

#include <QCalendarWidget>
#include <QKeyEvent>

BlankDateEdit::BlankDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // Moving about the open calendar of a blank picker chooses nothing: only a pick
        // (below) or a typed date dates it, and Esc leaves it blank.
        if (m_setting || (m_blank && calendarWidget()->isVisible()))
            return;
        m_blank = false;
        m_text = text::dateText(d);
    });
    // A pick of the date already shown (today on a blank picker) changes no date, yet dates it.
    auto picked = [this](const QDate& d) {
        if (!m_blank)
            return;
        showDated(d);
    };
    connect(calendarWidget(), &QCalendarWidget::clicked, this, picked);
    connect(calendarWidget(), &QCalendarWidget::activated, this, picked);
    setBlank();
}

void BlankDateEdit::setDateText(const QString& value)
{
    const QDateTime at = text::parseDateTime(value);
    if (!at.isValid()) {
        setBlank();
        return;
    }
    showDated(at.date());
}

void BlankDateEdit::setBlank()
{
    m_blank = true;
    m_text.clear();
    setDateQuietly(sys::today());
    refreshText();
}

void BlankDateEdit::showDated(const QDate& date)
{
    m_blank = false;
    m_text = text::dateText(date);
    setDateQuietly(date);
    refreshText();
}

void BlankDateEdit::setDateQuietly(const QDate& date)
{
    m_setting = true;
    setDate(date);
    m_setting = false;
}

void BlankDateEdit::refreshText()
{
    // setDate() leaves the shown text alone when the date stays; this redraws it from
    // textFromDateTime() all the same.
    setSpecialValueText(specialValueText());
}

QString BlankDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return m_blank && !m_measuring ? QString::fromLatin1(BlankText) : QDateEdit::textFromDateTime(dateTime);
}

QSize BlankDateEdit::sizeHint() const
{
    m_measuring = true;
    const QSize size = QDateEdit::sizeHint();
    m_measuring = false;
    return size;
}

QSize BlankDateEdit::minimumSizeHint() const
{
    m_measuring = true;
    const QSize size = QDateEdit::minimumSizeHint();
    m_measuring = false;
    return size;
}

void BlankDateEdit::stepBy(int steps)
{
    if (m_blank) {
        // The first step out of a blank picker shows its date, today.
        showDated(sys::today());
        setSelectedSection(QDateTimeEdit::DaySection);
        return;
    }
    QDateEdit::stepBy(steps);
}

void BlankDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        setBlank();
        return;
    }
    const bool digit = !event->text().isEmpty() && event->text().at(0).isDigit();
    if (m_movedOn && event->text() == QLatin1String("-")) {
        // The dash typed after a full year or month: the picker has moved on already.
        m_movedOn = false;
        event->accept();
        return;
    }
    if (m_blank && digit) {
        // Typed digits fill in a date from its year on.
        showDated(sys::today());
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    const QDateTimeEdit::Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOn = digit && currentSection() != before;
}

void BlankDateEdit::mousePressEvent(QMouseEvent* event)
{
    // The calendar opens on the picker's date: today when blank.
    if (m_blank)
        setDateQuietly(sys::today());
    QDateEdit::mousePressEvent(event);
}

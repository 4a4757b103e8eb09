#pragma once

#include <QDateEdit>

// A date picker that can be blank: it then shows "    -  -" while its date is today, so
// the calendar, the arrow keys and typed digits all start from today. Typing or picking a
// date makes it dated; Backspace or Delete blanks it. dateText() is what is compared and
// saved: "" when blank.
class BlankDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    static constexpr const char* BlankText = "    -  -";

    explicit BlankDateEdit(QWidget* parent = nullptr);

    QString dateText() const { return m_text; }
    bool isBlank() const { return m_blank; }
    // An empty or unreadable text blanks the picker.
    void setDateText(const QString& text);
    void setBlank();

    void stepBy(int steps) override;
    // As wide as a date, blank or not.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows `date` as a dated picker and takes it as the date text, without the round
    // through dateChanged.
    void showDated(const QDate& date);
    // The date set without passing through dateChanged's handling.
    void setDateQuietly(const QDate& date);
    void refreshText();

    QString m_text;
    bool m_blank = true;
    bool m_setting = false;
    mutable bool m_measuring = false;
    bool m_movedOn = false; // the last digit filled a section and moved to the next
};

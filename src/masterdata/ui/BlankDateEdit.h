#pragma once

#include <QDateEdit>

// A date picker that can be blank ("    -  -"): Backspace or Delete blanks it, picking a
// date makes it dated. dateText() is what is compared and saved: "" when blank.
class BlankDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit BlankDateEdit(QWidget* parent = nullptr);

    QString dateText() const { return m_text; }
    // An empty or unreadable text blanks the picker.
    void setDateText(const QString& text);
    void setBlank();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    bool m_setting = false;
};

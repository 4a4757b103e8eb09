#pragma once

#include "HintFrame.h"

#include <QString>

class QLabel;

// The wait window, shown while the user-interface thread works.
class TForm_XT_MyHint : public HintFrame
{
public:
    explicit TForm_XT_MyHint(QWidget* parent = nullptr);
    QLabel* StaticText1;

    static const QString DefaultText;
};

// The one wait window of the program, made at start-up (or at first use).
TForm_XT_MyHint* Form_XT_MyHint();
void CreateSharedWindows();
void DestroySharedWindows();

// Shows the wait window with a text for the life of the object, then hides it and puts the
// default text back.
class WaitHint
{
public:
    explicit WaitHint(const QString& text = TForm_XT_MyHint::DefaultText);
    ~WaitHint();
    WaitHint(const WaitHint&) = delete;
    WaitHint& operator=(const WaitHint&) = delete;
};

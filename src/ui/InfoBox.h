#pragma once

#include <QString>

// The information box that carries nearly every message: caption "提示", one OK button.
void ShowInfoBox(const QString& text);

// The standard error box for an exception: the program's title as caption, error icon.
void ShowExceptionBox(const QString& message);

// The message of the exception being handled (inside a catch block); empty when unknown.
QString CurrentExceptionMessage();

#pragma once

#include <QString>

// Evaluates a line-amount formula of numbers, + - * / and brackets ((), [], {}). The
// result is the value in the general number form, rounded to six decimals, or an error
// text that begins with "公式错误". Never throws; no database, no message.
QString EvaluateFormula(const QString& formula);

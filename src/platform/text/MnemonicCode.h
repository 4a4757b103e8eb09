#pragma once

#include <QString>

// The mnemonic code (initials of the syllables) of a name, for the namecode columns:
// "张三" → "ZS", "王小明A班" → "WXMAB". ASCII letters and digits are kept, other
// characters without a reading are dropped; an empty text gives an empty code. Never fails.
QString GetMnemonicCode(const QString& text);

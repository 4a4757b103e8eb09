#pragma once

#include <QString>

// Percent-encoding of a form value: letters, digits and "-_.~" stay as they are, every
// other character becomes "%XX" for each byte of its UTF-8 form, or of its GBK form (the
// code page the second gateway reads). "&", "=", "+", "%" and blanks are always encoded,
// so the value cannot break the form line. A character GBK cannot hold is sent as "?".
QString UrlEncodeUtf8(const QString& text);
QString UrlEncodeAnsi(const QString& text);

#pragma once

class QCoreApplication;

namespace text {

// The program speaks Chinese: China as the default locale (month and weekday names,
// calendars) and Qt's own Chinese texts on standard buttons and dialogs. False when the
// translation file is missing; the locale is set all the same.
bool installChineseLocale(QCoreApplication& app);

} // namespace text

#include "ShellTexts.h"

#include <QStringList>

QString SubText(const QString& text, int start, int count)
{
    if (start > text.size() || count < 1)
        return {};
    if (start < 1)
        start = 1;
    return text.mid(start - 1, count);
}

QString TabKey(const QString& caption)
{
    if (caption == ReceiptEntryCaption)
        return caption;
    return caption + QStringLiteral("      ");
}

QString CaptionOfTabKey(const QString& key)
{
    if (key == ReceiptEntryCaption)
        return key;
    return key.left(key.size() - 6);
}

std::array<int, 8> StatusPanelWidths(int windowWidth)
{
    static constexpr double shares[7] = {0.05, 0.1, 0.3, 0.1, 0.25, 0.1, 0.1};
    std::array<int, 8> widths{};
    for (int i = 0; i < 7; ++i)
        widths[i] = int(windowWidth * shares[i]);
    widths[7] = 50;
    return widths;
}

QString FormatVersionText(const QString& version, int buildNumber)
{
    QString text = QStringLiteral("()");
    const QStringList parts = version.split(QLatin1Char('.'));
    QList<int> numbers;
    bool good = !version.isEmpty() && parts.size() <= 4;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        good = good && ok && n >= 0 && n <= 65535;
        numbers << n;
    }
    if (good) {
        while (numbers.size() < 4)
            numbers << 0;
        text = QStringLiteral("%1.%2.%3.%4")
                   .arg(numbers[0])
                   .arg(numbers[1])
                   .arg(numbers[2])
                   .arg(numbers[3], 4, 10, QLatin1Char('0'));
    }
    return text + QStringLiteral("(Build") + QString::number(buildNumber) + QLatin1Char(')');
}

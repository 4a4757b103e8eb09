#include "ReleaseNotesLayout.h"

#include <QStringList>

QList<TextSpan> ReleaseNotesSpans(const QString& text)
{
    QList<TextSpan> spans;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<int> starts;
    int pos = 0;
    for (const QString& line : lines) {
        starts << pos;
        pos += line.size() + 1;
    }
    if (lines.size() >= 4) {
        const int begin = starts[1];
        const int end = starts[3] + lines[3].size();
        spans.append({TextSpan::Contact, begin, end - begin});
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.contains(QStringLiteral("升级内容："))) {
            const int at = line.indexOf(QStringLiteral("升级内容：")) - 8;
            if (at >= 0)
                spans.append({TextSpan::Heading, starts[i] + at, 13});
        } else if (line.contains(QStringLiteral("正式版发布！"))) {
            spans.append({TextSpan::Closing, starts[i], std::min(14, int(line.size()))});
        }
    }
    return spans;
}

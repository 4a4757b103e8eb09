#pragma once

#include <QList>
#include <QString>

// Where the release notes are highlighted: the contact lines green, each release heading
// red and bold, the closing line maroon and bold. Positions count characters from 0 with
// one character per line break.
struct TextSpan
{
    enum Kind { Contact, Heading, Closing };
    Kind kind;
    int start;
    int length;
};

QList<TextSpan> ReleaseNotesSpans(const QString& text);

#include "LargeSheetFixture.h"

#include "ZipFixture.h"

namespace {

const QByteArray Student = QStringLiteral("学员").toUtf8();
const QByteArray Number = QStringLiteral("号").toUtf8();
const QByteArray Column = QStringLiteral("列").toUtf8();

QByteArray columnName(int c)
{
    QByteArray name;
    for (int n = c + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

QByteArray cellBytes(int r, int c)
{
    const QByteArray row = QByteArray::number(r);
    return c % 2 == 0 ? Student + row + Number + QByteArray::number(c) : row + '.' + QByteArray::number(c);
}

QByteArray headingBytes(int c)
{
    return Column + QByteArray::number(c + 1);
}

} // namespace

QString largeCellText(int r, int c)
{
    return QString::fromUtf8(cellBytes(r, c));
}

QString largeHeading(int c)
{
    return QString::fromUtf8(headingBytes(c));
}

bool writeInlineStringSheet(const QString& path, int rows, int columns)
{
    const StreamedPart sheet = streamedSheet(rows + 1, [columns](int i) {
        const QByteArray r = QByteArray::number(i + 1);
        QByteArray out = "<row r=\"" + r + "\">";
        for (int c = 0; c < columns; ++c) {
            out += "<c r=\"" + columnName(c) + r;
            if (i > 0 && c % 2 == 1)
                out += "\" t=\"n\"><v>" + cellBytes(i - 1, c) + "</v></c>";
            else
                out += "\" t=\"inlineStr\"><is><t>" + (i == 0 ? headingBytes(c) : cellBytes(i - 1, c)) + "</t></is></c>";
        }
        return out + "</row>";
    });
    return writeStreamedWorkbook(path, {sheet});
}

bool writeSharedStringSheet(const QString& path, int rows, int columns)
{
    const StreamedPart strings = streamedSharedStrings((rows + 1) * columns, [columns](int index) {
        const int i = index / columns;
        const int c = index % columns;
        return "<si><t>" + (i == 0 ? headingBytes(c) : cellBytes(i - 1, c)) + "</t></si>";
    });
    const StreamedPart sheet = streamedSheet(rows + 1, [columns](int i) {
        const QByteArray r = QByteArray::number(i + 1);
        QByteArray out = "<row r=\"" + r + "\" spans=\"1:" + QByteArray::number(columns) + "\">";
        for (int c = 0; c < columns; ++c)
            out += "<c r=\"" + columnName(c) + r + "\" s=\"1\" t=\"s\"><v>" + QByteArray::number(qint64(i) * columns + c) + "</v></c>";
        return out + "</row>";
    });
    return writeStreamedWorkbook(path, {sheet, strings});
}

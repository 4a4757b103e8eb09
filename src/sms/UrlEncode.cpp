#include "UrlEncode.h"

#include <QByteArray>
#include <QStringEncoder>

QString UrlEncodeUtf8(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString UrlEncodeAnsi(const QString& text)
{
    // An encoder per call: the sender thread and the user-interface thread both encode.
    QStringEncoder gbk("GBK");
    QByteArray bytes = gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toLocal8Bit();
    return QString::fromLatin1(bytes.toPercentEncoding());
}

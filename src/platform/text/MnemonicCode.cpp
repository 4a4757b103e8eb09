#include "MnemonicCode.h"

#include <QList>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// A transliterator is expensive to build and not safe to share between threads.
icu::Transliterator* hanToAscii()
{
    thread_local std::unique_ptr<icu::Transliterator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    return instance.get();
}

bool isAsciiAlnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

QString GetMnemonicCode(const QString& text)
{
    QString code;
    if (text.isEmpty())
        return code;
    icu::Transliterator* t = hanToAscii();
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            if (isAsciiAlnum(c))
                code += QChar(static_cast<char16_t>(c));
            continue;
        }
        if (!t)
            continue;
        icu::UnicodeString s(static_cast<UChar32>(c));
        t->transliterate(s);
        for (int i = 0; i < s.length(); ++i) {
            const UChar u = s.charAt(i);
            if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
                code += QChar(u).toUpper();
                break;
            }
        }
    }
    return code;
}

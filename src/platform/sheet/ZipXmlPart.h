#pragma once

#include "SheetLimits.h"
#include "Workbook.h"

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace sheet {

// The refusal of a damaged .xlsx file: what is wrong, and what the user can do about it.
[[noreturn]] void refuseDamagedFile(const QString& what);

// One XML part of a zip archive, inflated piece by piece while it is parsed, so a part is
// never held whole in memory. Throws SheetError, in words about the file and never naming
// the part, when the part is missing, inflates past its bound, holds a run longer than any
// token of an honest file (SheetLimits::maxRunBytes, checked as the bytes are inflated,
// before the XML reader buffers the token), is no well-formed XML or declares a document
// type (entity bombs). The bound: `maxBytes` at any compression, more only at an honest
// ratio to its packed size. The progress hears of every piece inflated (bytes so far of
// what the archive announces); when it says stop, the read throws ReadCancelled.
class ZipXmlPart
{
public:
    ZipXmlPart(zip_t* zip, const QString& name, qint64 maxBytes, const SheetLimits& limits,
               const ReadProgress& progress = {});
    ~ZipXmlPart();
    ZipXmlPart(const ZipXmlPart&) = delete;
    ZipXmlPart& operator=(const ZipXmlPart&) = delete;

    static bool exists(zip_t* zip, const QString& name);

    // Calls onRoot(localName) at the document element, which the callback reads on with
    // children() or text(); then reads to the end of the part.
    template <typename F> void document(F&& onRoot);
    // Calls onChild(localName) at each child element of the current element; the callback
    // consumes that child (children() or text()), or it is skipped for it. The name
    // is a view that ends when the callback reads on.
    template <typename F> void children(F&& onChild);
    // The text inside the current element, through its end tag; a text longer than a cell
    // may hold is refused.
    QString text();
    // Refuses, as a damaged file, a text longer than a cell may hold.
    void checkTextLength(qint64 length) const;
    // The attribute of the current element with that local name (any prefix).
    QString attribute(QLatin1StringView localName) const;
    // All attributes of the current element, by local name; a copy that stays valid as
    // the part reads on.
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }

private:
    // The inflated bytes of the entry, up to the part's limit, with no run between two '<'
    // longer than the limit (no '<' may stand inside a tag, so such a run bounds the tag
    // and the text after it). Stops with -1, saying why, at the first piece past a bound or
    // when the progress says stop: the XML reader then reports the document cut short.
    class EntryDevice : public QIODevice
    {
    public:
        enum class Stop { None, Damaged, TooLarge, LongRun, Cancelled };
        EntryDevice(zip_file_t* file, qint64 maxBytes, qint64 maxRunBytes, qint64 expected, const ReadProgress& progress);
        ~EntryDevice() override;
        bool isSequential() const override { return true; }
        Stop stop() const { return m_stop; }

    protected:
        qint64 readData(char* data, qint64 maxSize) override;
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        bool runTooLong(const char* data, qint64 size);

        zip_file_t* m_file;
        qint64 m_maxBytes;
        qint64 m_maxRunBytes;
        qint64 m_expected;
        ReadProgress m_progress;
        qint64 m_inflated = 0;
        qint64 m_run = 0; // bytes since the last '<'
        Stop m_stop = Stop::None;
    };

    QXmlStreamReader::TokenType next();
    [[noreturn]] void refuseStoppedRead() const;

    SheetLimits m_limits;
    qint64 m_maxBytes = 0; // the bound of this part
    std::unique_ptr<EntryDevice> m_device;
    QXmlStreamReader m_xml;
    qint64 m_depth = 0; // open elements, to tell whether a callback consumed its element
};

template <typename F> void ZipXmlPart::document(F&& onRoot)
{
    children(onRoot);
}

template <typename F> void ZipXmlPart::children(F&& onChild)
{
    const qint64 depth = m_depth;
    for (;;) {
        const QXmlStreamReader::TokenType token = next();
        if ((token == QXmlStreamReader::EndElement && m_depth < depth) || token == QXmlStreamReader::EndDocument)
            return;
        if (token == QXmlStreamReader::StartElement) {
            const qint64 childDepth = m_depth;
            onChild(m_xml.name());
            while (m_depth >= childDepth)
                next();
        }
    }
}

} // namespace sheet

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace text {

// A small INI file: sections and keys compared without case, values kept as written.
// Written back through QSaveFile, so a failed write never leaves half a file.
class IniFile
{
public:
    bool load(const QString& path);  // false when the file cannot be read (then empty)
    bool save(const QString& path) const;

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A missing key or a value that is not an integer gives the fallback.
    int intValue(const QString& section, const QString& key, int fallback) const;
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; std::vector<Entry> entries; };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    std::vector<Section> m_sections;
};

} // namespace text

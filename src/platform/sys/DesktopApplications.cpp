/*
 * Finds the application that opens files of the given MIME types. listFiles builds candidate list
 * paths in precedence order, and readList parses each file into group, type and ids.
 * desktopApplicationFor makes three passes: defaults, then added associations, then each
 * application folder's mimeinfo.cache. Every candidate is checked against ids removed so far and
 * against the desktop files present on disk.
 */
#include "DesktopApplications.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>

namespace sys {

namespace {

// Group -> MIME type -> desktop ids of one list file. Keys hold '/', which QSettings
// would take for groups, so the file is read by hand.
using AssociationList = QHash<QString, QHash<QString, QStringList>>;

// A missing or unreadable file gives an empty list. Lines starting with '#' are skipped, lines
// before any header fall under the empty group name, and a repeated key appends its ids.
AssociationList readList(const QString& path)
{
    AssociationList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return list;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0 && !line.startsWith(QLatin1Char('#'))) {
            QStringList ids;
            for (const QString& id : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                ids << id.trimmed();
            list[group][line.left(eq).trimmed()] += ids;
        }
    }
    return list;
}

QStringList applicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// A desktop id names <folder>/<id>, or with its first dashes as subfolders (kde4-a.desktop).
bool installed(const QString& id)
{
    // The id is tried as written, then with each leading dash turned into a subfolder in turn:
    // "kde4-a.desktop" is tried, then "kde4/a.desktop".
    for (const QString& folder : applicationFolders()) {
        QString relative = id;
        for (;;) {
            if (QFileInfo(folder + QLatin1Char('/') + relative).isFile())
                return true;
            const qsizetype dash = relative.indexOf(QLatin1Char('-'));
            if (dash < 0)
                break;
            relative[dash] = QLatin1Char('/');
        }
    }
    return false;
}

// The list files in the order the rules give them.
QStringList listFiles()
{
    QStringList desktops;
    // "GNOME:Unity" gives "gnome-mimeapps.list" then "unity-mimeapps.list", both ahead of the
    // plain mimeapps.list.
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList files;
    // Configuration folders come before application folders, and within each folder the
    // desktop-specific files come first.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString& name : desktops)
            files << folder + QLatin1Char('/') + name;
    for (const QString& folder : applicationFolders()) {
        for (const QString& name : desktops)
            files << folder + QLatin1Char('/') + name;
        files << folder + QStringLiteral("/defaults.list"); // the older name of the defaults
    }
    return files;
}

} // namespace

QString desktopApplicationFor(const QStringList& mimeTypes)
{
    const QString defaults = QStringLiteral("Default Applications");
    const QString added = QStringLiteral("Added Associations");
    const QString removed = QStringLiteral("Removed Associations");
    QList<AssociationList> lists;
    for (const QString& file : listFiles())
        lists << readList(file);

    QStringList removedIds;
    auto usable = [&](const QString& id) { return !removedIds.contains(id) && installed(id); };
    // A default counts unless a list of higher precedence removed it.
    for (const AssociationList& list : lists) {
        for (const QString& type : mimeTypes) {
            for (const QString& id : list.value(defaults).value(type))
                if (usable(id))
                    return id;
            // A list's removals are added after its defaults for that type were tried, so they bar
            // only later checks.
            removedIds += list.value(removed).value(type);
        }
    }
    // Removals start over for added associations; here a list's removals count before its own
    // additions.
    removedIds.clear();
    for (const AssociationList& list : lists) {
        for (const QString& type : mimeTypes) {
            removedIds += list.value(removed).value(type);
            for (const QString& id : list.value(added).value(type))
                if (usable(id))
                    return id;
        }
    }
    // The cache pass still skips every id that any list removed during the second pass.
    for (const QString& folder : applicationFolders()) {
        const AssociationList cache = readList(folder + QStringLiteral("/mimeinfo.cache"));
        for (const QString& type : mimeTypes)
            for (const QString& id : cache.value(QStringLiteral("MIME Cache")).value(type))
                if (usable(id))
                    return id;
    }
    return {};
}

} // namespace sys

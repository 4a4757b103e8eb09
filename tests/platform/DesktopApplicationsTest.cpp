#include "platform/sys/DesktopApplications.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A desktop of its own: every XDG folder inside a temporary one, for the life of the object.
class OwnDesktop
{
public:
    OwnDesktop()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"})
            m_saved.append({name, qgetenv(name)});
        set("XDG_CONFIG_HOME", QStringLiteral("config"));
        set("XDG_CONFIG_DIRS", QStringLiteral("etc"));
        set("XDG_DATA_HOME", QStringLiteral("data"));
        set("XDG_DATA_DIRS", QStringLiteral("usr"));
        qputenv("XDG_CURRENT_DESKTOP", "Test");
    }
    ~OwnDesktop()
    {
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    void write(const QString& relative, const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(m_folder.file(relative)).absolutePath());
        testing_support::writeBytes(m_folder.file(relative), text);
    }

private:
    void set(const char* name, const QString& relative)
    {
        QDir().mkpath(m_folder.file(relative));
        qputenv(name, m_folder.file(relative).toUtf8());
    }
    testing_support::TempFolder m_folder;
    QList<std::pair<const char*, QByteArray>> m_saved;
};

const QStringList Xls = {QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/x-msexcel")};

} // namespace

TEST(DesktopApplications, ADesktopWithoutAProgramForTheTypeHasNone)
{
    OwnDesktop desktop;
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QString());
    // A program that declares the type but is not installed opens nothing.
    desktop.write(QStringLiteral("usr/applications/mimeinfo.cache"),
                  "[MIME Cache]\napplication/vnd.ms-excel=calc.desktop;\n");
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QString());
    // Nor does one for another type.
    desktop.write(QStringLiteral("usr/applications/writer.desktop"), "[Desktop Entry]\n");
    desktop.write(QStringLiteral("usr/applications/mimeinfo.cache"),
                  "[MIME Cache]\napplication/vnd.oasis.opendocument.text=writer.desktop;\n");
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QString());
}

TEST(DesktopApplications, TheRulesOfTheMimeApplicationLists)
{
    OwnDesktop desktop;
    desktop.write(QStringLiteral("usr/applications/calc.desktop"), "[Desktop Entry]\n");
    desktop.write(QStringLiteral("usr/applications/kde/sheets.desktop"), "[Desktop Entry]\n");
    desktop.write(QStringLiteral("data/applications/viewer.desktop"), "[Desktop Entry]\n");
    // Declared by the installed program, under the type's other name.
    desktop.write(QStringLiteral("usr/applications/mimeinfo.cache"),
                  "[MIME Cache]\napplication/x-msexcel=missing.desktop;calc.desktop;\n");
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QStringLiteral("calc.desktop"));
    // The user's list removes it.
    desktop.write(QStringLiteral("config/mimeapps.list"), "[Removed Associations]\napplication/x-msexcel=calc.desktop\n");
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QString());
    // An added association counts; its id names a subfolder by its dash.
    desktop.write(QStringLiteral("etc/mimeapps.list"), "[Added Associations]\napplication/vnd.ms-excel=kde-sheets.desktop;\n");
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QStringLiteral("kde-sheets.desktop"));
    // A default wins, the desktop's own list first.
    desktop.write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\napplication/vnd.ms-excel=calc.desktop\n");
    desktop.write(QStringLiteral("config/test-mimeapps.list"),
                  "# the desktop's choice\n[Default Applications]\napplication/vnd.ms-excel=gone.desktop;viewer.desktop\n");
    EXPECT_EQ(sys::desktopApplicationFor(Xls), QStringLiteral("viewer.desktop"));
}

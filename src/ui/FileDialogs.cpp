#include "FileDialogs.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

enum Column { Name, Size, Type, Modified };

// Qt's file model writes sizes and dates in the machine's locale and leaves "Folder"
// untranslated; these columns are written here in the program's (Chinese) locale.
class ChineseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case Size:
            return files->isDir(source) ? QString() : FileSizeText(files->size(source));
        case Type:
            if (QFileInfo(files->filePath(source)).isRoot())
                return QStringLiteral("驱动器");
            if (files->isDir(source))
                return QStringLiteral("文件夹");
            break;
        case Modified:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QString FileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    double value = double(bytes) / 1024;
    int unit = 0;
    const char* units[] = {"KB", "MB", "GB", "TB"};
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QLocale().toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& caption, const QString& path,
                                            const QString& filter, QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, path, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setProxyModel(new ChineseFileColumns(dialog.get()));
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Qt sizes these columns for short English texts; they take what their texts need.
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(Name, QHeaderView::Stretch);
        for (int column : {Size, Type, Modified})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    dialog->resize(820, 500);
    return dialog;
}

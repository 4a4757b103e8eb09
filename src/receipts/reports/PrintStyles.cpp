#include "PrintStyles.h"

#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

PrintStyleRow styleRow(const db::Query& q)
{
    PrintStyleRow r;
    r.recId = q.asInt(QStringLiteral("RecID"));
    r.styleName = q.asString(QStringLiteral("stylename"));
    r.customHeader = q.asString(QStringLiteral("MydefineName"));
    r.printFile = q.asString(QStringLiteral("PrintFile"));
    r.isDefault = q.asBool(QStringLiteral("defaultstyle"));
    r.curNo = q.asInt(QStringLiteral("curno"));
    return r;
}

// Writes the copy beside the target and renames it over, so the target is either the old
// file or the whole new one.
bool copyOver(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace

std::vector<PrintStyleRow> LoadPrintStyles()
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from pr_printcfg order by defaultstyle desc,RecID asc"));
    std::vector<PrintStyleRow> rows;
    for (; !q.eof(); q.next())
        rows.push_back(styleRow(q));
    q.close();
    return rows;
}

std::optional<PrintStyleRow> ReadPrintStyle(int recId)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from pr_printcfg where RecID=?"), {recId});
    std::optional<PrintStyleRow> row;
    if (!q.eof())
        row = styleRow(q);
    q.close();
    return row;
}

QString StyleLayoutPath(const QString& printFile)
{
    if (printFile.isEmpty() || printFile != QFileInfo(printFile).fileName() || printFile == QLatin1String("..")
        || printFile.contains(QLatin1Char('\\')))
        return {};
    return AppPath(QStringLiteral("Print/") + printFile);
}

QString FactorySamplePath()
{
    return AppPath(QStringLiteral("Print_bak/Sample.fr3"));
}

bool StyleNameTaken(const QString& name)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select count(RecID) as iCnt from pr_printcfg where stylename=?"), {name});
    const bool taken = q.asInt(QStringLiteral("iCnt")) > 0;
    q.close();
    return taken;
}

StyleOutcome CreatePrintStyle(const QString& name, const QString& customHeader, bool isDefault, const QString& sourceFile)
{
    StyleOutcome out;
    if (name.isEmpty()) {
        out.message = QStringLiteral("样式名称不能为空！");
        return out;
    }
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select max(curno) as iMax from pr_printcfg"));
    const int n = q.asInt(QStringLiteral("iMax")) + 1;
    q.close();
    const QString source = sourceFile.isEmpty() ? FactorySamplePath() : sourceFile;
    if (!QFileInfo(source).isFile()) {
        out.message = QStringLiteral("模板报表文件不存在或丢失！");
        return out;
    }
    if (StyleNameTaken(name)) {
        out.message = QStringLiteral("样式名称重复！");
        return out;
    }
    const QString fileName = QStringLiteral("ss_sale%1.fr3").arg(n);
    const QString target = StyleLayoutPath(fileName);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!copyOver(source, target)) {
        out.message = QStringLiteral("保存失败！");
        return out;
    }
    try {
        db::Transaction tx(ShareDM1->ShareConn);
        ShareDM1->ShareUpdate1.execute(
            QStringLiteral("insert into pr_printcfg(stylename,defaultstyle,DefaultName,MydefineName,PrintFile,curno) "
                           "values(?,?,'收据',?,?,?)"),
            {name, isDefault ? 1 : 0, customHeader, fileName, n});
        db::Query id(ShareDM1->ShareConn);
        id.open(QStringLiteral("select last_insert_rowid()"));
        out.recId = int(db::Query::toInt64(id.value(0)));
        tx.commit();
    } catch (const db::DbError& e) {
        qWarning() << "style not saved:" << e.what();
        QFile::remove(target);
        out.message = SaveFailureMessage(e, QStringLiteral("保存失败！"));
        return out;
    }
    out.ok = true;
    return out;
}

StyleOutcome ChangePrintStyle(int recId, const QString& name, const QString& customHeader, bool isDefault)
{
    StyleOutcome out;
    out.recId = recId;
    if (name.isEmpty()) {
        out.message = QStringLiteral("样式名称不能为空！");
        return out;
    }
    const std::optional<PrintStyleRow> row = ReadPrintStyle(recId);
    if (!row) {
        out.message = QStringLiteral("保存失败！");
        return out;
    }
    if (name != row->styleName && StyleNameTaken(name)) {
        out.message = QStringLiteral("样式名称重复！");
        return out;
    }
    try {
        db::Transaction tx(ShareDM1->ShareConn);
        ShareDM1->ShareUpdate1.execute(
            QStringLiteral("update pr_printcfg set stylename=?,defaultstyle=?,MydefineName=? where RecID=?"),
            {name, isDefault ? 1 : 0, customHeader, recId});
        tx.commit();
    } catch (const db::DbError& e) {
        qWarning() << "style not changed:" << e.what();
        out.message = SaveFailureMessage(e, QStringLiteral("保存失败！"));
        return out;
    }
    out.ok = true;
    return out;
}

StyleOutcome DeletePrintStyle(int recId)
{
    StyleOutcome out;
    const std::optional<PrintStyleRow> row = ReadPrintStyle(recId);
    try {
        db::Transaction tx(ShareDM1->ShareConn);
        ShareDM1->ShareUpdate1.execute(QStringLiteral("delete from pr_printcfg where RecID=?"), {recId});
        tx.commit();
    } catch (const db::DbError& e) {
        qWarning() << "style not deleted:" << e.what();
        out.message = QStringLiteral("删除失败！");
        return out;
    }
    const QString path = row ? StyleLayoutPath(row->printFile) : QString();
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    out.ok = true;
    return out;
}

StyleOutcome RestoreDefaultLayout(int recId)
{
    StyleOutcome out;
    const std::optional<PrintStyleRow> row = ReadPrintStyle(recId);
    const QString target = row ? StyleLayoutPath(row->printFile) : QString();
    if (target.isEmpty()) {
        out.message = QStringLiteral("请选择您要恢复的报表！");
        return out;
    }
    if (!QFileInfo(FactorySamplePath()).isFile()) {
        out.message = QStringLiteral("报表文件不存在或丢失！");
        return out;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    out.ok = copyOver(FactorySamplePath(), target);
    out.message = out.ok ? QStringLiteral("恢复成功！") : QStringLiteral("恢复失败！");
    return out;
}

StyleOutcome ExportStyleLayout(int recId, const QString& target)
{
    StyleOutcome out;
    const std::optional<PrintStyleRow> row = ReadPrintStyle(recId);
    const QString source = row ? StyleLayoutPath(row->printFile) : QString();
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        out.message = QStringLiteral("报表文件不存在或丢失！");
        return out;
    }
    out.ok = copyOver(source, target);
    out.message = out.ok ? QStringLiteral("导出成功！") : QStringLiteral("导出失败！");
    return out;
}

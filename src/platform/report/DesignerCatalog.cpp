#include "DesignerCatalog.h"

#include "core/ReportFunctions.h"

#include <QHash>

namespace report {

QString DesignerCatalog::fieldReference(const QString& dataset, const QString& field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, field);
}

QString DesignerCatalog::functionCall(const QString& name)
{
    return QStringLiteral("[%1()]").arg(name);
}

QList<DesignerCatalog::Function> DesignerCatalog::functions()
{
    QList<Function> list;
    for (const QString& name : ReportFunctionNames()) {
        const auto f = FindReportFunction(name);
        list << Function{name, f ? f->category : QString(), f ? f->description : QString()};
    }
    return list;
}

QString DesignerCatalog::propertyLabel(const QString& name)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("name"), QStringLiteral("名称")},
        {QStringLiteral("left"), QStringLiteral("左(0.1毫米)")},
        {QStringLiteral("top"), QStringLiteral("上(0.1毫米)")},
        {QStringLiteral("width"), QStringLiteral("宽(0.1毫米)")},
        {QStringLiteral("height"), QStringLiteral("高(0.1毫米)")},
        {QStringLiteral("visible"), QStringLiteral("可见")},
        {QStringLiteral("text"), QStringLiteral("文本")},
        {QStringLiteral("html"), QStringLiteral("HTML格式")},
        {QStringLiteral("fontFamily"), QStringLiteral("字体")},
        {QStringLiteral("fontSize"), QStringLiteral("字号(磅)")},
        {QStringLiteral("bold"), QStringLiteral("粗体")},
        {QStringLiteral("italic"), QStringLiteral("斜体")},
        {QStringLiteral("underline"), QStringLiteral("下划线")},
        {QStringLiteral("color"), QStringLiteral("颜色")},
        {QStringLiteral("hAlign"), QStringLiteral("水平对齐")},
        {QStringLiteral("vAlign"), QStringLiteral("垂直对齐")},
        {QStringLiteral("wordWrap"), QStringLiteral("自动换行")},
        {QStringLiteral("frame"), QStringLiteral("边框")},
        {QStringLiteral("lineWidth"), QStringLiteral("线宽(0.1毫米)")},
        {QStringLiteral("fillColor"), QStringLiteral("填充色")},
        {QStringLiteral("image"), QStringLiteral("图片")},
        {QStringLiteral("keepAspect"), QStringLiteral("保持比例")},
        {QStringLiteral("dataset"), QStringLiteral("数据集")},
        {QStringLiteral("rowHeight"), QStringLiteral("行高(0.1毫米)")},
        {QStringLiteral("rowsPerPage"), QStringLiteral("每页行数")},
        {QStringLiteral("fillEmptyRows"), QStringLiteral("补足空行")},
        {QStringLiteral("paperWidth"), QStringLiteral("纸宽(0.1毫米)")},
        {QStringLiteral("paperHeight"), QStringLiteral("纸高(0.1毫米)")},
        {QStringLiteral("orientation"), QStringLiteral("方向")},
        {QStringLiteral("marginLeft"), QStringLiteral("左边距(0.1毫米)")},
        {QStringLiteral("marginTop"), QStringLiteral("上边距(0.1毫米)")},
        {QStringLiteral("marginRight"), QStringLiteral("右边距(0.1毫米)")},
        {QStringLiteral("marginBottom"), QStringLiteral("下边距(0.1毫米)")},
        {QStringLiteral("pageCount"), QStringLiteral("份数")},
    };
    return labels.value(name, name);
}

namespace {

struct ValueWord
{
    QString word; // as the layout file writes it
    QString label;
};

QList<ValueWord> valueWords(const QString& name)
{
    static const QList<ValueWord> yesNo = {{QStringLiteral("true"), QStringLiteral("是")},
                                           {QStringLiteral("false"), QStringLiteral("否")}};
    static const QHash<QString, QList<ValueWord>> words = {
        {QStringLiteral("hAlign"), {{QStringLiteral("left"), QStringLiteral("左")},
                                    {QStringLiteral("center"), QStringLiteral("居中")},
                                    {QStringLiteral("right"), QStringLiteral("右")}}},
        {QStringLiteral("vAlign"), {{QStringLiteral("top"), QStringLiteral("上")},
                                    {QStringLiteral("center"), QStringLiteral("居中")},
                                    {QStringLiteral("bottom"), QStringLiteral("下")}}},
        {QStringLiteral("orientation"), {{QStringLiteral("portrait"), QStringLiteral("纵向")},
                                         {QStringLiteral("landscape"), QStringLiteral("横向")}}},
    };
    static const QStringList yesNoNames = {
        QStringLiteral("visible"), QStringLiteral("html"), QStringLiteral("bold"), QStringLiteral("italic"),
        QStringLiteral("underline"), QStringLiteral("wordWrap"), QStringLiteral("frame"),
        QStringLiteral("keepAspect"), QStringLiteral("fillEmptyRows")};
    if (yesNoNames.contains(name))
        return yesNo;
    return words.value(name);
}

} // namespace

QString DesignerCatalog::valueLabel(const QString& name, const QString& value)
{
    for (const ValueWord& w : valueWords(name))
        if (w.word.compare(value.trimmed(), Qt::CaseInsensitive) == 0)
            return w.label;
    return value;
}

QString DesignerCatalog::valueFromLabel(const QString& name, const QString& text)
{
    for (const ValueWord& w : valueWords(name))
        if (w.label == text.trimmed())
            return w.word;
    return text;
}

QStringList DesignerCatalog::valueLabels(const QString& name)
{
    QStringList labels;
    for (const ValueWord& w : valueWords(name))
        labels << w.label;
    return labels;
}

} // namespace report

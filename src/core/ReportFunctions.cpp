#include "ReportFunctions.h"

#include "platform/text/NumberText.h"

#include <QStringList>
#include <mutex>
#include <vector>

namespace {

struct Entry
{
    QString name;
    ReportFunction function;
};

std::mutex g_mutex;
std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

Entry* find(const QString& name)
{
    for (auto& e : registry())
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

} // namespace

void RegisterReportFunction(const QString& name, ReportFunction function)
{
    std::lock_guard lock(g_mutex);
    if (Entry* e = find(name))
        e->function = std::move(function);
    else
        registry().push_back({name, std::move(function)});
}

QVariant CallReportFunction(const QString& name, const QVariantList& params)
{
    std::function<QVariant(const QVariantList&)> call;
    {
        std::lock_guard lock(g_mutex);
        if (Entry* e = find(name))
            call = e->function.call;
    }
    return call ? call(params) : QVariant();
}

bool HasReportFunction(const QString& name)
{
    std::lock_guard lock(g_mutex);
    return find(name) != nullptr;
}

QStringList ReportFunctionNames()
{
    std::lock_guard lock(g_mutex);
    QStringList names;
    for (const auto& e : registry())
        names << e.name;
    return names;
}

std::optional<ReportFunction> FindReportFunction(const QString& name)
{
    std::lock_guard lock(g_mutex);
    if (Entry* e = find(name))
        return e->function;
    return std::nullopt;
}

QString NumToCN(const QString& text)
{
    static const QStringList digits = {
        QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"),
        QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"),
        QStringLiteral("捌"), QStringLiteral("玖"),
    };
    if (text.isEmpty())
        return QStringLiteral("&#9447;");
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return digits.at(c.unicode() - '0');
        if (c == QLatin1Char('-'))
            return QStringLiteral("负");
    }
    return QString();
}

namespace {

// A number argument of a layout function, written by `format`: a number given as text is read
// first; NULL or an empty text gives "", text that is no number comes back unchanged.
template <typename Format>
QString formattedNumber(const QVariant& value, Format format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    std::optional<double> number;
    if (value.typeId() == QMetaType::QString) {
        if (value.toString().isEmpty())
            return QString();
        number = text::parseNumber(value.toString());
    } else if (value.canConvert<double>()) {
        number = value.toDouble();
    }
    return number ? format(*number) : value.toString();
}

} // namespace

QString FormatMoney(const QVariant& value)
{
    return formattedNumber(value, [](double amount) { return text::fixedNumber(amount, 2); });
}

QString FormatPrice(const QVariant& value)
{
    return formattedNumber(value, [](double price) { return text::numberWithAtLeastDecimals(price, 2); });
}

void RegisterCoreReportFunctions()
{
    RegisterReportFunction(QStringLiteral("FormatMoney"),
                           {QStringLiteral("function FormatMoney(dAmt: Double): String;"),
                            QStringLiteral("金额格式"), QStringLiteral("金额保留两位小数的函数（如1096.00）"),
                            [](const QVariantList& p) { return QVariant(FormatMoney(p.value(0))); }});
    RegisterReportFunction(QStringLiteral("FormatPrice"),
                           {QStringLiteral("function FormatPrice(dPrice: Double): String;"),
                            QStringLiteral("单价格式"), QStringLiteral("单价按存储的小数位显示、至少两位小数的函数（如12.345、12.50）"),
                            [](const QVariantList& p) { return QVariant(FormatPrice(p.value(0))); }});
    RegisterReportFunction(QStringLiteral("NumToCN"),
                           {QStringLiteral("function NumToCN(sTmp: String): String;"),
                            QStringLiteral("数字转大写"), QStringLiteral("数字转大写的函数"),
                            [](const QVariantList& p) {
                                return QVariant(NumToCN(p.isEmpty() ? QString() : p.first().toString()));
                            }});
}

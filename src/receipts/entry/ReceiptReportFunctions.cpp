#include "ReceiptReportFunctions.h"

#include "AmountText.h"
#include "core/ReportFunctions.h"
#include "platform/text/NumberText.h"

void RegisterReceiptReportFunctions()
{
    RegisterReportFunction(QStringLiteral("AmtToCN"),
                           {QStringLiteral("function AmtToCN(dAmt: Double): String;"),
                            QStringLiteral("小写金额转大写"), QStringLiteral("小写金额转大写的函数"),
                            [](const QVariantList& p) {
                                if (p.isEmpty())
                                    return QVariant(QString());
                                const QVariant& v = p.first();
                                // A field or literal may come as text; read it with the one parser.
                                std::optional<double> amount;
                                if (v.typeId() == QMetaType::QString)
                                    amount = text::parseNumber(v.toString());
                                else if (v.canConvert<double>())
                                    amount = v.toDouble();
                                return QVariant(amount ? AmtToCN(*amount) : QString());
                            }});
}

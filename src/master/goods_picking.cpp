/*
 * Small helpers for the goods pickers: the fixed price-column list, recognizing the assembly
 * marks, choosing the missing-warehouse message and formatting stock totals for display.
 */
#include "master/goods_picking.h"

#include <QStringList>

namespace GoodsPicking {

const QStringList &priceColumns()
{
    static const QStringList c = {"jj", "xjpf", "xjls", "kcjg"};
    return c;
}

bool isAssemblyMark(const QString &mark)
{
    return mark == QLatin1String("zu1") || mark == QLatin1String("zu2") || mark == QLatin1String("chai1") ||
           mark == QLatin1String("chai2");
}

QString assemblyWarehouseMissingMessage(const QString &mark)
{
    // Any mark ending in '1' gets the whole-goods message; every other mark, such as "chai2", gets
    // the part message.
    return mark.endsWith(u'1') ? QStringLiteral("整件仓库不可为空！") : QStringLiteral("零件仓库不可为空！");
}

std::pair<QString, QString> stockTotalsTexts(const StockTotals &t, bool pricesShown)
{
    // When prices are hidden, the value text is empty and only the quantity is shown.
    return {t.kcsl.toPlain(), pricesShown ? t.kcje.toPlain() : QString()};
}

} // namespace GoodsPicking

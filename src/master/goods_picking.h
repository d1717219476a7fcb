// What the goods pickers hand to the windows that open them: the chosen goods fields (the
// assembly picker) and the filter of the goods query dialog. The windows implement the caller
// interfaces; the pickers know nothing else about them. The line picker builds its lines by
// the document's kind (documents/line_builder.h).
#pragma once

#include "app/text/decimal.h"
#include "master/goods.h"

#include <QString>

#include <optional>

namespace GoodsPicking {

// The four price columns of the line picker's grid; the document's kind names the one shown.
const QStringList &priceColumns();

// ---- The assembly picker: marks "zu1", "zu2", "chai1", "chai2" ------------------------------

bool isAssemblyMark(const QString &mark);
// "整件仓库不可为空！" for the whole ("zu1", "chai1"), "零件仓库不可为空！" for the part.
QString assemblyWarehouseMissingMessage(const QString &mark);

// The values of "sao", the assembly window's marker that suspends its typing lookups while
// the picker fills its fields.
inline const QString PickerOpen = QStringLiteral("xuan");
inline const QString PickerClosed = QStringLiteral("sao");

} // namespace GoodsPicking

// The goods fields of the assembly and disassembly windows that the picker fills for a mark:
// "zu1"/"chai1" the whole (`txm1`, `ppgg1`, `dw1`, `kcsl1`, `spid1`), "zu2"/"chai2" the part.
struct PickedGoods {
    qint64 spid = 0;
    QString txm, ppgg, dw;
    Decimal kcsl;
};

class AssemblyGoodsCaller {
public:
    virtual ~AssemblyGoodsCaller() = default;
    // Fill the fields that `mark` names. Called before the picker closes, while "sao" is "xuan".
    virtual void assemblyGoodsChosen(const QString &mark, const PickedGoods &goods) = 0;
    // The marker "sao": "xuan" as the picker opens, "sao" whenever it closes, chosen or not.
    virtual void setSao(const QString &value) = 0;
};

// ---- The goods query dialog ------------------------------------------------------------------

// Mode "sp": the goods list re-queries itself with the filter.
class GoodsQueryTarget {
public:
    virtual ~GoodsQueryTarget() = default;
    virtual void applyGoodsFilter(const GoodsFilter &filter) = 0;
};

// Mode "kc": the stock detail list re-queries itself with the filter and shows the totals.
// `valueText` is empty when the operator may not see stock prices.
class StockQueryTarget {
public:
    virtual ~StockQueryTarget() = default;
    virtual void applyStockFilter(const GoodsFilter &filter, const QString &quantityText, const QString &valueText) = 0;
};

namespace GoodsPicking {
// Panel texts of mode "kc" for the totals: plain decimals, the value empty when prices are hidden.
std::pair<QString, QString> stockTotalsTexts(const StockTotals &t, bool pricesShown);
} // namespace GoodsPicking

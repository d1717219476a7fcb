// How a document line comes to be and changes, with the checks the operator meets on the way:
// keyed in at the entry row from a goods code, picked in the goods picker, changed in the line
// dialog. What differs between kinds (the price a line takes, whether it carries its stock cost)
// is read from the kind; the windows only gather what was typed and show the refusal.
#pragma once

#include "app/refusal.h"
#include "documents/document.h"
#include "master/goods.h"

#include <optional>

namespace LineBuilder {

inline const QString MissingGoods = QStringLiteral("商品不可为空！");
inline const QString ZeroQuantity = QStringLiteral("数量不可为零！");
inline const QString ZeroRate = QStringLiteral("折扣率不可为零！");

// A line, or why there is none (the refusal names the field the operator goes back to).
struct Built {
    std::optional<DocumentLine> line;
    std::optional<Refusal> refusal;
    explicit operator bool() const { return line.has_value(); }
};

// The goods price a line of the kind takes: "jj" bought, "xjls"/"xjpf" sold, "kcjg" moved.
Decimal priceOf(const DocumentKind &kind, const GoodsRecord &goods);

// Keyed in: the goods the code named (none: refused), the quantity and price as typed, no
// discount. A sales line carries the goods' stock unit cost.
Built keyed(const DocumentKind &kind, const std::optional<GoodsRecord> &goods, Decimal sl, Decimal jg);

// Picked: one unit at the kind's price, the amount that price as it stands.
DocumentLine picked(const DocumentKind &kind, const GoodsRecord &goods);

// Changed in the line dialog: quantity, price, rate and the amount shown; a sales line's cost
// and margin follow the new quantity.
Built changed(const DocumentKind &kind, DocumentLine line, Decimal sl, Decimal jg, Decimal zk, Decimal je);

} // namespace LineBuilder

// A document window that takes goods lines from the line picker implements this. The picker
// calls currentWarehouse() when it is (re)opened for the caller, and for every choice
// appendGoodsLine() followed by recomputeTotals().
class GoodsLineCaller {
public:
    virtual ~GoodsLineCaller() = default;
    // The warehouse whose goods the picker offers (`ck`, for the transfer `ck1`).
    virtual QString currentWarehouse() const = 0;
    // Store the line in the open document (with this window's `dh` and `bj` = "dz").
    virtual void appendGoodsLine(const DocumentLine &line) = 0;
    // Walk the whole line set and write the sums of `sl` and `je` into `hjsl` and `hjje`.
    virtual void recomputeTotals() = 0;
};

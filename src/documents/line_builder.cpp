/*
 * Builds and changes document lines for one kind. keyed() and changed() check quantity (and rate)
 * before touching the line and return a refusal naming the field, while picked() always yields a
 * line. The cost fields cbjg, cbje and maoli are filled only when the kind's lines carry cost.
 */
#include "documents/line_builder.h"

namespace LineBuilder {

Decimal priceOf(const DocumentKind &kind, const GoodsRecord &goods)
{
    const QString &c = kind.priceColumn;
    if (c == QLatin1String("jj")) return goods.jj;
    if (c == QLatin1String("xjls")) return goods.xjls;
    if (c == QLatin1String("xjpf")) return goods.xjpf;
    // Any column other than jj, xjls or xjpf falls back to the stock unit cost.
    return goods.kcjg;
}

Built keyed(const DocumentKind &kind, const std::optional<GoodsRecord> &goods, Decimal sl, Decimal jg)
{
    if (!goods || goods->ppgg.isEmpty()) return {std::nullopt, Refusal{MissingGoods, kind.missingGoodsField}};
    if (sl.isZero()) return {std::nullopt, Refusal{ZeroQuantity, QStringLiteral("sl")}};
    DocumentLine l;
    l.txm = goods->txm;
    l.ppgg = goods->ppgg;
    l.dw = goods->dw;
    l.sl = sl;
    l.jg = jg;
    l.zk = 1;
    if (kind.linesCarryCost()) l.cbjg = goods->kcjg;
    l.recompute(kind.linesCarryCost());
    return {l, std::nullopt};
}

DocumentLine picked(const DocumentKind &kind, const GoodsRecord &goods)
{
    DocumentLine l;
    l.txm = goods.txm;
    l.ppgg = goods.ppgg;
    l.dw = goods.dw;
    l.sl = Decimal(1);
    l.jg = priceOf(kind, goods);
    l.zk = 1;
    // je is set directly rather than by recompute(): with sl 1 it is the price, so jg 12.50 at
    // cost 10.00 gives je 12.50 and maoli 2.50.
    l.je = l.jg;   // one unit at the price
    if (kind.linesCarryCost()) {
        l.cbjg = goods.kcjg;
        l.cbje = goods.kcjg;
        l.maoli = l.je - goods.kcjg;
    }
    return l;
}

Built changed(const DocumentKind &kind, DocumentLine line, Decimal sl, Decimal jg, Decimal zk, Decimal je)
{
    if (sl.isZero()) return {std::nullopt, Refusal{ZeroQuantity, QStringLiteral("sl")}};
    if (zk.isZero()) return {std::nullopt, Refusal{ZeroRate, QStringLiteral("zk")}};
    line.sl = sl;
    line.jg = jg;
    line.zk = zk;
    line.je = je;
    if (kind.linesCarryCost()) {
        // Only the cost follows the quantity, while je stays as typed: cbjg 2.50 with sl 4 gives
        // cbje 10.00, and with je 12.00 maoli is 2.00.
        line.cbje = (line.cbjg * line.sl).round2();
        line.maoli = line.je - line.cbje;
    }
    return {line, std::nullopt};
}

} // namespace LineBuilder

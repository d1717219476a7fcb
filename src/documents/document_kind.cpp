/*
 * Builds the fixed table of document kinds once and answers lookups into it by type or by document
 * number prefix. Each kind bundles its tables, number prefix, party and warehouse columns, stock
 * movements, required fields with their messages, money wording and print layouts. Wholesale is
 * retail with its own type, name, prefix and price column, and a customer that must be on the
 * books.
 */
#include "documents/document_kind.h"

#include <QStringList>

// Each kind names only what it has; the rest stays empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

QList<DocumentKind> makeKinds()
{
    // These two entries are shared by several kinds' required lists.
    const RequiredField warehouse{QStringLiteral("ck"), QStringLiteral("仓库不可为空！")};
    const RequiredField handler{QStringLiteral("jsr"), QStringLiteral("经办人不可为空！")};

    const DocumentKind purchase{
        .type = DocType::Purchase, .name = QStringLiteral("采购入库单"),
        .headerTable = "cgglz", .lineTable = "cgglc", .ledgerTable = "cgfx", .moneyTable = "fkfx",
        .prefix = "CG", .partyColumn = "ghs", .payableColumn = "yfe", .paidColumn = "sfe",
        .side = BusinessSide::Purchase, .rule = PostingRule::Inflow, .movements = {{"ck", 1, {}}},
        .priceColumn = "jj", .codeInWarehouse = true,
        .missingGoodsField = QStringLiteral("txm"),   // the code is typed again
        .required = {warehouse, handler, {QStringLiteral("ghs"), QStringLiteral("厂商不可为空！")}},
        .notOpenMessage = QStringLiteral("采购数据未打开，关闭窗口后重新打开！"),
        .moneyWord = QStringLiteral("付款"), .payableName = QStringLiteral("应付额"), .paidName = QStringLiteral("实付额"),
        .printName = QStringLiteral("采购单"), .layoutWithCodes = "TFdycgd2", .layoutWithoutCodes = "TFdycgd1"};

    const DocumentKind retail{
        .type = DocType::Retail, .name = QStringLiteral("零售出库单"),
        .headerTable = "xsglz", .lineTable = "xsglc", .ledgerTable = "xsfx", .moneyTable = "skfx",
        // A walk-in buyer is named on the sale only; a wholesale customer must be on the books.
        .prefix = "XS", .partyColumn = "kh", .partyTyped = true, .payableColumn = "yse", .paidColumn = "sse",
        .side = BusinessSide::Sales, .rule = PostingRule::Outflow, .movements = {{"ck", -1, {}}},
        // Goods are sold by their code wherever they lie; a code in two warehouses is picked instead.
        .priceColumn = "xjls", .codeInWarehouse = false,
        .required = {warehouse, handler, {QStringLiteral("kh"), QStringLiteral("客户不可为空！")}},
        .notOpenMessage = QStringLiteral("销售数据未打开，关闭窗口后重新打开！"),
        .moneyWord = QStringLiteral("收款"), .payableName = QStringLiteral("应收额"), .paidName = QStringLiteral("实收额"),
        .printName = QStringLiteral("销售单"), .layoutWithCodes = "TFdyxsd2", .layoutWithoutCodes = "TFdyxsd1"};

    // Wholesale starts as a full copy of retail, so its tables, movements, money wording and print
    // layouts are the retail ones.
    DocumentKind wholesale = retail;
    wholesale.type = DocType::Wholesale;
    wholesale.name = QStringLiteral("批发出库单");
    wholesale.prefix = "PF";
    wholesale.partyTyped = false;
    wholesale.priceColumn = "xjpf";

    // Transfer has two movements: ck1 with -1 and a stock-out reason text, and ck2 with +1 and a
    // stock-in reason text.
    const DocumentKind transfer{
        .type = DocType::Transfer, .name = QStringLiteral("库存调拨单"),
        .headerTable = "dbglz", .lineTable = "dbglc", .ledgerTable = "rkfx", .prefix = "DB",
        .ledgerReasonColumn = "lx", .rule = PostingRule::FixedCost,
        .movements = {{"ck1", -1, QStringLiteral("库存调出")}, {"ck2", 1, QStringLiteral("库存调入")}},
        .linesHaveDiscount = false,
        // A code names goods in any warehouse: goods may go into a warehouse that lacks them. The
        // direction is the pair of warehouses, never the sign.
        .signedQuantity = false, .goodsWarehouseColumn = "ck1",
        .required = {{QStringLiteral("ck1"), QStringLiteral("调出仓库不可为空！")},
                     {QStringLiteral("ck2"), QStringLiteral("调入仓库不可为空！")},
                     handler},
        .notOpenMessage = QStringLiteral("调拨数据未打开，关闭窗口后重新打开！"),
        .printName = QStringLiteral("库存调拨单"), .layoutWithCodes = "TFdydbd1", .layoutWithoutCodes = "TFdydbd1"};

    // Adjustment reads its reason from lx both in the header and in the ledger.
    const DocumentKind adjustment{
        .type = DocType::Adjustment, .name = QStringLiteral("库存异动单"),
        .headerTable = "rkglz", .lineTable = "rkglc", .ledgerTable = "rkfx", .prefix = "YD",
        .reasonColumn = "lx", .ledgerReasonColumn = "lx", .rule = PostingRule::FixedCost, .movements = {{"ck", 1, {}}},
        .linesHaveDiscount = false,
        .required = {warehouse, handler, {QStringLiteral("lx"), QStringLiteral("异动原因不可为空！")}},
        .notOpenMessage = QStringLiteral("异动数据未打开，关闭窗口后重新打开！"),
        .printName = QStringLiteral("库存异动单"), .layoutWithCodes = "TFdyrkd1", .layoutWithoutCodes = "TFdyrkd1",
        .negativeMark = QStringLiteral("(出)")};

    // The order here must follow DocType's numbering, since documentKind indexes this list by that
    // value.
    return {purchase, retail, wholesale, transfer, adjustment};
}

const QList<DocumentKind> &kinds()
{
    // The list is built on the first call and shared afterwards; C++ runs that first
    // initialisation only once, even across threads.
    static const QList<DocumentKind> all = makeKinds();
    return all;
}

} // namespace

QStringList DocumentKind::headerFieldColumns() const
{
    // Warehouse columns come first, each only once even when several movements use it, then the
    // party and reason columns. Purchase gives ck, ghs; transfer gives ck1, ck2; adjustment gives
    // ck, lx.
    QStringList cols;
    for (const StockMovement &m : movements)
        if (!cols.contains(m.warehouseColumn)) cols << m.warehouseColumn;
    if (!partyColumn.isEmpty()) cols << partyColumn;
    if (!reasonColumn.isEmpty()) cols << reasonColumn;
    return cols;
}

// An empty message means this kind does not require the column.
QString DocumentKind::requiredMessage(const QString &column) const
{
    for (const RequiredField &r : required)
        if (r.column == column) return r.message;
    return {};
}

const DocumentKind &documentKind(DocType type) { return kinds()[static_cast<int>(type)]; }

const DocumentKind *documentKindOfNumber(const QString &dh)
{
    // The first kind whose prefix begins the number wins; an unknown or empty number gives
    // nullptr.
    for (const DocumentKind &k : kinds())
        if (dh.startsWith(k.prefix)) return &k;
    return nullptr;
}

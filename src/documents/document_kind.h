// The five kinds of document and everything that differs between them: tables, number prefix,
// header columns, posting, ledgers and the texts the operator reads. Services and windows take a
// kind; a difference between kinds is a row here, never an `if` in a window.
#pragma once

#include <QList>
#include <QString>

enum class DocType { Purchase, Retail, Wholesale, Transfer, Adjustment };

// How an approved line moves a goods row.
enum class PostingRule {
    Inflow,      // purchases: moving average cost
    Outflow,     // sales: out at the row's own unit cost
    FixedCost,   // transfers and adjustments: the row's unit cost never changes
};

// One stock movement of each line: which header column names the warehouse, the sign of the
// quantity, and the ledger row it writes (`lx` "库存调出", or the header's reason when empty).
struct StockMovement {
    QString warehouseColumn;   // "ck", "ck1", "ck2"
    int sign = 1;
    QString ledgerLabel;       // transfers: "库存调出" / "库存调入"; adjustments: the reason
};

// Which side of the business a kind is on: what its lines carry and which words its amounts use.
enum class BusinessSide {
    Purchase,   // goods bought: "付款", "应付额", "实付额"
    Sales,      // goods sold: lines carry their stock cost and margin; "收款", "应收额", "实收额"
    Stock,      // goods moved or counted: no money
};

// A header field the save checks before anything else, in order, with its message.
struct RequiredField {
    QString column;
    QString message;
};

struct DocumentKind {
    DocType type;
    QString name;              // "采购入库单"
    QString headerTable, lineTable, ledgerTable;
    QString moneyTable;        // "fkfx" / "skfx"; empty for stock documents
    QString prefix;            // "CG", "XS", "PF", "DB", "YD"
    QString partyColumn;       // "ghs" / "kh"; empty for stock documents
    bool partyTyped = false;   // the party may be typed, not only chosen from the books
    QString payableColumn, paidColumn;   // "yfe"/"sfe", "yse"/"sse"; empty for stock documents
    QString reasonColumn;      // "lx" for adjustments
    QString ledgerReasonColumn;   // the ledger's column for why stock moved ("lx" in rkfx); empty: none
    BusinessSide side = BusinessSide::Stock;
    PostingRule rule;
    QList<StockMovement> movements;
    bool linesHaveDiscount = true;   // lines carry zk: the kind offers "整单折扣"
    // Entering a line: the goods price a code or a pick takes ("jj", "xjls", "xjpf", "kcjg"),
    // whether a typed code names goods of the document's warehouse only, and whether a
    // quantity may be typed below zero (returns, stock taken out).
    QString priceColumn = QStringLiteral("kcjg");
    bool codeInWarehouse = false;
    bool signedQuantity = true;
    QString goodsWarehouseColumn = QStringLiteral("ck");   // the warehouse the goods are picked from
    // The field a line refused for want of goods names: the purchase's code is typed again.
    QString missingGoodsField = QStringLiteral("ppgg");
    QList<RequiredField> required;   // in the order they are checked
    QString notOpenMessage;    // "采购数据未打开，关闭窗口后重新打开！"
    // The money's words in the amount checks: "付款" with "应付额" / "实付额", "收款" with
    // "应收额" / "实收额"; empty for stock documents.
    QString moneyWord, payableName, paidName;
    QString printName;         // "采购单", "销售单", "库存调拨单", "库存异动单"
    QString layoutWithCodes, layoutWithoutCodes;   // the same for a kind with one layout
    QString negativeMark = QStringLiteral("(退)");   // after the capitals of a total below zero

    bool hasMoney() const { return !moneyTable.isEmpty(); }
    bool isSales() const { return side == BusinessSide::Sales; }
    // Sales lines carry cbjg, cbje and maoli: the stock cost of what was sold and the margin.
    bool linesCarryCost() const { return isSales(); }
    // The message of a required header field (the required list holds it once).
    QString requiredMessage(const QString &column) const;
    // "仓库不可为空！", for the transfer "调出仓库不可为空！": no goods without their warehouse.
    QString warehouseMissingMessage() const { return requiredMessage(goodsWarehouseColumn); }
    // "带编码打印" and "不带编码打印" differ only for kinds with two layouts; the others print at once.
    bool printChoice() const { return layoutWithCodes != layoutWithoutCodes; }
    // Every header column the kind stores besides the ones all kinds share.
    QStringList headerFieldColumns() const;
};

const DocumentKind &documentKind(DocType type);
// The kind of a stored number, by its prefix; nullptr when no kind has it.
const DocumentKind *documentKindOfNumber(const QString &dh);

// Line states as stored (the approval flag is schema::ApprovalFlag).
namespace DocFlag {
inline const QString Committed = QStringLiteral("yz");
inline const QString Added = QStringLiteral("dz");
inline const QString Deleted = QStringLiteral("ds");
inline const QString UnknownCategory = QStringLiteral("未知");
} // namespace DocFlag

#include "demo_book.h"

#include "app/data/database.h"
#include "app/text/amount_to_capitals.h"
#include "app/text/decimal.h"
#include "documents/document_numbering.h"
#include "documents/document_service.h"
#include "documents/open_document_lines.h"
#include "finance/income_expense.h"
#include "finance/settlement.h"

#include <QDate>
#include <QSqlQuery>

namespace manual {

namespace {

Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

class DemoBook {
public:
    DemoBook(Database &db, QHash<QString, QString> &figures) : db_(db), fig_(figures) {}

    void fill()
    {
        db_.exec(QStringLiteral("UPDATE danwei SET mczc = ?, mcdy = ?, lxr = ?, dh = ?, dz = ?, bz3 = ?, bz4 = ?"),
                 {"宏远建材商行", "宏远建材商行", "王宏远", "0731-8888 6666", "建设路18号",
                  "谢谢惠顾，货物当面点清", "地址：建设路18号  电话：0731-8888 6666"});
        for (const char *v : {"一号库", "二号库"}) db_.insert("ck", {{"ck", v}});
        for (const char *v : {"水泥", "钢材", "瓷砖"}) db_.insert("lb", {{"lb", v}});
        for (const char *v : {"包", "根", "片"}) db_.insert("dw", {{"dw", v}});
        for (const char *v : {"盘盈", "盘亏", "损耗"}) db_.insert("rklx", {{"lx", v}});
        db_.insert("szxm", {{"lb", "支出"}, {"xm", "运费"}});
        db_.insert("szxm", {{"lb", "收入"}, {"xm", "废料变卖"}});
        db_.insert("ghs", {{"mc", "华新水泥厂"}, {"lxr", "李经理"}, {"lxdh", "0731-5555 1234"}, {"lxdz", "工业园3号"}});
        db_.insert("ghs", {{"mc", "湘钢经销部"}, {"lxr", "赵先生"}, {"lxdh", "0731-5555 4321"}, {"lxdz", "钢材市场A区"}});
        db_.insert("kh", {{"mc", "零散客户"}});
        db_.insert("kh", {{"mc", "城东装饰公司"}, {"lxr", "陈工"}, {"lxdh", "139 0000 1111"}, {"lxdz", "城东大道66号"}});
        db_.insert("yg", {{"xm", "张三"}, {"xb", "男"}, {"zw", "营业员"}, {"dh", "138 0000 2222"}});
        db_.insert("yg", {{"xm", "李四"}, {"xb", "女"}, {"zw", "仓管"}, {"dh", "138 0000 3333"}});
        goods("一号库", "水泥", "SNPO425", "水泥P.O42.5", "包", "30", "32", "40", "24");
        goods("一号库", "钢材", "LWGF12", "螺纹钢Φ12", "根", "45", "48", "0", "0");
        goods("一号库", "瓷砖", "CZ600", "瓷砖600×600", "片", "8", "9.5", "200", "6");
        db_.insert("yhsz", {{"yhmc", "张三"}, {"yhmm", QString()}});
        for (const char *qx : {"基本资料", "零售开单", "批发开单", "销售查询"}) db_.insert("quanxian", {{"yh", "张三"}, {"qx", qx}});
        record("start", "一号库", "SNPO425");
        record("start", "一号库", "CZ600");

        const QDate today = QDate::currentDate();
        fig_["today"] = today.toString(QStringLiteral("yyyy-MM-dd"));

        fig_["cg.dh"] = document(DocType::Purchase, {{"ck", "一号库"}, {"ghs", "华新水泥厂"}}, "5000",
                                 {line("SNPO425", "60", "25"), line("LWGF12", "100", "38")}, today);
        record("cg", "一号库", "SNPO425");
        record("cg", "一号库", "LWGF12");
        header("cg", "cgglz", "yfe", "sfe");

        fig_["xs.dh"] = document(DocType::Retail, {{"ck", "一号库"}, {"kh", "零散客户"}}, nullptr,
                                 {line("SNPO425", "10", "32")}, today);
        record("xs", "一号库", "SNPO425");
        header("xs", "xsglz", "yse", "sse");
        QSqlQuery q = db_.exec(QStringLiteral("SELECT cbje, maoli FROM xsfx WHERE dh = ?"), {fig_["xs.dh"]});
        if (!q.next()) fail(QStringLiteral("the retail sale wrote no ledger row"));
        fig_["xs.cbje"] = Decimal::fromRaw(q.value(0).toLongLong()).toFixed2();
        fig_["xs.maoli"] = Decimal::fromRaw(q.value(1).toLongLong()).toFixed2();

        fig_["pf.dh"] = document(DocType::Wholesale, {{"ck", "一号库"}, {"kh", "城东装饰公司"}}, "2000",
                                 {line("LWGF12", "30", "45"), line("CZ600", "100", "8")}, today);
        record("pf", "一号库", "LWGF12");
        record("pf", "一号库", "CZ600");
        header("pf", "xsglz", "yse", "sse");

        fig_["db.dh"] = document(DocType::Transfer, {{"ck1", "一号库"}, {"ck2", "二号库"}}, nullptr,
                                 {line("SNPO425", "20", "24.6")}, today);
        record("db1", "一号库", "SNPO425");
        record("db2", "二号库", "SNPO425");

        fig_["yd.dh"] = document(DocType::Adjustment, {{"ck", "一号库"}, {"lx", "盘亏"}}, nullptr,
                                 {line("CZ600", "-2", "6")}, today);
        record("yd", "一号库", "CZ600");

        settle(SettlementKind::Payment, fig_["cg.dh"], "华新水泥厂", "300", today);
        settle(SettlementKind::Collection, fig_["pf.dh"], "城东装饰公司", "100", today);
        header("pf.after", "xsglz", "yse", "sse", fig_["pf.dh"]);
        header("cg.after", "cgglz", "yfe", "sfe", fig_["cg.dh"]);

        IncomeExpenseEntry e{today, IncomeExpenseBook::Expense, QStringLiteral("运费"), dec("120"),
                             QStringLiteral("李四"), QStringLiteral("送货到城东")};
        if (std::holds_alternative<Refusal>(IncomeExpenseBook(db_).save(e))) fail(QStringLiteral("the expense was refused"));
    }

private:
    void goods(const char *ck, const char *lb, const char *txm, const char *ppgg, const char *dw, const char *pf,
               const char *ls, const char *kcsl, const char *kcjg)
    {
        const Decimal sl = dec(kcsl), jg = dec(kcjg);
        db_.insert("sp", {{"ck", ck}, {"lb", lb}, {"txm", txm}, {"ppgg", ppgg}, {"dw", dw}, {"jj", jg.raw()},
                          {"xjpf", dec(pf).raw()}, {"xjls", dec(ls).raw()}, {"slt", 0}, {"jet", 0},
                          {"kcsl", sl.raw()}, {"kcjg", jg.raw()}, {"kcje", (sl * jg).round2().raw()}});
    }

    DocumentLine line(const char *txm, const char *sl, const char *jg)
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT ppgg, dw, kcjg FROM sp WHERE txm = ? AND ck = '一号库'"), {txm});
        if (!q.next()) fail(QStringLiteral("no goods %1").arg(QLatin1String(txm)));
        DocumentLine l;
        l.txm = QString::fromLatin1(txm);
        l.ppgg = q.value(0).toString();
        l.dw = q.value(1).toString();
        l.sl = dec(sl);
        l.jg = dec(jg);
        l.cbjg = Decimal::fromRaw(q.value(2).toLongLong());
        l.recompute(true);
        return l;
    }

    QString document(DocType type, const QList<std::pair<QString, QString>> &fields, const char *paid,
                     const QList<DocumentLine> &lines, const QDate &today)
    {
        const DocumentKind &kind = documentKind(type);
        const DocumentNumbering::Result n = DocumentNumbering::next(db_, kind, today);
        if (n.outcome != DocumentNumbering::Outcome::Issued) fail(QStringLiteral("no document number"));
        OpenDocumentLines buffer(db_, kind);
        buffer.startNew(n.dh);
        for (const DocumentLine &l : lines) {
            DocumentLine copy = l;
            copy.recompute(kind.linesCarryCost());
            buffer.add(copy);
        }
        DocumentHeader h;
        h.rq = today.toString(QStringLiteral("yyyy-MM-dd"));
        h.jsr = QStringLiteral("张三");
        h.bz = QStringLiteral("操作说明示例");
        for (const auto &[column, value] : fields) h.setField(column, value);
        const DocumentTotals t = buffer.totals();
        h.hjsl = t.hjsl;
        h.hjje = t.hjje;
        h.payable = t.hjje;
        h.paid = paid ? dec(paid) : t.hjje;
        return DocumentService(db_, kind).save(h, buffer, true, today);
    }

    // "<step>.<txm>.kcsl" etc.: a goods row after a step of the example.
    void record(const QString &step, const char *ck, const char *txm)
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT kcsl, kcjg, kcje FROM sp WHERE ck = ? AND txm = ?"), {ck, txm});
        if (!q.next()) fail(QStringLiteral("no goods row %1 in %2").arg(QLatin1String(txm), QString::fromUtf8(ck)));
        const QString key = step + u'.' + QLatin1String(txm);
        fig_[key + QStringLiteral(".kcsl")] = Decimal::fromRaw(q.value(0).toLongLong()).toPlain();
        fig_[key + QStringLiteral(".kcjg")] = Decimal::fromRaw(q.value(1).toLongLong()).toFixed2();
        fig_[key + QStringLiteral(".kcje")] = Decimal::fromRaw(q.value(2).toLongLong()).toFixed2();
    }

    // "<step>.hjje", ".paid", ".qk" and the capitals of the total, of the step's document.
    void header(const QString &step, const char *table, const char *payable, const char *paid, QString dh = {})
    {
        if (dh.isEmpty()) dh = fig_[step + QStringLiteral(".dh")];
        QSqlQuery q = db_.exec(QStringLiteral("SELECT hjsl, hjje, %1, %2, qk FROM %3 WHERE dh = ?")
                                   .arg(QLatin1String(payable), QLatin1String(paid), QLatin1String(table)),
                               {dh});
        if (!q.next()) fail(QStringLiteral("no document %1").arg(dh));
        auto d = [&](int i) { return Decimal::fromRaw(q.value(i).toLongLong()); };
        fig_[step + QStringLiteral(".hjsl")] = d(0).toPlain();
        fig_[step + QStringLiteral(".hjje")] = d(1).toFixed2();
        fig_[step + QStringLiteral(".payable")] = d(2).toFixed2();
        fig_[step + QStringLiteral(".paid")] = d(3).toFixed2();
        fig_[step + QStringLiteral(".qk")] = d(4).toFixed2();
        fig_[step + QStringLiteral(".dx")] = AmountToCapitals(d(1));
    }

    void settle(SettlementKind kind, const QString &dh, const char *partner, const char *amount, const QDate &today)
    {
        SettlementService s(db_, kind);
        const std::optional<OwedDocument> owed = s.owedDocument(dh);
        if (!owed) fail(QStringLiteral("%1 owes nothing").arg(dh));
        SettlementEntry e{today, dh, QString::fromUtf8(partner), owed->owed, dec(amount), QStringLiteral("李四"), {}};
        if (std::holds_alternative<Refusal>(s.save(e))) fail(QStringLiteral("the settlement of %1 was refused").arg(dh));
    }

    Database &db_;
    QHash<QString, QString> &fig_;
};

} // namespace

void fillDemoBook(Database &db, QHash<QString, QString> &figures) { DemoBook(db, figures).fill(); }

} // namespace manual

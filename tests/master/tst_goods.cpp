/*
 * Exercises GoodsCatalogue against a fresh test book: adding and updating articles, which refusals
 * come back and in what order, decimal rounding of typed numbers, stock value, the search and
 * filter queries, and regeneration of article codes. Small helpers build a GoodsEntry with default
 * unit and category, add an entry while reporting refusals as 0, and turn a query's rows into the
 * list of article names in the order returned. Refusals are optional values carrying message,
 * field and kind, empty on success. Several checks also confirm that a refused add leaves table sp
 * empty.
 */
#include "master/goods.h"
#include "master/goods_picking.h"
#include "test_book.h"
#include "test_main.h"

#include <QTest>

namespace {

// The unit defaults to 根 and the category to 钢材. All fields are text, as if typed.
GoodsEntry entry(const QString &ck, const QString &ppgg, const QString &txm, const QString &dw = "根",
                 const QString &lb = "钢材")
{
    GoodsEntry e;
    e.ck = ck;
    e.lb = lb;
    e.ppgg = ppgg;
    e.txm = txm;
    e.dw = dw;
    return e;
}

// Returns 0 on refusal so QVERIFY fails, and logs the message. Otherwise it returns the new row
// id.
qint64 addOrFail(GoodsCatalogue &c, const GoodsEntry &e)
{
    GoodsRecord r;
    const auto refusal = c.add(e, &r);
    if (refusal) qWarning("refused: %s", qPrintable(refusal->message));
    return refusal ? 0 : r.id;
}

QStringList names(QSqlQuery &q)
{
    QStringList out;
    while (q.next()) out << GoodsRecord::fromQuery(q).ppgg;
    return out;
}
// Lets a temporary query from search or query be passed straight in by forwarding it to the lvalue
// overload.
QStringList names(QSqlQuery &&q) { return names(q); }

} // namespace

class TestGoods : public QObject {
    Q_OBJECT
private slots:
    // One article per warehouse: the same name, code and unit may exist once in each.
    void duplicatesAreRefusedPerWarehouseOnlyWhenAdding()
    {
        TestBook book;
        GoodsCatalogue c(book.db());
        QVERIFY(addOrFail(c, entry("一号库", "镀锌钢管", "DXGG")));
        QVERIFY(addOrFail(c, entry("二号库", "镀锌钢管", "DXGG")));
        // Changing only the unit makes a different article, so this add succeeds.
        QVERIFY(addOrFail(c, entry("一号库", "镀锌钢管", "DXGG", "米")));   // another unit
        // Surrounding spaces in the warehouse and name are ignored, so this still matches the
        // first row. The refusal points at txm.
        const auto again = c.add(entry(" 一号库 ", "镀锌钢管 ", "DXGG", "根"));
        QVERIFY(again);
        QCOMPARE(again->message, QString("商品不可重复！"));
        QCOMPARE(again->field, QString("txm"));
        QCOMPARE(again->kind, Refusal::Refused);

        // Editing the metre row to the values of the first row is accepted.
        const qint64 other = addOrFail(c, entry("一号库", "螺纹钢", "LWG"));
        // update does not apply the duplicate check that add does.
        QVERIFY(!c.update(other, entry("一号库", "镀锌钢管", "DXGG")));
        QCOMPARE(c.find(other)->ppgg, QString("镀锌钢管"));
    }

    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("message");
        QTest::newRow("ck") << "ck" << "仓库不可为空！";
        QTest::newRow("lb") << "lb" << "商品类别不可为空！";
        QTest::newRow("ppgg") << "ppgg" << "商品名称不可为空！";
        QTest::newRow("txm") << "txm" << "商品编码不可为空！";
        QTest::newRow("dw") << "dw" << "计量单位不可为空！";
    }
    void requiredFieldsInOrder()
    {
        QFETCH(QString, blank);
        QFETCH(QString, message);
        TestBook book;
        GoodsCatalogue c(book.db());
        GoodsEntry e = entry("一号库", "水泥", "SN");
        // This field and every later one are blank: the earliest one is reported.
        const QStringList order = {"ck", "lb", "ppgg", "txm", "dw"};
        // Two spaces count as blank. For example, with blank = "txm", both txm and dw are blanked
        // and txm is the one reported.
        for (qsizetype i = order.indexOf(blank); i < order.size(); ++i) e.setValue(order[i], "  ");
        const auto r = c.add(e);
        QVERIFY(r);
        QCOMPARE(r->message, message);
        QCOMPARE(r->field, blank);
        QCOMPARE(r->kind, Refusal::Missing);
        QVERIFY(!book.db().exists("SELECT 1 FROM sp"));
    }

    void typedNumbersAreRoundedHalfToEven_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Half-to-even rounding at two places: 12.345 becomes 12.34 because 4 is even, and 12.355
        // becomes 12.36.
        QTest::newRow("12.345") << "12.345" << "12.34";
        QTest::newRow("12.355") << "12.355" << "12.36";
        QTest::newRow("12.3 stays") << "12.3" << "12.30";
        // 0.125001 is first read as 0.1250, which is an exact half and rounds to the even 0.12.
        // Rounding 0.125001 directly would give 0.13.
        QTest::newRow("read at four decimals, then two") << "0.125001" << "0.12";
        // Empty text and a bare point are both stored as 0.00 rather than refused.
        QTest::newRow("empty is 0") << "" << "0.00";
        QTest::newRow("point alone is 0") << "." << "0.00";
    }
    void typedNumbersAreRoundedHalfToEven()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestBook book;
        GoodsCatalogue c(book.db());
        GoodsEntry e = entry("一号库", "水泥", "SN");
        for (const QString &col : GoodsEntry::numberColumns()) e.setValue(col, typed);
        GoodsRecord saved;
        QVERIFY(!c.add(e, &saved));
        const GoodsRecord r = *c.find(saved.id);
        for (const QString &col : GoodsEntry::numberColumns()) QCOMPARE(r.text(col), stored);
    }

    void stockValueIsQuantityTimesCost_data()
    {
        QTest::addColumn<QString>("kcsl");
        QTest::addColumn<QString>("kcjg");
        QTest::addColumn<QString>("kcje");
        QTest::newRow("3 x 2.5") << "3" << "2.5" << "7.50";
        // 0.5 × 0.25 = 0.125, which rounds half to even down to 0.12.
        QTest::newRow("rounded half to even") << "0.5" << "0.25" << "0.12";   // 0.125
        QTest::newRow("negative stock") << "-2" << "1.13" << "-2.26";
        // 100000 × 0.07 must come out as exactly 7000.00, which Decimal gives and plain double
        // arithmetic need not.
        QTest::newRow("exact beyond double") << "100000" << "0.07" << "7000.00";
    }
    void stockValueIsQuantityTimesCost()
    {
        QFETCH(QString, kcsl);
        QFETCH(QString, kcjg);
        QFETCH(QString, kcje);
        TestBook book;
        GoodsCatalogue c(book.db());
        GoodsEntry e = entry("一号库", "水泥", "SN");
        e.kcsl = kcsl;
        e.kcjg = kcjg;
        GoodsRecord saved;
        QVERIFY(!c.add(e, &saved));
        QCOMPARE(c.find(saved.id)->kcje.toFixed2(), kcje);
        e.kcsl = "4";   // editing recomputes the value
        QVERIFY(!c.update(saved.id, e));
        // The expected value is rebuilt with the same Decimal steps: 4 × kcjg, rounded to two
        // places.
        QCOMPARE(c.find(saved.id)->kcje, (Decimal(4) * *Decimal::parse(kcjg)).round2());
    }

    void aValueOutOfRangeIsRefusedNotZeroed()
    {
        TestBook book;
        GoodsCatalogue c(book.db());
        GoodsEntry e = entry("一号库", "水泥", "SN");
        // Each value alone is accepted, but the product, close to 10^16, is out of range, so the
        // add is refused rather than zeroed.
        e.kcsl = "99999999";
        e.kcjg = "99999999";
        const auto r = c.add(e);
        QVERIFY(r);
        QCOMPARE(r->message, GoodsCatalogue::OutOfRangeMessage);
        e.kcsl = "1";
        // With kcsl back at 1, an 18-digit jj is refused by itself and reported on field jj.
        e.jj = "999999999999999999";
        QCOMPARE(c.add(e)->field, QString("jj"));
        QVERIFY(!book.db().exists("SELECT 1 FROM sp"));
    }

    // The pickers' search box: name, code or category, any part, letters in any case, only in
    // the warehouse shown; quotes and wildcards are searched for as typed.
    void searchIsLimitedToTheWarehouse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Rows come back in the order listed here. Only warehouse 一号库 is searched.
        QTest::newRow("empty: the whole warehouse") << "" << QStringList{"镀锌钢管 DN20", "O'Neil 5% 涂料", "水泥_42.5"};
        QTest::newRow("part of a name") << "钢管" << QStringList{"镀锌钢管 DN20"};
        QTest::newRow("code in small letters") << "dxg" << QStringList{"镀锌钢管 DN20"};
        QTest::newRow("category") << "涂料类" << QStringList{"O'Neil 5% 涂料"};
        QTest::newRow("quote") << "O'N" << QStringList{"O'Neil 5% 涂料"};
        QTest::newRow("percent") << "5%" << QStringList{"O'Neil 5% 涂料"};
        QTest::newRow("underscore") << "_4" << QStringList{"水泥_42.5"};
        // A backslash is matched literally, and since no article contains one, nothing is found.
        QTest::newRow("backslash") << "\\" << QStringList{};
        QTest::newRow("other warehouse only") << "螺纹" << QStringList{};
    }
    void searchIsLimitedToTheWarehouse()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestBook book;
        GoodsCatalogue c(book.db());
        QVERIFY(addOrFail(c, entry("一号库", "镀锌钢管 DN20", "DXGG DN20")));
        QVERIFY(addOrFail(c, entry("二号库", "镀锌钢管 DN20", "DXGG DN20")));
        QVERIFY(addOrFail(c, entry("二号库", "螺纹钢", "LWG")));
        QVERIFY(addOrFail(c, entry("一号库", "O'Neil 5% 涂料", "ONEIL 5% TL", "桶", "涂料类")));
        QVERIFY(addOrFail(c, entry("一号库", "水泥_42.5", "SN_42.5", "袋", "水泥类")));
        QCOMPARE(names(c.search("一号库", typed)), found);
        // A second identical search must give the same rows.
        QCOMPARE(names(c.search("一号库", typed)), found);   // the kept statement runs again
    }

    void pickerTreeAndListTree()
    {
        TestBook book;
        GoodsCatalogue c(book.db());
        addOrFail(c, entry("一号库", "A", "A", "根", "钢材"));
        addOrFail(c, entry("一号库", "B", "B", "根", "水泥"));
        addOrFail(c, entry("二号库", "C", "C", "根", "钢材"));
        QCOMPARE(names(c.inWarehouse("一号库")), (QStringList{"A", "B"}));
        QCOMPARE(names(c.inWarehouse("一号库", "钢材")), QStringList{"A"});
        QCOMPARE(names(c.inCategory("钢材")), (QStringList{"A", "C"}));
        // An empty category returns every category across both warehouses.
        QCOMPARE(names(c.inCategory("")), (QStringList{"A", "B", "C"}));
    }

    void queryDialogFilter_data()
    {
        QTest::addColumn<QString>("lb");
        QTest::addColumn<QString>("txm");
        QTest::addColumn<QString>("ppgg");
        QTest::addColumn<QString>("ck");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("sumKcsl");
        // Rows with an empty or unset lb are left out even with no filter. The stock total 10 + 0
        // − 5 = 5 comes from the three remaining rows.
        QTest::newRow("all boxes empty skip rows with an empty column")
            << "" << "" << "" << "" << int(GoodsFilter::All) << QStringList{"钢管", "水泥", "O'Neil_漆"} << "5";
        QTest::newRow("stock > 0") << "" << "" << "" << "" << int(GoodsFilter::Positive) << QStringList{"钢管"} << "10";
        QTest::newRow("stock = 0") << "" << "" << "" << "" << int(GoodsFilter::Zero) << QStringList{"水泥"} << "0";
        QTest::newRow("stock < 0") << "" << "" << "" << "" << int(GoodsFilter::Negative) << QStringList{"O'Neil_漆"} << "-5";
        QTest::newRow("warehouse part") << "" << "" << "" << "二" << int(GoodsFilter::All) << QStringList{"O'Neil_漆"} << "-5";
        QTest::newRow("code, any case") << "" << "gg" << "" << "" << int(GoodsFilter::All) << QStringList{"钢管"} << "10";
        // l_ matches O'Neil_漆 only as literal text.
        QTest::newRow("quote and underscore") << "" << "" << "l_" << "" << int(GoodsFilter::All) << QStringList{"O'Neil_漆"} << "-5";
        // If _ were a wildcard, 钢_ would match 钢管. Nothing matches, and the empty sum is "0".
        QTest::newRow("underscore is no wildcard") << "" << "" << "钢_" << "" << int(GoodsFilter::All) << QStringList{} << "0";
    }
    void queryDialogFilter()
    {
        QFETCH(QString, lb);
        QFETCH(QString, txm);
        QFETCH(QString, ppgg);
        QFETCH(QString, ck);
        QFETCH(int, stock);
        QFETCH(QStringList, found);
        QFETCH(QString, sumKcsl);
        TestBook book;
        GoodsCatalogue c(book.db());
        GoodsEntry a = entry("一号库", "钢管", "GG");
        a.kcsl = "10";
        a.kcjg = "2.5";
        addOrFail(c, a);
        addOrFail(c, entry("一号库", "水泥", "SN"));
        GoodsEntry b = entry("二号库", "O'Neil_漆", "ONEIL_Q");
        b.kcsl = "-5";
        b.kcjg = "1";
        addOrFail(c, b);
        // A row written without a category (an import, an approval of an unknown article).
        book.db().insert("sp", {{"ck", "一号库"}, {"lb", ""}, {"ppgg", "无类别"}, {"txm", "WLB"}, {"dw", "根"}});
        book.db().insert("sp", {{"ck", "一号库"}, {"ppgg", "空类别"}, {"txm", "KLB"}, {"dw", "根"}});

        GoodsFilter f{lb, txm, ppgg, ck, GoodsFilter::Stock(stock)};
        QCOMPARE(names(c.query(f)), found);
        QCOMPARE(c.totals(f).kcsl.toPlain(), sumKcsl);
    }

    void stockTotalsHideTheValueWithoutPricePermission()
    {
        const StockTotals t{Decimal(12), *Decimal::parse(u"30.5")};
        QCOMPARE(GoodsPicking::stockTotalsTexts(t, true), (std::pair<QString, QString>{"12", "30.5"}));
        // Without price permission, the quantity text is still given but the value text is empty.
        QCOMPARE(GoodsPicking::stockTotalsTexts(t, false), (std::pair<QString, QString>{"12", ""}));
    }

    void regeneratedCodesOverwriteManualOnes()
    {
        TestBook book;
        GoodsCatalogue c(book.db());
        const qint64 a = addOrFail(c, entry("一号库", "镀锌钢管 pvc20", "手工码"));
        const qint64 b = addOrFail(c, entry("一号库", "中国", "X"));
        const qint64 untouched = addOrFail(c, entry("一号库", "水泥", "MINE"));
        // Only the ids passed in are recoded, so MINE is kept. The returned map gives each id its
        // new code, derived from the name with Latin letters upper-cased and the space kept.
        const auto codes = c.regenerateCodes({a, b});
        QCOMPARE(codes.value(a), QString("DXGG PVC20"));
        QCOMPARE(c.find(a)->txm, QString("DXGG PVC20"));
        QCOMPARE(c.find(b)->txm, QString("ZG"));
        QCOMPARE(c.find(untouched)->txm, QString("MINE"));
    }
};

MARVODA_TEST(TestGoods)
#include "tst_goods.moc"

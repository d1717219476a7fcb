#include "documents/line_builder.h"
#include "test_main.h"

#include <QTest>

namespace {
GoodsRecord steelPipe()
{
    GoodsRecord g;
    g.txm = "DXGG";
    g.ppgg = "镀锌钢管";
    g.dw = "根";
    g.jj = Decimal(10);
    g.xjpf = Decimal(12);
    g.xjls = Decimal(15);
    g.kcjg = *Decimal::parse(u"8.5");
    return g;
}
} // namespace

class TestLineBuilder : public QObject {
    Q_OBJECT
private slots:
    // A pick is one unit at the price the kind names; a sale carries the goods' cost and margin.
    void picksTakeThePriceTheirKindNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("jg");
        QTest::addColumn<QString>("maoli");   // empty: no cost columns
        QTest::newRow("purchase") << int(DocType::Purchase) << "10.00" << "";
        QTest::newRow("retail") << int(DocType::Retail) << "15.00" << "6.50";
        QTest::newRow("wholesale") << int(DocType::Wholesale) << "12.00" << "3.50";
        QTest::newRow("adjustment") << int(DocType::Adjustment) << "8.50" << "";
        QTest::newRow("transfer") << int(DocType::Transfer) << "8.50" << "";
    }
    void picksTakeThePriceTheirKindNames()
    {
        QFETCH(int, type);
        QFETCH(QString, jg);
        QFETCH(QString, maoli);
        const GoodsRecord g = steelPipe();
        const DocumentLine l = LineBuilder::picked(documentKind(DocType(type)), g);
        QCOMPARE(l.txm, g.txm);
        QCOMPARE(l.sl, Decimal(1));
        QCOMPARE(l.jg.toFixed2(), jg);
        QCOMPARE(l.je, l.jg);
        QCOMPARE(l.zk, Decimal(1));
        QCOMPARE(maoli.isEmpty() ? QString() : l.maoli.toFixed2(), maoli);
        QCOMPARE(l.cbje, maoli.isEmpty() ? Decimal() : g.kcjg);
    }

    // Keyed in: no goods or no quantity is refused with the field to go back to; a sale's line
    // is costed at the goods' unit cost, rounded like its amount.
    void keyedLinesAndTheirRefusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("refusal");   // "message@field", or the line "je|cbje|maoli"
        QTest::newRow("purchase without goods: the code again") << int(DocType::Purchase) << false << "3" << "商品不可为空！@txm";
        QTest::newRow("sale without goods: the name") << int(DocType::Retail) << false << "3" << "商品不可为空！@ppgg";
        QTest::newRow("zero quantity") << int(DocType::Transfer) << true << "0" << "数量不可为零！@sl";
        QTest::newRow("purchase") << int(DocType::Purchase) << true << "3" << "13.50|0.00|0.00";
        QTest::newRow("sale returned") << int(DocType::Wholesale) << true << "-3" << "-13.50|-25.50|12.00";
    }
    void keyedLinesAndTheirRefusals()
    {
        QFETCH(int, type);
        QFETCH(bool, found);
        QFETCH(QString, sl);
        QFETCH(QString, refusal);
        const std::optional<GoodsRecord> g = found ? std::optional<GoodsRecord>(steelPipe()) : std::nullopt;
        const LineBuilder::Built b = LineBuilder::keyed(documentKind(DocType(type)), g, *Decimal::parse(sl), *Decimal::parse(u"4.5"));
        QCOMPARE(bool(b), !b.refusal);
        const QString got = b ? QStringList{b.line->je.toFixed2(), b.line->cbje.toFixed2(), b.line->maoli.toFixed2()}.join('|')
                              : b.refusal->message + '@' + b.refusal->field;
        QCOMPARE(got, refusal);
    }

    // Changed in the dialog: the quantity and rate may not be zero; a sale's cost follows the
    // new quantity while its unit cost stays.
    void changedLinesFollowTheirKind()
    {
        DocumentLine l;
        l.sl = 2;
        l.jg = 6;
        l.cbjg = *Decimal::parse(u"3.2");
        l.recompute(true);
        const DocumentKind &retail = documentKind(DocType::Retail);
        QCOMPARE(LineBuilder::changed(retail, l, 0, 6, 1, 0).refusal->field, QString("sl"));
        QCOMPARE(LineBuilder::changed(retail, l, 5, 6, 0, 0).refusal->message, QString("折扣率不可为零！"));
        const LineBuilder::Built sale = LineBuilder::changed(retail, l, 5, 6, 1, 30);
        QCOMPARE(sale.line->cbje.toFixed2(), QString("16.00"));
        QCOMPARE(sale.line->maoli.toFixed2(), QString("14.00"));
        const LineBuilder::Built bought = LineBuilder::changed(documentKind(DocType::Purchase), l, 5, 6, 1, 30);
        QCOMPARE(bought.line->cbje, l.cbje);   // a purchase carries no cost of its own
    }
};

MARVODA_TEST(TestLineBuilder)
#include "tst_line_builder.moc"

/*
 * Drives the line-change dialog and the whole-document rate dialog the way an operator would, and
 * checks what each leaves behind. Most tests open a purchase entry window on a fresh EntryBook,
 * fill the header and key in lines. They then register a handler with answerModal before the key
 * or call that opens the modal dialog, because control only comes back once that dialog closes.
 * Each test checks the dialog's fields, the window's totals, the rows stored in cgglc or xsglc,
 * and the messages the prompter collected. One sales case runs the dialog against SalesLines
 * instead of a window.
 */
#include "documents/ui/tfxgmx1.h"
#include "documents/ui/tfxgmx4.h"
#include "entry_fixture.h"
#include "test_main.h"

#include <QPushButton>

namespace {

// A sales window's side of the dialogs: its lines and the totals they recompute.
struct SalesLines : GoodsLineCaller {
    OpenDocumentLines buffer{book(), documentKind(DocType::Retail)};
    // Counts recomputeTotals calls; one saved change must trigger exactly one.
    int recomputed = 0;
    QString currentWarehouse() const override { return "一号库"; }
    void appendGoodsLine(const DocumentLine &) override {}
    void recomputeTotals() override { ++recomputed; }
};

// Rows come back in id order, one string per row with its columns joined by '|', as in
// "12|5|0.9|54|dz".
QStringList linesIn(Database &db, const QString &table, const QString &columns)
{
    return rowsOf(db, "SELECT " + columns + " FROM " + table + " ORDER BY id");
}

} // namespace

class TestLineDialogs : public QObject {
    Q_OBJECT

private slots:
    // 10 × 5.00 at rate 0.9 is 45; the quantity raised to 12 makes 54, and the total follows.
    void lineChangeRecomputesTheAmountAndTheTotals()
    {
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        // Registered before the F12 press that opens the dialog, so the handler runs while the
        // modal dialog is up.
        answerModal<TFxgmx1>([](TFxgmx1 *d) {
            QCOMPARE(d->windowTitle(), QString("修改采购明细"));
            QCOMPARE(d->mode(), QString("cgmx"));
            QApplication::setActiveWindow(d);
            // The dialog opens with the quantity focused.
            QCOMPARE(focused(), fieldOf(d, "sl"));
            QCOMPARE(fieldOf(d, "je")->text(), QString("50.00"));
            typeInto(fieldOf(d, "zk"), "0.9");
            QCOMPARE(fieldOf(d, "je")->text(), QString("45.00"));
            fieldOf(d, "zk")->clear();   // an emptied rate is no discount
            QCOMPARE(fieldOf(d, "zk")->text(), QString("1.00"));
            typeInto(fieldOf(d, "zk"), "0.9");
            fieldOf(d, "sl")->setFocus();
            press(Qt::Key_Return);   // Enter in the quantity saves
            QVERIFY(!d->isVisible());
        });
        press(Qt::Key_F12);
        // The window shows the total without trailing decimals: 45, not 45.00.
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString("45"));
        answerModal<TFxgmx1>([](TFxgmx1 *d) {
            QApplication::setActiveWindow(d);
            typeInto(fieldOf(d, "sl"), "12");
            QCOMPARE(fieldOf(d, "je")->text(), QString("54.00"));
            press(Qt::Key_Return);
        });
        // The dialog was made active inside the handler, so the window must be active again before
        // F12 reaches it.
        QApplication::setActiveWindow(&w);
        press(Qt::Key_F12);
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString("54"));
        QCOMPARE(fieldOf(&w, "yfe")->text(), QString("54"));
        // The change is stored on the still-pending line: 12 × 5 at rate 0.9 gives 54, and bj
        // stays dz.
        QCOMPARE(linesIn(b.book.db(), "cgglc", "sl, jg, zk, je, bj"), QStringList{"12|5|0.9|54|dz"});
        QCOMPARE(b.prompter.texts(), QStringList());
    }

    // A price typed with three decimals is reformatted when Tab leaves it, and the amount shown
    // is the one the reformatted price gives.
    void priceReformattedOnLeaving()
    {
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        answerModal<TFxgmx1>([](TFxgmx1 *d) {
            QApplication::setActiveWindow(d);
            typeInto(fieldOf(d, "jg"), "5.555");
            // While typing, the amount uses the raw price: 10 × 5.555 = 55.55. After Tab the price
            // rounds to 5.56, which gives 55.60.
            QCOMPARE(fieldOf(d, "je")->text(), QString("55.55"));
            press(Qt::Key_Tab);
            QCOMPARE(focused(), fieldOf(d, "zk"));
            QCOMPARE(fieldOf(d, "jg")->text(), QString("5.56"));
            QCOMPARE(fieldOf(d, "je")->text(), QString("55.60"));
            fieldOf(d, "sl")->setFocus();
            press(Qt::Key_Return);
        });
        press(Qt::Key_F12);
        QCOMPARE(linesIn(b.book.db(), "cgglc", "sl, jg, je"), QStringList{"10|5.56|55.6"});
    }

    void lineChangeZeroChecks_data()
    {
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("zk");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("zero quantity") << "0" << "0.5" << "数量不可为零！" << "sl";
        // A lone minus sign counts as a zero quantity.
        QTest::newRow("lone minus quantity") << "-" << "0.5" << "数量不可为零！" << "sl";
        QTest::newRow("zero rate") << "3" << "0" << "折扣率不可为零！" << "zk";
        // 0.004 rounds to 0.00 at two decimals, so it is refused like zero.
        QTest::newRow("rate rounds to zero") << "3" << "0.004" << "折扣率不可为零！" << "zk";
    }
    void lineChangeZeroChecks()
    {
        QFETCH(QString, sl);
        QFETCH(QString, zk);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        // Opened without answerModal so the test can check that a refused save leaves the dialog
        // open.
        TFxgmx1 d(&w);
        d.edit("cgmx", w.lines(), 0, w);
        showActive(d);
        typeInto(fieldOf(&d, "zk"), qPrintable(zk));
        typeInto(fieldOf(&d, "sl"), qPrintable(sl));
        d.findChild<QPushButton *>("BitBtn1")->click();
        QCOMPARE(b.prompter.texts(), QStringList{message});
        QCOMPARE(focused()->objectName(), focus);
        QVERIFY(d.isVisible());
        // The refused change leaves the stored line as keyed: 10 at rate 1, amount 50.
        QCOMPARE(linesIn(b.book.db(), "cgglc", "sl, zk, je"), QStringList{"10|1|50"});
    }

    // A sales line keeps its cost: 5 at 3.20 costs 16.00, the profit is what is left.
    void salesLineChangeRecomputesCostAndProfit()
    {
        EntryBook b;
        SalesLines sales;
        sales.buffer.startNew("XS20240305001");
        DocumentLine l;
        l.txm = "DXGG";
        l.ppgg = "镀锌钢管";
        l.dw = "根";
        l.sl = 2;
        l.jg = *Decimal::parse(u"6");
        l.cbjg = *Decimal::parse(u"3.2");
        // 2 × 6 gives the 12.00 the dialog shows on opening.
        l.recompute(true);
        sales.buffer.add(l);
        TFxgmx1 d;
        d.edit("xsmx", sales.buffer, 0, sales);
        QCOMPARE(fieldOf(&d, "je")->text(), QString("12.00"));
        showActive(d);
        typeInto(fieldOf(&d, "sl"), "5");
        press(Qt::Key_Return);
        // 5 × 6 = 30; the cost 5 × 3.2 = 16 follows the new quantity while the unit cost stays
        // 3.2; profit is 30 − 16 = 14.
        QCOMPARE(linesIn(b.book.db(), "xsglc", "sl, je, cbjg, cbje, maoli"), QStringList{"5|30|3.2|16|14"});
        QCOMPARE(sales.recomputed, 1);
    }

    void discountAppliesOneRateToEveryLine_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("hjje");
        // With no rate applied, DXGG stays 10 × 5 = 50 and SN 7.5, so the total is 57.5.
        const QStringList untouched = {"1|50", "1|7.5"};
        QTest::newRow("eight tenths") << "0.8" << QStringList{} << QStringList{"0.8|40", "0.8|6"} << "46";
        // 0.855 rounds to 0.86: 50 × 0.86 = 43 and 7.5 × 0.86 = 6.45, a total of 49.45.
        QTest::newRow("long rate rounded") << "0.855" << QStringList{} << QStringList{"0.86|43", "0.86|6.45"} << "49.45";
        QTest::newRow("emptied is none") << "" << QStringList{} << untouched << "57.5";
        QTest::newRow("not a number") << "八折" << QStringList{"折扣率必须是数字！"} << untouched << "57.5";
        QTest::newRow("zero") << "0" << QStringList{"折扣率不可为零！"} << untouched << "57.5";
    }
    void discountAppliesOneRateToEveryLine()
    {
        QFETCH(QString, rate);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        QFETCH(QString, hjje);
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        keyInLine(w, "SN", "3");
        // The rate is captured by value; the handler runs only when discountAll opens the dialog
        // below.
        answerModal<TFxgmx4>([rate](TFxgmx4 *d) {
            QCOMPARE(d->windowTitle(), QString("采购单折扣率"));
            QCOMPARE(fieldOf(d, "zk")->text(), QString("1"));
            fieldOf(d, "zk")->setText(rate);
            d->findChild<QPushButton *>("BitBtn1")->click();
        });
        w.discountAll();
        QCOMPARE(b.prompter.texts(), messages);
        QCOMPARE(linesIn(b.book.db(), "cgglc", "zk, je"), stored);
        QCOMPARE(fieldOf(&w, "hjje")->text(), hjje);
    }
};

MARVODA_TEST(TestLineDialogs)
#include "tst_line_dialogs.moc"

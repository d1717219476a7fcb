/*
 * Drives the purchase entry window TFtjcgd1 by keystrokes, through its pickers and the
 * held-document chooser TFxzcg1, against an EntryBook fixture, then checks the window's fields and
 * the rows left in the book's tables. Each test builds its own EntryBook and window. A modal is
 * answered in advance with answerModal, before the key that opens it. The fixture's prompter
 * answers questions from a preset reply and records every message shown, so tests can assert the
 * exact messages. Data-driven cases pair a _data slot with the test of the same name.
 */
#include "app/ui/tfmain1.h"
#include "app/widgets/record_table_model.h"
#include "documents/document_service.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/tfxzcg1.h"
#include "entry_fixture.h"
#include "master/ui/lookup_list_window.h"
#include "master/ui/tfghs2.h"
#include "master/ui/tfsp2.h"
#include "master/ui/tfyg2.h"
#include "test_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>

class TestPurchaseEntry : public QObject {
    Q_OBJECT

    // Enter in the empty field opens its chooser; back in the filled field, Enter moves on.
    template <class D>
    static void enterChooses(TFtjcgd1 &w, const char *f, const QString &chosen, const char *next, std::function<void(D *)> answer)
    {
        // The field must already hold the focus. A second Enter only moves on once the field is
        // filled, so the order of the two presses matters.
        QCOMPARE(focused(), fieldOf(&w, f));
        // Registered before the key that opens the chooser, since the chooser is modal and Enter
        // would otherwise block the test.
        answerModal<D>(answer);
        press(Qt::Key_Return);
        QCOMPARE(fieldOf(&w, f)->text(), chosen);
        // The modal chooser may leave another window active, so the entry window is activated
        // again before focus is checked.
        QApplication::setActiveWindow(&w);
        QCOMPARE(focused(), fieldOf(&w, f));
        press(Qt::Key_Return);
        QCOMPARE(focused(), fieldOf(&w, next));
    }
    // Document numbers are "CG" plus this yyyyMMdd date plus a three-digit count, e.g. the first
    // of the day ends in "001".
    static QString today() { return QDate::currentDate().toString("yyyyMMdd"); }

private slots:
    // TFsp2 is reached through a static instance that outlives a window. It is deleted after every
    // test so that a picker opened in one test is never found by the next.
    void cleanup()
    {
        if (TFsp2 *p = TFsp2::instance()) delete p;
    }

    // The whole keyboard path of a delivery: header by choosers, lines by code, hold, take up,
    // approve; and what the book holds afterwards.
    void keyboardPathHoldTakeUpApprove()
    {
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        // A new window starts in the "新增" mode with the first number of the day and the focus on
        // ck.
        QCOMPARE(w.windowTitle(), QString("新增采购入库单"));
        QCOMPARE(w.mode(), QString("新增"));
        QCOMPARE(fieldOf(&w, "dh")->text(), "CG" + today() + "001");
        QCOMPARE(focused(), fieldOf(&w, "ck"));

        // The warehouse chooser is a LookupListWindow marked "tjcg". Row 0 is taken.
        enterChooses<LookupListWindow>(w, "ck", "一号库", "jsr", [](LookupListWindow *d) {
            QCOMPARE(d->mark(), QString("tjcg"));
            d->grid()->selectRow(0);
            d->chooseClick();
        });
        // Enter in the search box picks, for both the jsr and the ghs picker. The lambda takes
        // PartnerPicker*, so TFyg2 and TFghs2 must convert to it for std::function<void(D*)> to be
        // built.
        auto searchEnter = [](PartnerPicker *d) { QTest::keyClick(d->searchBox(), Qt::Key_Return); };
        enterChooses<TFyg2>(w, "jsr", "张三", "ghs", searchEnter);
        enterChooses<TFghs2>(w, "ghs", "华新水泥", "txm", searchEnter);

        // After a line is keyed, txm is emptied and jg reset to "0", ready for the next code.
        keyInLine(w, "DXGG", "10");
        QCOMPARE(focused(), fieldOf(&w, "txm"));
        QCOMPARE(fieldOf(&w, "txm")->text(), QString());
        QCOMPARE(fieldOf(&w, "jg")->text(), QString("0"));
        QCOMPARE(fieldOf(&w, "sl")->text(), QString("10"));   // the quantity stays for the next line
        // A negative quantity is allowed. Its row is drawn in red, as the next checks show.
        keyInLine(w, "SN", "-2");
        auto *grid = w.findChild<QTableView *>("DBGrid1");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(1, 3).data().toString(), QString("-2.00"));
        QCOMPARE(grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>() != QColor(Qt::red));
        // Totals, worked: hjsl 10 + (−2) = 8; hjje 10×5 + (−2)×2.5 = 50 − 5 = 45. With no
        // discount, yfe and sfe follow at 45.
        QCOMPARE(fieldOf(&w, "hjsl")->text(), QString("8"));
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString("45"));
        QCOMPARE(fieldOf(&w, "yfe")->text(), QString("45"));
        QCOMPARE(fieldOf(&w, "sfe")->text(), QString("45"));

        // F9 holds: the header is stored as "未审核" and the lines are marked "yz". qk is 45 − 45 =
        // 0.
        press(Qt::Key_F9);   // hold
        Database &db = b.book.db();
        const QString first = "CG" + today() + "001";
        QCOMPARE(rowsOf(db, "SELECT dh, shbj, ck, ghs, jsr, hjsl, hjje, yfe, sfe, qk FROM cgglz"),
                 QStringList{first + "|未审核|一号库|华新水泥|张三|8|45|45|45|0"});
        QCOMPARE(rowsOf(db, "SELECT txm, sl, jg, zk, je, bj FROM cgglc ORDER BY id"),
                 (QStringList{"DXGG|10|5|1|50|yz", "SN|-2|2.5|1|-5|yz"}));
        // Kept for the next delivery: date, warehouse, handler; the supplier and amounts start over.
        QCOMPARE(fieldOf(&w, "dh")->text(), "CG" + today() + "002");
        QCOMPARE(fieldOf(&w, "ck")->text(), QString("一号库"));
        QCOMPARE(fieldOf(&w, "jsr")->text(), QString("张三"));
        QCOMPARE(fieldOf(&w, "ghs")->text(), QString());
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString("0"));
        QCOMPARE(grid->model()->rowCount(), 0);
        // Focus goes to ghs, the first field that was emptied. The empty prompter list shows that
        // holding raised no message.
        QCOMPARE(focused(), fieldOf(&w, "ghs"));
        QCOMPARE(b.prompter.texts(), QStringList());

        // This SN line belongs to number 002 and is never held.
        keyInLine(w, "SN", "4");   // pending on the new number, dropped when the held one is taken up
        answerModal<TFxzcg1>([](TFxzcg1 *d) {
            QCOMPARE(d->windowTitle(), QString("选择采购挂单（未审采购单）"));
            QCOMPARE(d->model()->rowCount(), 1);
            QApplication::setActiveWindow(d);
            // Focus is checked in the grid before Enter, because Enter in the grid is what chooses
            // the held document.
            QCOMPARE(focused(), d->grid());   // the query leaves the focus in the grid
            QTest::keyClick(d->grid(), Qt::Key_Return);
        });
        // F6 opens the chooser answered above. The window then switches to the "修改" mode on number
        // 001 with its two held lines.
        press(Qt::Key_F6);
        QApplication::setActiveWindow(&w);
        QCOMPARE(w.windowTitle(), QString("修改采购入库单"));
        QCOMPARE(w.mode(), QString("修改"));
        QCOMPARE(fieldOf(&w, "dh")->text(), first);
        QCOMPARE(fieldOf(&w, "ghs")->text(), QString("华新水泥"));
        QCOMPARE(grid->model()->rowCount(), 2);
        // No row marked 'dz' remains, so the pending line keyed on 002 is gone after the take-up.
        QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM cgglc WHERE bj = 'dz'"), QStringList{"0"});

        // Paid is set to 40 against a payable of 45, which leaves qk = 45 − 40 = 5 on approval.
        fieldOf(&w, "sfe")->setText("40");
        fieldOf(&w, "bz")->setFocus();
        press(Qt::Key_Return);   // Enter in the note approves
        QCOMPARE(b.prompter.texts(), QStringList());
        QCOMPARE(rowsOf(db, "SELECT dh, shbj, hjje, yfe, sfe, qk FROM cgglz"), QStringList{first + "|已审核|45|45|40|5"});
        // Approval copies each line into cgfx together with the header's ck, ghs and jsr.
        QCOMPARE(rowsOf(db, "SELECT dh, ck, ghs, jsr, txm, sl, jg, je FROM cgfx ORDER BY id"),
                 (QStringList{first + "|一号库|华新水泥|张三|DXGG|10|5|50", first + "|一号库|华新水泥|张三|SN|-2|2.5|-5"}));
        // The payment row in fkfx carries the paid amount, 40, not the payable 45.
        QCOMPARE(rowsOf(db, "SELECT dh, ghs, je, shbj FROM fkfx"), QStringList{first + "|华新水泥|40|已审核"});
        // Stock of 一号库 after approval: DXGG 10 worth 50, SN −2 worth −5, one row per line.
        QCOMPARE(rowsOf(db, "SELECT txm, kcsl, kcje FROM sp WHERE ck = '一号库' ORDER BY id"),
                 (QStringList{"DXGG|10|50", "SN|-2|-5"}));
        // Saving a held document starts a fresh one.
        QCOMPARE(w.mode(), QString("新增"));
        // Unlike holding, approving does not keep the warehouse. The next number is again 002,
        // since 002 was never stored.
        QCOMPARE(fieldOf(&w, "ck")->text(), QString());
        QCOMPARE(fieldOf(&w, "dh")->text(), "CG" + today() + "002");
    }

    void enterWalksTheFilledHeader_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The date skips ck because fillHeader has already filled it.
        QTest::newRow("date skips to the handler") << "DateTimePicker1" << "jsr";
        QTest::newRow("warehouse") << "ck" << "jsr";
        QTest::newRow("handler") << "jsr" << "ghs";
        QTest::newRow("supplier") << "ghs" << "txm";
        // From the code, Enter goes past jg straight to the quantity.
        QTest::newRow("code skips the price") << "txm" << "sl";
        QTest::newRow("price") << "jg" << "sl";
        QTest::newRow("discount") << "yhe" << "bz";
        QTest::newRow("paid") << "sfe" << "bz";
    }
    void enterWalksTheFilledHeader()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        // A code is typed so that leaving txm with Enter is not stopped as an empty line.
        typeInto(fieldOf(&w, "txm"), "DXGG");
        w.findChild<QWidget *>(from)->setFocus();
        press(Qt::Key_Return);
        // Each case also checks that no refusal message was raised on the way.
        QCOMPARE(focused()->objectName(), to);
        QCOMPARE(b.prompter.texts(), QStringList());
    }

    void codeLookupTakesOneRowOfTheWarehouse_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        // Only a code found exactly once in the row's warehouse fills the line. The price is then
        // shown with two decimals, "5.00", while a miss shows "0".
        QTest::newRow("once in the warehouse") << "DXGG" << "镀锌钢管" << "5.00";
        QTest::newRow("only in another warehouse") << "LWG" << "" << "0";
        QTest::newRow("twice in the warehouse") << "DUP" << "" << "0";
        QTest::newRow("absent") << "NONE" << "" << "0";
    }
    void codeLookupTakesOneRowOfTheWarehouse()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, price);
        EntryBook b;
        // DUP is stored twice in 一号库 under different names, making the "twice" row ambiguous.
        addPricedGoods(b.book.db(), "一号库", "DUP", "甲", "1");
        addPricedGoods(b.book.db(), "一号库", "DUP", "乙", "2");
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        // DXGG is typed first so the goods fields are filled. Rows expecting them empty then show
        // that a failed lookup clears them.
        typeInto(fieldOf(&w, "txm"), "DXGG");
        typeInto(fieldOf(&w, "txm"), qPrintable(code));
        QCOMPARE(fieldOf(&w, "ppgg")->text(), name);
        QCOMPARE(fieldOf(&w, "dw")->text(), name.isEmpty() ? QString() : QString("根"));
        QCOMPARE(fieldOf(&w, "jg")->text(), price);
        if (name.isEmpty()) {   // Enter with no goods named opens the picker on the warehouse
            fieldOf(&w, "txm")->setFocus();
            press(Qt::Key_Return);
            QVERIFY(TFsp2::instance() && TFsp2::instance()->isVisible());
            // Choosing in the picker adds one line at once, and hjje becomes 5.
            TFsp2::instance()->chooseClick();
            QCOMPARE(w.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 1);
            QCOMPARE(fieldOf(&w, "hjje")->text(), QString("5"));
        }
    }

    void lineRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A code that matches nothing refuses the line and sends the focus back to txm.
        QTest::newRow("no goods") << "NONE" << "3" << "商品不可为空！" << "txm";
        QTest::newRow("zero quantity") << "DXGG" << "0" << "数量不可为零！" << "sl";
        // A lone "-" counts as a zero quantity, so it gets the same refusal as "0".
        QTest::newRow("lone minus") << "DXGG" << "-" << "数量不可为零！" << "sl";
    }
    void lineRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        typeInto(fieldOf(&w, "txm"), qPrintable(code));
        typeInto(fieldOf(&w, "sl"), qPrintable(quantity));
        // F10 tries to add the line. The refusal must leave the line list empty.
        press(Qt::Key_F10);
        QCOMPARE(b.prompter.texts(), QStringList{message});
        QCOMPARE(focused()->objectName(), focus);
        // Both the message and where the focus lands are asserted, since the refusal moves the
        // focus to the field at fault.
        QCOMPARE(w.lines().lines().size(), 0);
    }

    // payable follows total − discount, paid follows payable until typed over.
    void amountsCascade()
    {
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        QLineEdit *yhe = fieldOf(&w, "yhe"), *yfe = fieldOf(&w, "yfe"), *sfe = fieldOf(&w, "sfe");
        // A lone "-" in the discount counts as 0, so payable stays at the total of 50.
        typeInto(yhe, "-");
        QCOMPARE(yfe->text(), QString("50"));
        typeInto(yhe, "4.5");
        // 50 − 4.5 = 45.5. Paid follows it.
        QCOMPARE(yfe->text(), QString("45.5"));
        QCOMPARE(sfe->text(), QString("45.5"));
        // Paid is typed over with 20 before another line is added.
        typeInto(sfe, "20");
        // Adding SN 2 at 2.5 raises the total to 55. Payable becomes 55 − 4.5 = 50.5, and paid is
        // reset to follow it despite the 20 typed earlier.
        keyInLine(w, "SN", "2");   // 50 + 5
        QCOMPARE(yfe->text(), QString("50.5"));
        QCOMPARE(sfe->text(), QString("50.5"));
        yhe->setFocus();
        // Enter in the discount skips ahead to bz.
        press(Qt::Key_Return);
        QCOMPARE(focused(), fieldOf(&w, "bz"));
    }

    // A discount typed with three decimals is reformatted when the operator leaves it, so the
    // paid amount typed afterwards is what the book keeps.
    void discountReformattedOnLeavingKeepsThePaidTyped_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("stored");   // yhe|yfe|sfe|qk
        // Worked: a discount of 1.234 is rounded to 1.23, so payable is 50 − 1.23 = 48.77. Paid is
        // typed as 20, so qk is 48.77 − 20 = 28.77.
        QTest::newRow("Tab") << "tab" << "1.23|48.77|20|28.77";
        QTest::newRow("Enter") << "enter" << "1.23|48.77|20|28.77";
        QTest::newRow("click") << "click" << "1.23|48.77|20|28.77";
        // F8 pressed while still in the discount also stores the rounded 1.23. Paid then still
        // follows payable at 48.77, and qk is 0.
        QTest::newRow("F8 still in the discount") << "" << "1.23|48.77|48.77|0";
    }
    void discountReformattedOnLeavingKeepsThePaidTyped()
    {
        QFETCH(QString, leave);
        QFETCH(QString, stored);
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        QLineEdit *yhe = fieldOf(&w, "yhe"), *sfe = fieldOf(&w, "sfe");
        typeInto(yhe, "1.234");
        // While the operator is still typing, payable uses all three decimals: 50 − 1.234 =
        // 48.766.
        QCOMPARE(fieldOf(&w, "yfe")->text(), QString("48.766"));   // while it is typed
        if (!leave.isEmpty()) {
            if (leave == "tab") press(Qt::Key_Tab);
            else if (leave == "enter") press(Qt::Key_Return);
            else QTest::mouseClick(sfe, Qt::LeftButton);
            QVERIFY(focused() != yhe);
            QCOMPARE(yhe->text(), QString("1.23"));
            QCOMPARE(fieldOf(&w, "yfe")->text(), QString("48.77"));
            // Leaving the field recomputes payable from 1.23 and resets paid to it. Typing 20 into
            // paid must come after this step, or it would be overwritten.
            QCOMPARE(sfe->text(), QString("48.77"));
            typeInto(sfe, "20");
        }
        press(Qt::Key_F8);
        QCOMPARE(b.prompter.texts(), QStringList());
        Database &db = b.book.db();
        QCOMPARE(rowsOf(db, "SELECT yhe, yfe, sfe, qk FROM cgglz"), QStringList{stored});
        // The payment row's je is the third field of the stored row, the paid amount.
        QCOMPARE(rowsOf(db, "SELECT je FROM fkfx"), QStringList{stored.section('|', 2, 2)});
    }

    // A held document from an older book with four decimals in its discount is taken up as the
    // operator would have left the field, and saved so.
    void takenUpDiscountShowsTwoDecimals()
    {
        EntryBook b;
        Database &db = b.book.db();
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        const QString dh = fieldOf(&w, "dh")->text();
        press(Qt::Key_F9);
        // The held row is rewritten with four-decimal values in their raw Decimal form, so the
        // take-up has to round them itself.
        db.exec("UPDATE cgglz SET yhe = ?, yfe = ?, sfe = ? WHERE dh = ?",
                {Decimal::parseOr0(u"1.2345").raw(), Decimal::parseOr0(u"48.7655").raw(), Decimal::parseOr0(u"48.7655").raw(), dh});
        w.takeUp(*DocumentService(db, w.kind()).header(dh));
        // Worked: 1.2345 is shown as 1.23 and 48.7655 as 48.77, the values leaving the field would
        // give.
        QCOMPARE(fieldOf(&w, "yhe")->text(), QString("1.23"));
        QCOMPARE(fieldOf(&w, "yfe")->text(), QString("48.77"));
        QCOMPARE(fieldOf(&w, "sfe")->text(), QString("48.77"));
        press(Qt::Key_F8);
        // F8 approves with the shown values: 1.23 discount, 48.77 payable and paid, qk 0.
        QCOMPARE(rowsOf(db, "SELECT yhe, yfe, sfe, qk, shbj FROM cgglz"), QStringList{"1.23|48.77|48.77|0|已审核"});
    }

    // Another counter deleted a line of the held document and held it with another paid amount
    // after this window took it up: "结单", or deleting that line here, saves nothing, says so and
    // shows the document as the book holds it; "结单" then approves that.
    void aHeldDocumentChangedAtAnotherCounterIsShownAgain_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("结单") << int(Qt::Key_F8);
        QTest::newRow("删除明细") << int(Qt::Key_F11);
    }
    void aHeldDocumentChangedAtAnotherCounterIsShownAgain()
    {
        QFETCH(int, key);
        EntryBook b;
        Database &db = b.book.db();
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        keyInLine(w, "SN", "2");
        const QString dh = fieldOf(&w, "dh")->text();
        press(Qt::Key_F9);
        // This window takes up the held document before the other connection changes it.
        w.takeUp(*DocumentService(db, w.kind()).header(dh));
        {
            // A second Database on the same book location stands for the other counter. The
            // block's scope ends its work before this window acts.
            Database there(b.book.location());
            QVERIFY(there.open());
            OpenDocumentLines theirs(there, w.kind());
            theirs.takeUp(dh);
            theirs.remove(0);
            DocumentHeader h = *theirs.takenHeader();
            // Payable is set to the new total of 5 and paid to 4, and the document is saved
            // unapproved.
            h.payable = theirs.totals().hjje;
            h.paid = Decimal::parseOr0(u"4");
            DocumentService(there, w.kind()).save(h, theirs, false, QDate::currentDate());
        }
        auto *grid = w.findChild<QTableView *>("DBGrid1");
        grid->selectRow(0);
        // Only the F11 row asks a question. The preset answer lets the deletion get as far as
        // detecting the change.
        b.prompter.answer(true);   // the deletion's question
        fieldOf(&w, "bz")->setFocus();
        press(Qt::Key(key));
        QCOMPARE(b.prompter.lastKind(), QString("warn"));
        QCOMPARE(b.prompter.last(), DocumentChanged(dh).text());
        QCOMPARE(w.mode(), QString("修改"));
        // The window reloads the document as the book holds it: one SN line, hjje 5, paid 4.
        // Nothing of this window's two-line state is written.
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("SN"));
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString("5"));
        QCOMPARE(fieldOf(&w, "sfe")->text(), QString("4"));
        QCOMPARE(rowsOf(db, "SELECT shbj, hjje, sfe FROM cgglz"), QStringList{"未审核|5|4"});
        // cgfx stays empty, which shows the F8 row did not approve.
        QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM cgfx"), QStringList{"0"});

        b.prompter.clear();
        fieldOf(&w, "bz")->setFocus();
        press(Qt::Key_F8);
        QCOMPARE(b.prompter.texts(), QStringList());
        // Approving the reloaded document: hjsl 2, hjje 5, yfe 5, sfe 4, qk 5 − 4 = 1.
        QCOMPARE(rowsOf(db, "SELECT shbj, hjsl, hjje, yfe, sfe, qk FROM cgglz"), QStringList{"已审核|2|5|5|4|1"});
        QCOMPARE(rowsOf(db, "SELECT txm, sl FROM cgfx"), QStringList{"SN|2"});
        // DXGG's stock stays 0 because its line was deleted elsewhere before approval.
        QCOMPARE(rowsOf(db, "SELECT txm, kcsl FROM sp WHERE ck = '一号库' ORDER BY id"), (QStringList{"DXGG|0", "SN|2"}));
    }

    void amountRefusalMovesTheFocus_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("yhe");
        QTest::addColumn<QString>("sfe");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no supplier") << "ghs" << "0" << "" << "厂商不可为空！" << "ghs";
        QTest::newRow("no warehouse") << "ck" << "0" << "" << "仓库不可为空！" << "ck";
        // With one line of 10 at 5, the total is 50, so a discount of 60 is refused.
        QTest::newRow("discount above total") << "" << "60" << "" << "付款单据，优惠额不可大于总金额！" << "yhe";
        // A paid amount of 51 exceeds the payable 50.
        QTest::newRow("paid above payable") << "" << "0" << "51" << "付款单据，实付额不可大于应付额！" << "sfe";
        QTest::newRow("paid negative") << "" << "0" << "-1" << "付款单据，实付额不可为负数！" << "sfe";
    }
    void amountRefusalMovesTheFocus()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, yhe);
        QFETCH(QString, sfe);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        keyInLine(w, "DXGG", "10");
        fieldOf(&w, "yhe")->setText(yhe);
        if (!sfe.isEmpty()) fieldOf(&w, "sfe")->setText(sfe);
        // Emptying ck or ghs after fillHeader is how the no-warehouse and no-supplier rows arise.
        if (!emptied.isEmpty()) fieldOf(&w, qPrintable(emptied))->clear();
        fieldOf(&w, "bz")->setFocus();
        // Earlier messages are cleared so that only F8's refusal is compared.
        b.prompter.clear();
        press(Qt::Key_F8);
        QCOMPARE(b.prompter.texts(), QStringList{message});
        QCOMPARE(focused()->objectName(), focus);
        // No refusal may leave a header row in cgglz.
        QCOMPARE(rowsOf(b.book.db(), "SELECT COUNT(*) FROM cgglz"), QStringList{"0"});
    }

    void leavingAnEmptyWarehouseIsRefused()
    {
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        QCOMPARE(focused(), fieldOf(&w, "ck"));
        // Moving focus away from the empty ck with a tab reason raises the refusal straight away.
        fieldOf(&w, "bz")->setFocus(Qt::TabFocusReason);
        QCOMPARE(b.prompter.texts(), QStringList{"仓库不可为空！"});
        // Polled, because the focus need not return to ck by the time the message is recorded.
        QTRY_COMPARE(focused(), fieldOf(&w, "ck"));
    }

    // Unsaved lines leave nothing; the picker the window opened goes with it.
    void closingDiscardsPendingLines()
    {
        EntryBook b;
        auto *w = new TFtjcgd1;
        // QPointer turns null once the window is deleted, which is how closing is detected.
        QPointer<TFtjcgd1> alive(w);
        showActive(*w);
        fillHeader(*w);
        keyInLine(*w, "DXGG", "3");
        // Opens the TFsp2 picker from the window, so the test can check it goes away with the
        // window.
        w->findChild<QAbstractButton *>("SpeedButton3")->click();
        QVERIFY(TFsp2::instance());
        // A keyed but unsaved line already has a row in cgglc.
        QCOMPARE(rowsOf(b.book.db(), "SELECT COUNT(*) FROM cgglc"), QStringList{"1"});
        press(Qt::Key_Escape);
        // Escape closes the window, and the close deletes it.
        QTRY_VERIFY(!alive);
        QCOMPARE(rowsOf(b.book.db(), "SELECT COUNT(*) FROM cgglc"), QStringList{"0"});
        QTRY_VERIFY(!TFsp2::instance() || !TFsp2::instance()->isVisible());
    }

    // The chooser: supplier filter from the window, the date pair, an empty choice refused.
    void chooserFiltersAndRefusesAnEmptyChoice()
    {
        EntryBook b;
        Database &db = b.book.db();
        for (const auto &[dh, ghs, rq] : {std::tuple{"CG20240301001", "华新水泥", "2024-03-01"},
                                          std::tuple{"CG20240302001", "钢材厂", "2024-03-02"}})
            db.insert("cgglz", {{"dh", dh}, {"ghs", ghs}, {"rq", rq}, {"kdrq", rq}, {"shbj", "未审核"}});
        TFxzcg1 d;
        // The filter is set before the dialog shows, and the first query already applies it.
        d.setPartyFilter("钢材");
        showActive(d);
        auto shown = [&d] {
            QStringList out;
            for (int r = 0; r < d.model()->rowCount(); ++r) out << d.model()->text(r, "dh");
            return out;
        };
        QCOMPARE(shown(), QStringList{"CG20240302001"});
        auto *from = d.findChild<QDateEdit *>("DateTimePicker1");
        auto *to = d.findChild<QDateEdit *>("DateTimePicker2");
        QCOMPARE(to->date(), QDate::currentDate());
        // By default the range runs from one month before today to today.
        QCOMPARE(from->date(), QDate::currentDate().addMonths(-1));
        d.findChild<QLineEdit *>("Edit2")->clear();
        // The filter is emptied and CheckBox1 ticked before the dates are moved, so the later
        // query uses only the date pair.
        d.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        // Setting the to-date before the from-date pulls the from-date back with it, keeping from
        // ≤ to.
        to->setDate(QDate(2024, 3, 1));   // the from-date moves back with it
        QCOMPARE(from->date(), QDate(2024, 3, 1));
        from->setDate(QDate(2024, 3, 2));   // and the to-date forward
        QCOMPARE(to->date(), QDate(2024, 3, 2));
        d.findChild<QLineEdit *>("Edit2")->setFocus();
        press(Qt::Key_Return);   // Enter in the filter queries
        // With both dates on 2024-03-02 and no filter, only the second document is in range.
        QCOMPARE(shown(), QStringList{"CG20240302001"});
        d.findChild<QLineEdit *>("Edit2")->setText("无此厂商");
        d.query();
        // Choosing from an empty result is refused, and the dialog stays open.
        d.choose();
        QCOMPARE(b.prompter.texts(), QStringList{"没有单据可选择！"});
        QVERIFY(d.isVisible());
        // Escape in the grid closes the chooser without a choice.
        QTest::keyClick(d.grid(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    void dayLimitClosesTheWindow()
    {
        EntryBook b;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // A document already numbered 999 today stands for a day at its limit, so the new window
        // cannot take a number.
        b.book.db().insert("cgglz", {{"dh", "CG" + TestPurchaseEntry::today() + "999"}, {"kdrq", today}, {"shbj", "已审核"}});
        auto *w = new TFtjcgd1;
        QPointer<TFtjcgd1> alive(w);
        w->show();   // the window goes as soon as the event loop runs
        // The refusal is shown during show() itself. The window is then deleted once the event
        // loop runs.
        QCOMPARE(b.prompter.texts(), QStringList{"每天录入不可超过999单！"});
        QTRY_VERIFY(!alive);
    }

    // From the menu: one window at a time; closing its frame in the main window discards too.
    void menuOpensOneWindowAndClosingItsFrameDiscards()
    {
        EntryBook b;
        TFmain1 main;
        registerDocumentCommands(main);
        main.formShow("系统管理员");
        main.perform("采购");
        // A second perform of the same command must not open a second window.
        main.perform("采购");
        QCOMPARE(main.findChildren<TFtjcgd1 *>().size(), 1);
        QPointer<TFtjcgd1> w = main.findChild<TFtjcgd1 *>();
        fillHeader(*w);
        GoodsRecord g;
        g.txm = "DXGG";
        g.ppgg = "镀锌钢管";
        g.dw = "根";
        g.jj = 5;
        // A line is added straight from a GoodsRecord, without typing, and gets a row in cgglc.
        w->appendGoodsLine(LineBuilder::picked(w->kind(), g));
        QCOMPARE(rowsOf(b.book.db(), "SELECT COUNT(*) FROM cgglc"), QStringList{"1"});
        // Closing the MDI frame that holds the window must discard its pending lines, just as
        // Escape does.
        qobject_cast<QMdiSubWindow *>(w->parentWidget())->close();
        QTRY_VERIFY(!w);
        QCOMPARE(rowsOf(b.book.db(), "SELECT COUNT(*) FROM cgglc"), QStringList{"0"});
    }

    void deletingAndTheEmptyDocumentMessages()
    {
        EntryBook b;
        TFtjcgd1 w;
        showActive(w);
        fillHeader(w);
        // With no lines, F11 and F12 each refuse, and so do discountAll and the first print
        // action. The four messages are compared in this order below.
        for (Qt::Key k : {Qt::Key_F11, Qt::Key_F12}) press(k);
        w.discountAll();
        w.printMenu()->actions().first()->trigger();   // printing checks from the lines on
        QCOMPARE(b.prompter.texts(), (QStringList{"没有明细可删除！", "没有明细可修改！", "没有明细可设置！", "明细不可为空！"}));
        keyInLine(w, "DXGG", "3");
        keyInLine(w, "SN", "2");
        b.prompter.clear();
        // Answering "no" to the deletion question leaves both lines in place.
        b.prompter.answer(false);
        press(Qt::Key_F11);
        QCOMPARE(w.lines().lines().size(), 2);
        b.prompter.answer(true);
        // Answering "yes" deletes one line. The remaining hjje of 15 is the DXGG line, 3 × 5, so
        // the SN line was the one removed.
        press(Qt::Key_F11);
        QCOMPARE(b.prompter.texts(), (QStringList{"确定要删除此明细么？", "确定要删除此明细么？"}));
        QCOMPARE(w.lines().lines().size(), 1);
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString("15"));
        // The deletion also removes the line's row in cgglc.
        QCOMPARE(rowsOf(b.book.db(), "SELECT COUNT(*) FROM cgglc"), QStringList{"1"});
        press(Qt::Key_F7);
        // F7 opens the print menu, which is hidden again so it does not stay open after the test.
        QVERIFY(w.printMenu()->isVisible());
        w.printMenu()->hide();
    }

    // What a purchase window that ended without saving left (as a killed program's does) is
    // offered as the next one opens; taken, it is saved with the lines keyed in after it.
    void anInterruptedEntryIsOfferedAsTheWindowOpens_data()
    {
        QTest::addColumn<bool>("take");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("yes") << true << QStringList{"DXGG|3|4.1|yz", "SN|2|2.5|yz"};
        QTest::newRow("no") << false << QStringList{"SN|2|2.5|yz"};
    }
    void anInterruptedEntryIsOfferedAsTheWindowOpens()
    {
        QFETCH(bool, take);
        QFETCH(QStringList, saved);
        EntryBook b;
        Database &db = b.book.db();
        const QString dh = "CG" + today() + "001";
        {
            OpenDocumentLines ended(db, documentKind(DocType::Purchase));
            ended.startNew(dh);
            DocumentLine l;
            l.txm = "DXGG";
            l.ppgg = "镀锌钢管";
            l.dw = "根";
            l.sl = 3;
            // One line of 3 at 4.1 gives 12.3, which is what a restored window totals.
            l.jg = *Decimal::parse(QStringLiteral("4.1"));
            l.recompute(false);
            ended.add(l);
        }
        // The answer is preset before the window is shown, because the offer is made while it
        // opens.
        b.prompter.answer(take);
        TFtjcgd1 w;
        showActive(w);
        QCOMPARE(b.prompter.messages().size(), 1);
        QCOMPARE(b.prompter.lastKind(), QString("yesNo"));
        // Whose lines they are and when they were written.
        QVERIFY2(QRegularExpression(QString("^系统管理员于\\d\\d-\\d\\d \\d\\d:\\d\\d录入的采购入库单明细1行未保存，是否恢复？$"))
                     .match(b.prompter.last())
                     .hasMatch(),
                 qPrintable(b.prompter.last()));
        // The number is the interrupted one's in both cases. Declining only drops its lines.
        QCOMPARE(fieldOf(&w, "dh")->text(), dh);
        QCOMPARE(w.findChild<QTableView *>("DBGrid1")->model()->rowCount(), take ? 1 : 0);
        QCOMPARE(fieldOf(&w, "hjje")->text(), QString(take ? "12.3" : "0"));
        QCOMPARE(fieldOf(&w, "sfe")->text(), QString(take ? "12.3" : "0"));

        fillHeader(w);
        keyInLine(w, "SN", "2");
        press(Qt::Key_F8);
        // Saving raises no further message; the offer stays the only one.
        QCOMPARE(b.prompter.messages().size(), 1);
        QCOMPARE(rowsOf(db, "SELECT txm, sl, jg, bj FROM cgglc WHERE dh = ? ORDER BY id", {dh}), saved);
        // Every saved line ends up marked 'yz'.
        QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM cgglc WHERE bj <> 'yz'"), QStringList{"0"});
        // DXGG's stock is 3 only when the interrupted line was taken.
        QCOMPARE(rowsOf(db, "SELECT txm, kcsl FROM sp WHERE ck = '一号库' ORDER BY id"),
                 (QStringList{QString("DXGG|") + (take ? "3" : "0"), "SN|2"}));
    }
};

MARVODA_TEST(TestPurchaseEntry)
#include "tst_purchase_entry.moc"

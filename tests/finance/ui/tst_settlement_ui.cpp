/*
 * Drives the payment and collection settlement windows with simulated keys and clicks against a
 * fresh test book and checks both what they show and what ends up stored. Data-driven slots run
 * each script once for SettlementKind::Payment and once for Collection, picking the concrete
 * dialog, list window or chooser by kind. Modal windows are scripted by registering a whenModal
 * callback before the key press or click that opens them, and every message box goes through the
 * ScriptedPrompter, whose texts, last text and answer are then checked. SettlementService writes
 * rows directly to stand in for work done at another counter.
 */
#include "finance/ui/tffkfx1.h"
#include "finance/ui/tfskfx1.h"
#include "finance/ui/tftjfkfx1.h"
#include "finance/ui/tftjskfx1.h"
#include "finance/ui/tfxzyf1.h"
#include "finance/ui/tfxzys1.h"
#include "master/employee_book.h"
#include "master/ui/tfyg2.h"
#include "modal.h"
#include "scripted_prompter.h"
#include "test_book.h"
#include "test_main.h"
#include "trade_documents.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

using namespace trade_documents;

// Registers SettlementKind as a Qt metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(SettlementKind)

namespace {

// Payment gets TFtjfkfx1 and any other kind gets TFtjskfx1, so one test body covers both entry
// dialogs through the SettlementEntryDialog interface.
std::unique_ptr<SettlementEntryDialog> entryDialog(SettlementKind k)
{
    if (k == SettlementKind::Payment) return std::make_unique<TFtjfkfx1>();
    return std::make_unique<TFtjskfx1>();
}

// Same split for the list windows: Payment gets TFfkfx1, anything else gets TFskfx1.
std::unique_ptr<SettlementListWindow> listWindow(SettlementKind k)
{
    if (k == SettlementKind::Payment) return std::make_unique<TFfkfx1>();
    return std::make_unique<TFskfx1>();
}

QLineEdit *edit(QWidget *w, const QString &name) { return w->findChild<QLineEdit *>(name); }

// A failing QVERIFY here only returns from this helper, so the calling test goes on. A false
// result from add is what counts as success.
void addEmployee(Database &db, const QString &name)
{
    EmployeeRecord r;
    r.xm = name;
    r.xb = QStringLiteral("男");
    QVERIFY(!EmployeeBook(db).add(r));
}

// Shared data rows for the slots that only vary by kind.
void bothKinds()
{
    QTest::addColumn<SettlementKind>("kind");
    QTest::newRow("payments") << SettlementKind::Payment;
    QTest::newRow("collections") << SettlementKind::Collection;
}

} // namespace

class TestSettlementWindows : public QObject {
    Q_OBJECT
private slots:
    // The operator's walk with the keyboard only: Enter in the empty number opens the chooser,
    // Enter in the empty handler the employee picker, Enter in the note saves.
    void enterWalkPaysADocument_data() { bothKinds(); }
    void enterWalkPaysADocument()
    {
        QFETCH(SettlementKind, kind);
        TestBook b;
        ScriptedPrompter p;
        const SettlementConfig &c = SettlementConfig::of(kind);
        // D1 has 1000 due and 200 already paid, so 800 is owed. D2 owes 50. Both are owed, which
        // is why the chooser lists 2 rows.
        add(b.db(), kind, "D1", "华新", money("1000"), money("200"));
        add(b.db(), kind, "D2", "海螺", money("50"));
        addEmployee(b.db(), "李四");
        auto d = entryDialog(kind);
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QLineEdit *dh = edit(d.get(), "dh");
        dh->setFocus();
        whenModal<OwedDocumentChooser>([](OwedDocumentChooser *ch) {
            QCOMPARE(ch->model()->rowCount(), 2);   // queried at once, nothing typed in the partner
            auto *grid = ch->findChild<QTableView *>("DBGrid1");
            QApplication::setActiveWindow(ch);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return);   // the first row: D1
        });
        QTest::keyClick(dh, Qt::Key_Return);
        QApplication::setActiveWindow(d.get());
        QCOMPARE(dh->text(), QStringLiteral("D1"));
        QCOMPARE(edit(d.get(), c.partner)->text(), QStringLiteral("华新"));
        // qk shows the amount still owed, 1000 − 200 = 800.
        QCOMPARE(edit(d.get(), "qk")->text(), QStringLiteral("800"));

        dh->setFocus();
        QTest::keyClick(dh, Qt::Key_Return);   // a document is there: Enter moves on to the amount
        QLineEdit *amount = edit(d.get(), c.amountField);
        QCOMPARE(QApplication::focusWidget(), amount);
        amount->selectAll();
        QTest::keyClicks(amount, "100.456");
        QTest::keyClick(amount, Qt::Key_Return);
        QLineEdit *jsr = edit(d.get(), "jsr");
        QCOMPARE(QApplication::focusWidget(), jsr);
        whenModal<TFyg2>([](TFyg2 *picker) {
            QApplication::setActiveWindow(picker);
            QTest::keyClick(picker->searchBox(), Qt::Key_Return);
        });
        QTest::keyClick(jsr, Qt::Key_Return);
        QApplication::setActiveWindow(d.get());
        QCOMPARE(jsr->text(), QStringLiteral("李四"));
        QTest::keyClick(jsr, Qt::Key_Return);
        QLineEdit *bz = edit(d.get(), "bz");
        QCOMPARE(QApplication::focusWidget(), bz);
        // The date is captured before saving so the test can show that the reset after saving
        // keeps it.
        const QDate day = d->findChild<QDateEdit *>("DateTimePicker1")->date();
        QTest::keyClick(bz, Qt::Key_Return);

        // No prompt appears at any point during a successful walk.
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(of(b.db(), kind, "D1").paid, money("300.46"));
        // Stays open for the next one, keeping the day and the handler.
        QVERIFY(d->isVisible());
        QCOMPARE(d->mode(), QStringLiteral("新增"));
        QCOMPARE(dh->text(), QString());
        QCOMPARE(edit(d.get(), c.partner)->text(), QString());
        QCOMPARE(edit(d.get(), "qk")->text(), QStringLiteral("0"));
        QCOMPARE(amount->text(), QStringLiteral("0"));
        QCOMPARE(jsr->text(), QStringLiteral("李四"));
        QCOMPARE(d->findChild<QDateEdit *>("DateTimePicker1")->date(), day);
        QCOMPARE(QApplication::focusWidget(), dh);
    }

    // Each row names the first check that should fail. The document is checked before the amount,
    // and the amount before the handler. Each failure shows one info message and puts focus back
    // on the field at fault.
    void savingRefusesInOrder_data()
    {
        QTest::addColumn<SettlementKind>("kind");
        QTest::addColumn<QString>("dh");
        QTest::addColumn<QString>("amount");   // typed after clearing the field
        QTest::addColumn<QString>("shown");    // the amount field afterwards
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        for (SettlementKind k : {SettlementKind::Payment, SettlementKind::Collection}) {
            const SettlementConfig &c = SettlementConfig::of(k);
            const QByteArray t = c.ledger.toLatin1();
            // D3 is added unapproved (the false argument) and D2 is fully paid, 100 of 100. Both
            // fail at the document with the same message, so the amount and handler checks are
            // never reached.
            QTest::newRow(t + " document not approved") << k << "D3" << "5" << "5" << "帐单不可为空！" << "dh";
            QTest::newRow(t + " document settled") << k << "D2" << "5" << "5" << "帐单不可为空！" << "dh";
            // Clearing the amount leaves the field showing the kind's emptyAmount text and raises
            // its zeroMessage. This check comes before the handler check.
            QTest::newRow(t + " emptied amount") << k << "D1" << "" << c.emptyAmount << c.zeroMessage << c.amountField;
            // The document and amount are valid, but nothing was typed into jsr, so the handler
            // check fails last.
            QTest::newRow(t + " no handler") << k << "D1" << "5.5" << "5.5" << "经办人不可为空！" << "jsr";
        }
    }
    void savingRefusesInOrder()
    {
        QFETCH(SettlementKind, kind);
        QFETCH(QString, dh);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestBook b;
        ScriptedPrompter p;
        add(b.db(), kind, "D1", "华新", money("100"));
        add(b.db(), kind, "D2", "华新", money("100"), money("100"));
        add(b.db(), kind, "D3", "华新", money("100"), {}, false);
        auto d = entryDialog(kind);
        d->show();
        QTest::keyClicks(edit(d.get(), "dh"), dh);
        QLineEdit *a = edit(d.get(), d->config().amountField);
        a->setFocus();
        a->selectAll();
        // Backspace over the selection empties the field. Typed text replaces the selection
        // instead.
        if (amount.isEmpty()) QTest::keyClick(a, Qt::Key_Backspace);
        else QTest::keyClicks(a, amount);
        d->findChild<QPushButton *>("BitBtn1")->click();
        QCOMPARE(a->text(), shown);
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(p.lastKind(), QStringLiteral("info"));
        QCOMPARE(d->focusWidget()->objectName(), focus);
        // Whichever check failed, nothing was paid against D1.
        QCOMPARE(of(b.db(), kind, "D1").paid, money("0"));
    }

    void chooserPresetsPartnerAndEscCloses_data() { bothKinds(); }
    void chooserPresetsPartnerAndEscCloses()
    {
        QFETCH(SettlementKind, kind);
        TestBook b;
        ScriptedPrompter p;
        // D1 is dated 2020-01-01 and D2 uses the default date.
        add(b.db(), kind, "D1", "华新", money("100"), {}, true, "2020-01-01");
        add(b.db(), kind, "D2", "海螺", money("100"));
        std::unique_ptr<OwedDocumentChooser> ch;
        if (kind == SettlementKind::Payment) ch = std::make_unique<TFxzyf1>();
        else ch = std::make_unique<TFxzys1>();
        // Presetting the partner to 海螺 limits the first query to D2, giving 1 row. The callback is
        // left empty.
        ch->setPreset("海螺", {});
        ch->show();
        QCOMPARE(ch->model()->rowCount(), 1);
        // Dates ticked: last month only, where nothing is owed.
        ch->findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        auto *partner = ch->findChild<QLineEdit *>("Edit1");
        // The partner is cleared, so the query covers every partner and the empty result comes
        // from the date limit alone.
        partner->clear();
        QTest::keyClick(partner, Qt::Key_Return);   // Enter in the partner queries
        QCOMPARE(ch->model()->rowCount(), 0);
        // Choosing from an empty grid prompts and leaves the chooser open. Only Escape closes it.
        ch->choose();
        QCOMPARE(p.texts(), QStringList{"没有帐单可选择！"});
        QVERIFY(ch->isVisible());
        QTest::keyClick(ch.get(), Qt::Key_Escape);
        QVERIFY(!ch->isVisible());
    }

    // Un-approve, modify and delete from the list, with their refusals and questions.
    void listCommands_data() { bothKinds(); }
    void listCommands()
    {
        QFETCH(SettlementKind, kind);
        TestBook b;
        ScriptedPrompter p;
        add(b.db(), kind, "D1", "华新", money("1000"));
        SettlementService s(b.db(), kind);
        const QDate today = QDate::currentDate();
        // Two approved settlements of 300 and 200 leave D1 owing 500. The status total is 300 +
        // 200 = 500.
        for (const char *amount : {"300", "200"})
            s.save({today, "D1", "华新", money("1000"), money(amount), "李四", QString()});
        auto w = listWindow(kind);
        w->show();
        RecordTableModel *m = w->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(w->statusText(1), QStringLiteral("500"));

        auto click = [&](const char *name) { w->findChild<QPushButton *>(name)->click(); };
        w->grid()->setCurrentIndex(m->index(1, 0));
        click("SB55");
        QCOMPARE(p.last(), QStringLiteral("审核数据不可修改，请先反审核！"));

        // No answer has been scripted yet, so this question is declined and D1 still owes 500.
        click("SB33");   // cancelled
        QCOMPARE(p.last(), QStringLiteral("确定要反审么？"));
        QCOMPARE(of(b.db(), kind, "D1").owed, money("500"));
        p.answer(true);
        click("SB33");
        // Un-approving returns the 200 to the document: 500 + 200 = 700.
        QCOMPARE(of(b.db(), kind, "D1").owed, money("700"));
        QCOMPARE(m->text(1, "shbj"), QStringLiteral("未审核"));
        QCOMPARE(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), RecordTableModel::notApprovedColour());
        // The status total still counts the un-approved row.
        QCOMPARE(w->statusText(1), QStringLiteral("500"));   // still listed
        // A second un-approve on the same row is refused with a message instead of a question.
        click("SB33");
        QCOMPARE(p.last(), QStringLiteral("数据已经反审！"));

        // Modified (and approved again) through the dialog, which then closes.
        whenModal<SettlementEntryDialog>([](SettlementEntryDialog *d) {
            QCOMPARE(d->mode(), QStringLiteral("修改"));
            QCOMPARE(d->windowTitle(), d->config().editCaption);
            QLineEdit *a = d->findChild<QLineEdit *>(d->config().amountField);
            QCOMPARE(a->text(), QStringLiteral("200.00"));
            a->setText("150");
            d->findChild<QPushButton *>("BitBtn1")->click();
            QVERIFY(!d->isVisible());
        });
        // A double-click opens the dialog in modify mode. Saving 150 approves the row again: owed
        // is 1000 − 300 − 150 = 550, and the status total is 300 + 150 = 450.
        emit w->grid()->doubleClicked(m->index(1, 0));
        QCOMPARE(of(b.db(), kind, "D1").owed, money("550"));
        QCOMPARE(m->text(1, "shbj"), QStringLiteral("已审核"));
        QCOMPARE(w->statusText(1), QStringLiteral("450"));

        // Deleting an approved row takes it out of the document.
        w->grid()->setCurrentIndex(m->index(0, 0));
        p.answer(true);
        // Deleting the approved 300 row gives it back to the document: 550 + 300 = 850 owed, and
        // 150 left in the list.
        click("SB66");
        QCOMPARE(p.last(), QStringLiteral("确定要删除此记录么？"));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(w->statusText(1), QStringLiteral("150"));
        QCOMPARE(of(b.db(), kind, "D1").owed, money("850"));
    }

    // Another counter changes rows after the list and the chooser were read: what they hand on
    // is the book's, not their grid's.
    void listAndChooserHandOnTheBookNotTheirGrid()
    {
        TestBook b;
        ScriptedPrompter p;
        add(b.db(), SettlementKind::Payment, "D1", "华新", money("1000"));
        add(b.db(), SettlementKind::Payment, "D2", "海螺", money("100"));
        SettlementService other(b.db(), SettlementKind::Payment);
        const QDate today = QDate::currentDate();
        // save returns a variant holding the new row id when it succeeds, so std::get throws if it
        // was refused.
        const qint64 first = std::get<qint64>(other.save({today, "D1", "华新", money("1000"), money("300"), "李四", {}}));
        const qint64 second = std::get<qint64>(other.save({today, "D1", "华新", money("1000"), money("200"), "李四", {}}));
        TFfkfx1 w;
        w.show();
        RecordTableModel *m = w.model();

        // Un-approved and changed elsewhere: the list still reads 已审核 and 300, the dialog the book.
        QVERIFY(!other.unapprove(first));
        // The raw UPDATE bypasses the service, so the open list window's grid still shows the old
        // values.
        b.db().exec("UPDATE fkfx SET je = ?, bz = ? WHERE id = ?", {money("250").raw(), "改过", first});
        bool opened = false;
        whenModal<SettlementEntryDialog>([&](SettlementEntryDialog *d) {
            opened = true;
            QCOMPARE(d->findChild<QLineEdit *>("fk")->text(), QStringLiteral("250.00"));
            QCOMPARE(d->findChild<QLineEdit *>("bz")->text(), QStringLiteral("改过"));
            d->reject();
        });
        w.grid()->setCurrentIndex(m->index(0, 0));
        // Modify opens even though the stale grid shows the row as approved. The dialog loads
        // 250.00 and 改过 from the book, and reject leaves the row unchanged.
        w.findChild<QPushButton *>("SB55")->click();
        QVERIFY(opened);
        // Deleted elsewhere: neither modify nor un-approve finds it.
        other.remove(second);
        w.grid()->setCurrentIndex(m->index(1, 0));
        w.findChild<QPushButton *>("SB55")->click();
        QCOMPARE(p.last(), QStringLiteral("该记录已不存在！"));
        p.answer(true);
        // The answer is scripted as yes, yet no question is asked. The missing row is detected
        // before any confirmation.
        w.findChild<QPushButton *>("SB33")->click();
        QCOMPARE(p.texts().count(QStringLiteral("确定要反审么？")), 0);
        QCOMPARE(p.last(), QStringLiteral("该记录已不存在！"));

        // The chooser hands on the debt as it stands, and refuses a document settled meanwhile.
        TFxzyf1 ch;
        std::optional<OwedDocument> chosen;
        ch.setPreset(QString(), [&](const OwedDocument &d) { chosen = d; });
        ch.show();
        // At this point D1 owes 1000 (first is un-approved, second is removed) and D2 owes 100.
        QCOMPARE(ch.model()->rowCount(), 2);
        other.save({today, "D1", "华新", money("1000"), money("100"), "李四", {}});
        // D2 is now fully settled elsewhere, and D1 is down to 1000 − 100 = 900.
        other.save({today, "D2", "海螺", money("100"), money("100"), "李四", {}});
        // Row 1 is D2. choose checks the book, refuses, and queries again, leaving only D1.
        ch.grid()->setCurrentIndex(ch.model()->index(1, 0));
        ch.choose();
        QVERIFY(!chosen);
        QCOMPARE(p.last(), QStringLiteral("没有帐单可选择！"));
        QCOMPARE(ch.model()->rowCount(), 1);   // queried again
        ch.choose();
        QVERIFY(chosen);
        QCOMPARE(chosen->dh, QStringLiteral("D1"));
        QCOMPARE(chosen->owed, money("900"));   // the list read 1000
    }

    void refundsAreRedAndAnEmptyDayTotalsZero()
    {
        TestBook b;
        ScriptedPrompter p;
        // An approved refund is written directly with a negative amount of −30.
        b.db().insert("fkfx", {{"rq", dateText(QDate::currentDate())}, {"dh", "D1"}, {"ghs", "华新"},
                               {"je", money("-30").raw()}, {"jsr", "李四"}, {"shbj", "已审核"}});
        TFfkfx1 w;
        w.show();
        // A negative amount is painted in red in the list.
        QCOMPARE(w.model()->data(w.model()->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(w.statusText(1), QStringLiteral("-30"));
        TFskfx1 empty;
        empty.show();
        QCOMPARE(empty.model()->rowCount(), 0);
        // An empty day shows a total of "0". Un-approving with no rows asks the user to query
        // first.
        QCOMPARE(empty.statusText(1), QStringLiteral("0"));
        empty.findChild<QPushButton *>("SB33")->click();
        QCOMPARE(p.last(), QStringLiteral("没有数据可反审，请先查询！"));
    }
};

MARVODA_TEST(TestSettlementWindows)
#include "tst_settlement_ui.moc"

/*
 * Tests the income and expense book and the payables listing, each against a fresh TestBook
 * database. The data rows cover several checks. Validation refusals are reported one at a time in
 * a fixed order, and a refused save stores nothing. A saved amount lands in the se or ze column
 * according to its current category. The list and its totals are checked under day, category,
 * employee and date filters. The payables tests list approved documents that still owe or are owed
 * back, on both settlement sides. No state is shared between rows, because every row builds its
 * own book and entries.
 */
#include "finance/income_expense.h"
#include "finance/payables.h"
#include "test_book.h"
#include "test_main.h"
#include "trade_documents.h"

#include <QSqlQuery>
#include <QTest>

using namespace trade_documents;

// These declarations let the types serve as QTest data columns, read back with QFETCH.
Q_DECLARE_METATYPE(Decimal)
Q_DECLARE_METATYPE(IncomeExpenseFilter)
Q_DECLARE_METATYPE(PayablesFilter)
Q_DECLARE_METATYPE(SettlementKind)

namespace {

// Every entry is dated 2026-03-02 and noted "三月". The item and handler default to the values most
// rows use, and the amount text goes through money().
IncomeExpenseEntry booked(const QString &lb, const char *amount, const QString &xm = QStringLiteral("房租"),
                          const QString &jsr = QStringLiteral("李四"))
{
    return {QDate(2026, 3, 2), lb, xm, money(amount), jsr, QStringLiteral("三月")};
}

// Reads the raw se and ze columns of one szfx row as Decimals. When no row has the id, it returns
// a pair of default Decimals.
std::pair<Decimal, Decimal> amounts(Database &db, qint64 id)
{
    QSqlQuery q = db.exec("SELECT se, ze FROM szfx WHERE id = ?", {id});
    if (!q.next()) return {};
    return {Decimal::fromRaw(q.value(0).toLongLong()), Decimal::fromRaw(q.value(1).toLongLong())};
}

} // namespace

class TestIncomeExpense : public QObject {
    Q_OBJECT
private slots:
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("lb");
        QTest::addColumn<QString>("xm");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // Several fields are wrong here, yet only the category is reported, because the first
        // failing check wins.
        QTest::newRow("no category") << " " << "" << "0" << "" << "类别不可为空！" << "ComboBox1";
        QTest::newRow("other category") << "其他" << "房租" << "12" << "李四" << "类别只可为收入或支出！" << "ComboBox1";
        QTest::newRow("no item") << "支出" << " " << "0" << "" << "项目不可为空！" << "xm";
        QTest::newRow("zero") << "收入" << "房租" << "0" << "" << "金额不可为零！" << "je";
        // The category " 收入 " passes with its spaces, so it is trimmed before it is compared. Only
        // the empty handler is left to fail.
        QTest::newRow("no handler") << " 收入 " << "房租" << "5" << "" << "经办人不可为空！" << "jsr";
    }
    void checksInOrder()
    {
        QFETCH(QString, lb);
        QFETCH(QString, xm);
        QFETCH(QString, amount);
        QFETCH(QString, jsr);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestBook b;
        auto r = IncomeExpenseBook(b.db()).save(booked(lb, qPrintable(amount), xm, jsr));
        QVERIFY(std::holds_alternative<Refusal>(r));
        QCOMPARE(std::get<Refusal>(r).message, message);
        QCOMPARE(std::get<Refusal>(r).field, field);
        // A refused save must leave szfx empty.
        QSqlQuery q = b.db().exec("SELECT COUNT(*) FROM szfx");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void amountGoesToItsCategory_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<Decimal>("se");
        QTest::addColumn<Decimal>("ze");
        QTest::newRow("expense stays") << "支出" << "支出" << money("0") << money("12.5");
        QTest::newRow("expense becomes income") << "支出" << "收入" << money("12.5") << money("0");
        QTest::newRow("income becomes expense") << "收入" << " 支出 " << money("0") << money("12.5");
    }
    void amountGoesToItsCategory()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(Decimal, se);
        QFETCH(Decimal, ze);
        TestBook b;
        IncomeExpenseBook book(b.db());
        const qint64 id = std::get<qint64>(book.save(booked(first, "99")));
        // Saving with an id modifies that row and returns the same id. The amount 12.504 is stored
        // as 12.5, rounded to cents.
        QCOMPARE(std::get<qint64>(book.save(booked(then, "12.504"), id)), id);
        // The whole amount sits in the column of the category the row has now, and the other
        // column is zero. A category change moves the amount rather than leaving it behind.
        QCOMPARE(amounts(b.db(), id), std::make_pair(se, ze));
        QSqlQuery q = b.db().exec("SELECT lb FROM szfx WHERE id = ?", {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), then.trimmed());
        // Modifying shows the amount of the category it now has.
        const auto again = book.forModifying(id);
        QVERIFY(std::holds_alternative<IncomeExpenseEntry>(again));
        QCOMPARE(std::get<IncomeExpenseEntry>(again).category, then.trimmed());
        QCOMPARE(std::get<IncomeExpenseEntry>(again).amount, money("12.5"));
        book.remove(id);
        // Once the row is removed, asking to modify it is refused.
        QCOMPARE(std::get<Refusal>(book.forModifying(id)).message, QStringLiteral("该记录已不存在！"));
    }

    void listAndTotals_data()
    {
        QTest::addColumn<IncomeExpenseFilter>("filter");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<Decimal>("income");
        QTest::addColumn<Decimal>("expense");
        // The day filter shows the two entries dated 2026-03-02, in the order they were saved:
        // income 30 and expense 1000. The scrap entry dated 2026-03-03 is left out.
        QTest::newRow("today") << IncomeExpenseFilter::day(QDate(2026, 3, 2)) << QStringList{"房租", "利息"}
                               << money("30") << money("1000");
        QTest::newRow("a day without entries") << IncomeExpenseFilter::day(QDate(2026, 3, 9)) << QStringList{}
                                               << money("0") << money("0");
        IncomeExpenseFilter f;
        f.matchTexts = true;
        f.category = IncomeExpenseFilter::IncomeOnly;
        // The income-only filter keeps interest 30 and scrap 50, so the income is 80 and the
        // expense 0.
        QTest::newRow("income only") << f << QStringList{"利息", "废料"} << money("80") << money("0");
        f = {};
        f.matchTexts = true;
        // The text "王" matches the handler "王五" as part of the name, giving rent 1000 and scrap
        // 50. The range 3-01 to 3-03 covers both of their dates.
        f.employee = "王";
        f.dates = std::make_pair(QDate(2026, 3, 1), QDate(2026, 3, 3));
        QTest::newRow("employee within dates") << f << QStringList{"房租", "废料"} << money("50") << money("1000");
    }
    void listAndTotals()
    {
        QFETCH(IncomeExpenseFilter, filter);
        QFETCH(QStringList, items);
        QFETCH(Decimal, income);
        QFETCH(Decimal, expense);
        TestBook b;
        IncomeExpenseBook book(b.db());
        // The fixture is expense rent 1000 by 王五 and income interest 30 by 李四, both on 3-02, plus
        // income scrap 50 by 王五 on 3-03.
        book.save(booked("支出", "1000", "房租", "王五"));
        book.save(booked("收入", "30", "利息", "李四"));
        IncomeExpenseEntry scrap = booked("收入", "50", "废料", "王五");
        scrap.date = QDate(2026, 3, 3);
        book.save(scrap);
        QSqlQuery q = book.rows(filter);
        QStringList listed;
        while (q.next()) listed << q.value("xm").toString();
        QCOMPARE(listed, items);
        const IncomeExpenseTotals t = book.totals(filter);
        QCOMPARE(t.income, income);
        QCOMPARE(t.expense, expense);
        // The balance is income less expense: for example 30 - 1000 = -970 for the "today" row.
        QCOMPARE(t.balance(), income - expense);
    }

    void payablesShowOpenDocuments_data()
    {
        QTest::addColumn<SettlementKind>("side");
        QTest::addColumn<PayablesFilter>("filter");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<Decimal>("total");
        // The same rows run for the payment and the collection side. Each row name carries that
        // side's documents table name.
        for (SettlementKind k : {SettlementKind::Payment, SettlementKind::Collection}) {
            const QByteArray t = SettlementConfig::of(k).documents.toLatin1();
            // With no filter, settled D3 and unapproved D4 are left out. The total is D1's 80
            // owed, less D2's 50 owed back, plus D5's 10, which gives 40.
            QTest::newRow(t + " opening") << k << PayablesFilter{} << QStringList{"D1", "D2", "D5"} << money("40");
            PayablesFilter f;
            f.matchTexts = true;
            f.direction = PayablesFilter::Owed;
            // Owed keeps only documents that still owe: D1 80 + D5 10 = 90.
            QTest::newRow(t + " owed") << k << f << QStringList{"D1", "D5"} << money("90");
            f.direction = PayablesFilter::OwedBack;
            f.partner = "海螺";
            // Owed back by 海螺 keeps D2 at -50. D3 is settled and D4 is not approved, so both stay
            // out.
            QTest::newRow(t + " owed back by one partner") << k << f << QStringList{"D2"} << money("-50");
            f = {};
            f.matchTexts = true;
            f.dates = std::make_pair(QDate(2026, 3, 5), QDate(2026, 3, 5));
            // Only D5 is added with the date 2026-03-05.
            QTest::newRow(t + " one day") << k << f << QStringList{"D5"} << money("10");
        }
    }
    void payablesShowOpenDocuments()
    {
        QFETCH(SettlementKind, side);
        QFETCH(PayablesFilter, filter);
        QFETCH(QStringList, listed);
        QFETCH(Decimal, total);
        TestBook b;
        // D1 owes 80 (100 less 20 paid) and D2 is paid 100 on 50, so it owes -50.
        add(b.db(), side, "D1", "华新", money("100"), money("20"));
        add(b.db(), side, "D2", "海螺", money("50"), money("100"));
        add(b.db(), side, "D3", "海螺", money("100"), money("100"));                  // settled
        add(b.db(), side, "D4", "海螺", money("-70"), {}, false);                      // not approved
        add(b.db(), side, "D5", "华新", money("10"), {}, true, "2026-03-05");
        PayablesBook book(b.db(), side);
        QSqlQuery q = book.rows(filter);
        QStringList shown;
        while (q.next()) shown << q.value("dh").toString();
        QCOMPARE(shown, listed);
        QCOMPARE(book.total(filter), total);
    }
};

MARVODA_TEST(TestIncomeExpense)
#include "tst_income_expense.moc"

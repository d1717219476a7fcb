/*
 * Checks the model behind the list windows and the grid helpers that drive it. The model is built
 * from a list of columns and filled either from a query, all at once or lazily in batches, or row
 * by row through appendRow. The tests then read it back through text, decimal and integer, the
 * item roles that colour cells, and the header font that marks the sort column.
 * ListWindow::setupGrid ties a QTableView to the model, so that header clicks sort it. The guard
 * helpers report through the prompter, which the tests capture with ScriptedPrompter.
 */
#include "app/widgets/list_window.h"
#include "app/widgets/record_table_model.h"
#include "scripted_prompter.h"
#include "test_main.h"

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QFont>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Each entry gives the column name, its title, its kind and a flag; id is the only column with
// false, and setupGrid hides it in titleClicksAlternateWithBoldTitle.
QList<RecordTableModel::Column> goodsColumns()
{
    return {
        {"id", "id", RecordTableModel::Integer, false},
        {"spbh", "商品编号", RecordTableModel::Text, true},
        {"spmc", "商品名称", RecordTableModel::Text, true},
        {"je", "金额", RecordTableModel::Amount, true},
        {"sl", "数量", RecordTableModel::Quantity, true},
        {"shbj", "审核", RecordTableModel::Text, true},
    };
}

// Four records chosen for the sort tests: ids 1 and 4 share spbh 00123 and an amount of 12.5, so
// ties can be seen. Id 2 has a negative amount and quantity and is the only 未审核 one. Id 3 has a
// zero quantity.
void addRows(RecordTableModel &m)
{
    m.appendRow({qint64(1), QString("00123"), QString("水泥"), Decimal::parseOr0(u"12.5"), Decimal(3), QString("已审核")});
    m.appendRow({qint64(2), QString("00007"), QString("阿胶"), Decimal::parseOr0(u"-4.255"), Decimal::parseOr0(u"-1"), QString("未审核")});
    m.appendRow({qint64(3), QString("10000"), QString("镀锌钢管"), Decimal::parseOr0(u"100"), Decimal(0), QString("已审核")});
    m.appendRow({qint64(4), QString("00123"), QString("螺纹钢"), Decimal::parseOr0(u"12.5"), Decimal(2), QString("已审核")});
}

// The shown text of column c, top row first, so a sort's result can be compared as one list.
QStringList column(const RecordTableModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.text(r, c);
    return out;
}

bool titleBold(const RecordTableModel &m, int c)
{
    return m.headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

// Clicks 4 pixels inside the left edge of section c at half the header's height;
// sectionViewportPosition already accounts for hidden columns and scrolling.
void clickTitle(QTableView &grid, int c)
{
    QHeaderView *h = grid.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 4, h->height() / 2));
}

} // namespace

class TestRecordTable : public QObject {
    Q_OBJECT
private slots:
    void loadsQueryWithStoredRawAmounts()
    {
        {
            // A named connection, opened inside its own block, so the database handle and query
            // are gone before removeDatabase runs below.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "records");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE sp (id INTEGER, spbh TEXT, spmc TEXT, je INTEGER, sl INTEGER)"));
            // The INTEGER columns hold raw Decimal values at four places: 125000 shows as 12.50,
            // and -42550 equals Decimal -4.255. Row 2 has a padded spbh and a NULL spmc.
            QVERIFY(q.exec("INSERT INTO sp VALUES (1, '00123', '水泥', 125000, -30000), (2, ' 7 ', NULL, -42550, 0)"));
            QVERIFY(q.exec("SELECT spmc, id, je, spbh, sl FROM sp ORDER BY id"));   // any column order
            RecordTableModel m(goodsColumns());
            QVERIFY(!m.isOpen());
            m.load(q);
            QVERIFY(m.isOpen());
            QCOMPARE(m.rowCount(), 2);
            QCOMPARE(m.text(0, "spbh"), QString("00123"));
            QCOMPARE(m.text(0, "je"), QString("12.50"));
            QCOMPARE(m.text(1, "je"), QString("-4.26"));   // shown at two decimals, half to even
            QCOMPARE(m.decimal(1, "je"), Decimal::fromRaw(-42550));
            QCOMPARE(m.integer(1, "id"), qint64(2));
            QCOMPARE(m.text(1, "spmc"), QString());
            QCOMPARE(m.text(1, "shbj"), QString());   // not in the query: empty
            // Column 4 is sl: a raw -30000 is -3, so the cell is red. The positive amount in
            // column 3 of row 0 has no colour, and the negative one of row 1 is red.
            QCOMPARE(m.index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(!m.index(0, 3).data(Qt::ForegroundRole).isValid());
            QCOMPARE(m.index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(!m.index(0, 2).data(Qt::ForegroundRole).isValid());   // text is never red
        }
        QSqlDatabase::removeDatabase("records");
    }

    // A long list shows its first rows at once and reads the rest as asked, never skipping or
    // repeating a row, also after rows were taken out; a sort reads everything first.
    void lazyLoadingReadsEveryRowOnce()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lazy");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE sp (id INTEGER, spbh TEXT, je INTEGER)"));
            QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                           "INSERT INTO sp SELECT i, printf('%05d', i), i * 10000 FROM n"));
            auto rows = [&] {
                QSqlQuery r(db);
                // A forward-only query, as a large list would use; loadLazily reads it in batches,
                // so rows can only be taken in order.
                r.setForwardOnly(true);
                r.exec("SELECT id, spbh, je FROM sp ORDER BY id");
                return r;
            };
            RecordTableModel m(goodsColumns());
            // Only the first 10 rows are read at first.
            m.loadLazily(rows(), 10);
            QCOMPARE(m.rowCount(), 10);
            QVERIFY(m.canFetchMore());
            m.removeRows(0, 1);
            m.fetchMore();
            // 10 rows were read and 1 was removed, so one batch gives 9 + FetchBatch. Row 8 is id
            // 10 and row 9 is id 11, so the removal neither skips nor repeats a row.
            QCOMPARE(m.rowCount(), 9 + RecordTableModel::FetchBatch);
            QCOMPARE(m.integer(8, "id"), qint64(10));
            QCOMPARE(m.integer(9, "id"), qint64(11));
            m.fetchAll();
            QVERIFY(!m.canFetchMore());
            // All 12000 rows less the removed one.
            QCOMPARE(m.rowCount(), 11999);
            QCOMPARE(m.text(11998, "spbh"), QString("12000"));

            m.loadLazily(rows(), 10);
            // Sorting descending on je makes the model read all 12000 rows first, so the largest
            // amount, id 12000, comes first.
            m.sort(m.columnOf("je"), Qt::DescendingOrder);
            QCOMPARE(m.rowCount(), 12000);
            QCOMPARE(m.integer(0, "id"), qint64(12000));
            QVERIFY(!m.canFetchMore());
        }
        QSqlDatabase::removeDatabase("lazy");
    }

    void notApprovedRowsLightGreen()
    {
        RecordTableModel m(goodsColumns());
        addRows(m);
        m.highlightNotApproved();
        QVERIFY(!m.index(0, 1).data(Qt::BackgroundRole).isValid());
        // Row 1 is id 2, the only 未审核 record, so it alone gets the light green; approved rows have
        // no background role.
        QCOMPARE(m.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(225, 255, 225));
        m.sort(2);   // the colour follows the record, not the position
        QCOMPARE(m.text(0, "shbj"), QString("未审核"));
        QCOMPARE(m.index(0, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(225, 255, 225));
    }

    // A document un-approved in the list turns green at once and sorts by its new state; rows
    // loaded afresh show what the book holds.
    void changedTextFollowsTheRecord()
    {
        RecordTableModel m(goodsColumns());
        addRows(m);
        m.highlightNotApproved();
        // Records 2, 1, 3, 4: the 未审核 one first, then the rest in loaded order.
        m.sort(5);   // 未审核 (wei) before 已审核 (yi)
        QCOMPARE(column(m, 0), QStringList({"2", "1", "3", "4"}));
        // Row 3 is id 4. Changing its shbj text colours it at once, without a reload.
        m.setText(3, 5, "未审核");
        QCOMPARE(m.index(3, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(225, 255, 225));
        m.sort(5);
        // Id 4 now sorts with id 2, behind it, while 1 and 3 keep their order.
        QCOMPARE(column(m, 0), QStringList({"2", "4", "1", "3"}));
        m.sort(2);
        QCOMPARE(m.text(2, "spmc"), QString("螺纹钢"));
        QCOMPARE(m.text(2, "shbj"), QString("未审核"));
        // Column 3 is je, which is an Amount, so setText does not change it.
        m.setText(0, 3, "1");   // amounts are not texts: left alone
        QCOMPARE(m.text(0, 3), QString("-4.26"));
        // clearOpen empties the model. The rows appended afterwards show exactly the values given,
        // and none of the earlier setText changes.
        m.clearOpen();
        addRows(m);
        QCOMPARE(m.text(0, "shbj"), QString("已审核"));
    }

    void titleClicksAlternateWithBoldTitle()
    {
        RecordTableModel m(goodsColumns());
        addRows(m);
        QTableView grid;
        ListWindow::setupGrid(&grid, &m);
        // Column 0, the id column, is hidden by setupGrid, yet the model still keeps it as column
        // 0.
        QVERIFY(grid.isColumnHidden(0));
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        clickTitle(grid, 3);
        QCOMPARE(column(m, 3), QStringList({"-4.26", "12.50", "12.50", "100.00"}));
        // Ids 1 and 4 both hold 12.50 and keep their loaded order, so the sort is stable.
        QCOMPARE(column(m, 0), QStringList({"2", "1", "4", "3"}));   // equal amounts in loaded order
        QVERIFY(titleBold(m, 3));
        clickTitle(grid, 3);
        QCOMPARE(column(m, 3), QStringList({"100.00", "12.50", "12.50", "-4.26"}));
        // Descending on the second click; the tie still lists id 1 before id 4, so the equal rows
        // are not reversed.
        QCOMPARE(column(m, 0), QStringList({"3", "1", "4", "2"}));
        clickTitle(grid, 3);
        QCOMPARE(column(m, 3), QStringList({"-4.26", "12.50", "12.50", "100.00"}));
        QVERIFY(titleBold(m, 3));

        clickTitle(grid, 2);   // another title starts ascending, and only it is bold
        QVERIFY(titleBold(m, 2));
        QVERIFY(!titleBold(m, 3));
        // Pinyin order is the system's Chinese collation: ICU's on Linux, Windows' own for zh-CN.
        const QStringList pinyinOrder = {u"阿胶"_qs, u"镀锌钢管"_qs, u"螺纹钢"_qs, u"水泥"_qs};
        // The expected order only holds if the system collation gives pinyin order, so it is
        // checked against QCollator before the model's result is compared.
        const QCollator chinese(QLocale(QLocale::Chinese, QLocale::China));
        const auto before = [&](const QString &a, const QString &b) { return chinese.sortKey(a).compare(chinese.sortKey(b)) < 0; };
        if (!std::is_sorted(pinyinOrder.begin(), pinyinOrder.end(), before))
            QSKIP("the system's Chinese collation has no pinyin order (Wine's has none; Windows 10 and 11 have)");
        QCOMPARE(column(m, 2), pinyinOrder);
    }

    void sortKeepsCurrentRecord()
    {
        RecordTableModel m(goodsColumns());
        addRows(m);
        QTableView grid;
        ListWindow::setupGrid(&grid, &m);
        // Row 2 is id 3. After sorting je descending, its 100.00 moves to row 0, and the grid's
        // current index must move with it.
        grid.setCurrentIndex(m.index(2, 2));   // 镀锌钢管
        m.sort(3, Qt::DescendingOrder);
        QCOMPARE(m.text(grid.currentIndex().row(), "spmc"), QString("镀锌钢管"));
    }

    void reloadDropsSortAndClosedListIgnoresClicks()
    {
        RecordTableModel m(goodsColumns());
        QTableView grid;
        ListWindow::setupGrid(&grid, &m);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The model has never been filled, so it is not open, and a header click leaves sortColumn
        // at -1.
        clickTitle(grid, 2);
        QCOMPARE(m.sortColumn(), -1);   // not open: nothing happens
        addRows(m);
        m.sort(2);
        // close drops the sort as well as the rows: sortColumn returns to -1 and the title is no
        // longer bold.
        m.close();
        QCOMPARE(m.sortColumn(), -1);
        QVERIFY(!titleBold(m, 2));
    }

    void guards()
    {
        // Captures the messages and questions raised while it lives, and answers them as scripted.
        ScriptedPrompter p;
        RecordTableModel m(goodsColumns());
        QVERIFY(!ListWindow::requireRows(&m, "商品", ListWindow::Edit));
        QCOMPARE(p.last(), QString("数据表未打开，请先查询！"));
        QCOMPARE(p.lastKind(), QString("warn"));
        // Appending and then removing a row leaves the model open but empty, so the guard switches
        // from "not open" to "no rows", worded for each action and each name.
        m.appendRow({});
        m.removeRows(0, 1);
        QVERIFY(m.isOpen());
        QVERIFY(!ListWindow::requireRows(&m, "商品", ListWindow::Edit));
        QCOMPARE(p.last(), QString("没有商品可修改！"));
        QVERIFY(!ListWindow::requireRows(&m, "客户", ListWindow::Delete));
        QCOMPARE(p.last(), QString("没有客户可删除！"));
        QVERIFY(!ListWindow::requireRows(&m, "仓库", ListWindow::Choose));
        QCOMPARE(p.last(), QString("没有仓库可选择！"));
        QCOMPARE(p.lastKind(), QString("warn"));
        addRows(m);
        p.clear();
        QVERIFY(ListWindow::requireRows(&m, "商品", ListWindow::Delete));
        QVERIFY(p.messages().isEmpty());
        // The next confirmation is answered no, so confirmDelete returns false after asking.
        p.answer(false);
        QVERIFY(!ListWindow::confirmDelete("商品"));
        QCOMPARE(p.last(), QString("确定要删除此商品么？"));
        QCOMPARE(p.lastKind(), QString("confirm"));
        QCOMPARE(ListWindow::recordCountText(m.rowCount()), QString("记录数：4"));
    }
};

MARVODA_TEST(TestRecordTable)
#include "tst_record_table.moc"

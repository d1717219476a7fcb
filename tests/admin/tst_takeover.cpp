/*
 * Checks how a book kept in Access is taken over into a new file or server book.
 * TestTakeOverMapping feeds takeover::takeOver from MemorySource, an in-memory TableSource. Its
 * cases cover value conversion, the report's notes, merging of repeated document numbers,
 * cancelling, refusals and locking. Each case starts from an EmptyPlace, and expectNoBook shows
 * that a failure leaves nothing behind. TestTakeOverAccessFile runs takeOverAccessBook on fixture
 * .mdb files and compares each column with the fixture's .tsv dumps through readTsv and
 * expected(). Amounts are compared as raw integers with four decimals scaled in, so 12.5 is
 * 125000.
 */
#include "admin/mdb_source.h"
#include "admin/takeover.h"
#include "app/data/schema.h"
#include "app/password.h"
#include "app/session.h"
#include "documents/document_numbering.h"
#include "documents/document_service.h"
#include "master/goods.h"
#include "test_book.h"
#include "test_main.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

using Row = QList<QByteArray>;   // a null QByteArray is NULL

// A book kept elsewhere, held in memory: the mapping under test without any file.
class MemorySource final : public TableSource {
public:
    // One table's columns and rows, and declared, the row count the table reports; add() sets it
    // to the real count.
    struct Table {
        QList<SourceColumn> columns;
        QList<Row> rows;
        qint64 declared = -1;
    };

    // Adds or replaces a table by name and appends the name to order_, so tableNames() lists
    // tables in the order added; returns itself for chaining.
    MemorySource &add(const QString &name, const QList<SourceColumn> &columns, const QList<Row> &rows)
    {
        tables_[name] = {columns, rows, qint64(rows.size())};
        order_ << name;
        return *this;
    }

    QString describe() const override { return QStringLiteral("memory"); }
    QStringList tableNames() override { return order_; }
    // Each open gives a new Reader placed before the first row, reading the stored table by
    // reference.
    std::unique_ptr<SourceTable> open(const QString &name) override { return std::make_unique<Reader>(tables_[name]); }

private:
    // Walks the rows of one Table by index: next() moves on and tells whether a row is there, and
    // isNull and text read cells of the current row. A null QByteArray reads as NULL and an empty
    // one as empty text.
    class Reader final : public SourceTable {
    public:
        explicit Reader(const Table &t) : t_(t) {}
        const QList<SourceColumn> &columns() const override { return t_.columns; }
        qint64 declaredRows() const override { return t_.declared; }
        bool next() override { return ++at_ < t_.rows.size(); }
        bool isNull(int c) const override { return t_.rows[at_][c].isNull(); }
        QByteArrayView text(int c) const override { return t_.rows[at_][c]; }

    private:
        // A reference into tables_, so the source must outlive its readers and stay unchanged
        // while they read.
        const Table &t_;
        // Starts at -1 so the first next() lands on row 0.
        qsizetype at_ = -1;
    };

    QMap<QString, Table> tables_;
    QStringList order_;
};

// Short names for the two commonest source types in the tables below.
constexpr SourceType Txt = SourceType::Text;
constexpr SourceType Int = SourceType::Integer;

// Somewhere with no book yet: a folder of its own, or an emptied PostgreSQL database.
class EmptyPlace {
public:
    EmptyPlace()
    {
        if (TestBook::onPostgres()) {
            { TestBook makesTheDatabase; }
            where_ = TestBook::postgresLocation();
            Database admin(where_);
            if (!admin.open()) qFatal("postgres");
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
            admin.exec(QStringLiteral("CREATE SCHEMA public"));
        } else {
            // Only a path in a new temporary folder: the file is not made, so the folder starts
            // empty.
            where_ = BookLocation::sqlite(QDir(dir_.path()).filePath(QStringLiteral("KLVData1.db")));
        }
    }
    const BookLocation &where() const { return where_; }
    QString dir() const { return dir_.path(); }

private:
    // On a file place, this folder is what expectNoBook checks to be empty.
    QTemporaryDir dir_;
    BookLocation where_;
};

QString fixture(const QString &name)
{
    // Paths under the tests' take-over fixture folder, found from the source-folder environment
    // variable.
    return QDir(qEnvironmentVariable("MARVODA_SOURCE_DIR")).filePath(QStringLiteral("tests/admin/takeover/") + name);
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // SHA-256 of the whole file, or an empty array when the file cannot be read.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QVariant valueAt(Database &db, const QString &table, qint64 id, const QString &column)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id});
    // A missing row reads as the text <no row>, which tests compare against to show a row was
    // merged away.
    return q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
}

// All report notes in one text, for contains checks.
QString notes(const takeover::Result &r) { return r.report.notes.join(u'\n'); }

// The report's source and book sums for one column of one table; a default AmountSum when the
// report has none.
takeover::AmountSum sumOf(const takeover::Result &r, const QString &table, const QString &column)
{
    for (const takeover::TableTally &t : r.report.tables)
        for (const takeover::AmountSum &s : t.sums)
            if (t.table == table && s.column == column) return s;
    return {};
}

// One table of the fixture as written by make-mdb.sh: "name:TYPE" columns, escaped cells.
struct TsvTable {
    // Column names and types from the heading, and rows whose cells are text, or nullopt for NULL.
    QStringList names, types;
    QList<QList<std::optional<QString>>> rows;
};

TsvTable readTsv(const QString &path)
{
    TsvTable t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("%s", qPrintable(path));
    // Empty lines are skipped, so a trailing newline adds no row.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &heading : lines[0].split(u'\t')) {
        // A heading like rq:DATE splits at its last colon, so a name holding a colon keeps it.
        t.names << heading.section(u':', 0, -2);
        t.types << heading.section(u':', -1);
    }
    for (int i = 1; i < lines.size(); ++i) {
        QList<std::optional<QString>> row;
        for (const QString &cell : lines[i].split(u'\t')) {
            // A cell of \N alone is NULL; any other cell is unescaped.
            if (cell == QLatin1String("\\N")) {
                row << std::nullopt;
                continue;
            }
            QString v;
            for (int k = 0; k < cell.size(); ++k) {
                // A backslash before t, n or r gives tab, newline or return; before any other
                // character, another backslash among them, it gives that character; a lone
                // backslash at the end is kept as it is.
                if (cell[k] == u'\\' && k + 1 < cell.size()) {
                    const QChar n = cell[++k];
                    v += n == u't' ? u'\t' : n == u'n' ? u'\n' : n == u'r' ? u'\r' : n;
                } else {
                    v += cell[k];
                }
            }
            row << v;
        }
        t.rows << row;
    }
    return t;
}

// What the new book must hold for a cell the dealer typed into Access: text as typed (blank
// text reads as NULL), numbers as typed rounded to four decimals half to even, NULL as 0.
QVariant expected(const schema::Column &column, const std::optional<QString> &cell, const QString &storedAs)
{
    using schema::ColumnKind;
    const ColumnKind kind = column.kind;
    if (kind == ColumnKind::Text) {
        // Warehouses and goods names, codes and units are never NULL: postings find rows by them.
        if (!cell || cell->isEmpty())
            return schema::goodsNameColumns().contains(QLatin1String(column.name)) ? QVariant(QString("")) : QVariant();
        // The book's dates are the day alone; a date typed into any other text keeps its time.
        if (storedAs == u"DATE" && schema::dateColumns().contains(QLatin1String(column.name))) return cell->left(10);
        return *cell;
    }
    // NULL gives 0; parseOr0 gives the four-decimal raw value, so 12.5 gives 125000, and an
    // integer column holds the whole number, 125000 / Scale = 12.
    const qint64 raw = cell ? Decimal::parseOr0(*cell).raw() : 0;
    return kind == ColumnKind::Integer ? raw / Decimal::Scale : raw;
}

// Two purchases that two counters saved under one number, each approved: bricks for 20 (paid
// in full) and cement for 150 (100 paid). Their lines, ledger rows and payments all carry the
// number only. `column` of the second header is given `value` when named.
void addRepeatedPurchases(MemorySource &src, const QString &column = {}, const QByteArray &value = {})
{
    // The header columns in order; second is the second purchase's row, with one cell swapped when
    // column is given.
    const QList<SourceColumn> header = {{"id", Int}, {"dh", Txt}, {"rq", SourceType::Date}, {"ck", Txt}, {"ghs", Txt},
                                        {"jsr", Txt}, {"hjsl", Int}, {"hjje", Int}, {"yfe", Int}, {"sfe", Int},
                                        {"qk", Int}, {"shbj", Txt}};
    // Same number, day, warehouse and supplier as the first, with a later time and another
    // handler.
    Row second = {"2", "CG20240305001", "2024-03-05 15:40:00", "主仓库", "甲厂", "李四", "5", "150", "150", "100", "50", "已审核"};
    for (int i = 0; i < header.size(); ++i)
        if (header[i].name == column) second[i] = value;
    // Merged, the header totals are 10 + 5 = 15 in quantity, 20 + 150 = 170 in amount and 20 + 100
    // = 120 paid, with 0 + 50 = 50 owed.
    src.add("cgglz", header,
            {{"1", "CG20240305001", "2024-03-05 09:10:00", "主仓库", "甲厂", "张三", "10", "20", "20", "20", "0", "已审核"}, second});
    src.add("cgglc", {{"id", Int}, {"dh", Txt}, {"txm", Txt}, {"ppgg", Txt}, {"dw", Txt}, {"sl", Int}, {"jg", Int}, {"je", Int}, {"bj", Txt}},
            {{"1", "CG20240305001", "HZ", "红砖", "块", "10", "2", "20", "yz"},
             {"2", "CG20240305001", "SN", "水泥", "袋", "5", "30", "150", "yz"}});
    src.add("cgfx", {{"id", Int}, {"rq", SourceType::Date}, {"dh", Txt}, {"ck", Txt}, {"ghs", Txt}, {"jsr", Txt},
                     {"txm", Txt}, {"ppgg", Txt}, {"dw", Txt}, {"sl", Int}, {"jg", Int}, {"je", Int}},
            {{"1", "2024-03-05 09:10:00", "CG20240305001", "主仓库", "甲厂", "张三", "HZ", "红砖", "块", "10", "2", "20"},
             {"2", "2024-03-05 15:40:00", "CG20240305001", "主仓库", "甲厂", "李四", "SN", "水泥", "袋", "5", "30", "150"}});
    src.add("fkfx", {{"id", Int}, {"rq", SourceType::Date}, {"dh", Txt}, {"ghs", Txt}, {"je", Int}, {"shbj", Txt}},
            {{"1", "2024-03-05 09:10:00", "CG20240305001", "甲厂", "20", "已审核"},
             {"2", "2024-03-05 15:40:00", "CG20240305001", "甲厂", "100", "已审核"}});
    // Stock already holds both purchases' quantities and amounts, so reversing both brings it to
    // 0.
    src.add("sp", {{"id", Int}, {"ck", Txt}, {"txm", Txt}, {"ppgg", Txt}, {"dw", Txt}, {"kcsl", Int}, {"kcjg", Int}, {"kcje", Int}},
            {{"1", "主仓库", "HZ", "红砖", "块", "10", "2", "20"}, {"2", "主仓库", "SN", "水泥", "袋", "5", "30", "150"}});
}

// Figures of one row of a query, as whole numbers of the book's amounts: "10 20".
QString figures(Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    if (!q.next()) return "<no row>";
    QStringList out;
    // Each value is read as a raw amount and printed plainly, so raw 1700000 prints as 170.
    for (int i = 0; i < q.record().count(); ++i) out << Decimal::fromRaw(q.value(i).toLongLong()).toPlain();
    return out.join(u' ');
}

int rowsOf(Database &db, const QString &table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    // Gives -1 if the count cannot be read.
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// The mapping from any source into a new book, on an in-memory source.
class TestTakeOverMapping : public QObject {
    Q_OBJECT
private slots:
    void amountsAndTexts_data()
    {
        // Each row gives a source type, the text the source yields for a cell, and the raw
        // four-decimal value the book must hold.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<qint64>("raw");
        const int cur = int(SourceType::Currency), num = int(SourceType::Numeric), dbl = int(SourceType::Double),
                  sgl = int(SourceType::Single), txt = int(Txt), in = int(Int);
        // 922337203685477.5807 with four decimals is exactly the largest qint64 raw value, so
        // Currency's top fits without loss.
        QTest::newRow("currency at the top of its range") << cur << QByteArray("922337203685477.5807") << Q_INT64_C(9223372036854775807);
        QTest::newRow("currency at the bottom") << cur << QByteArray("-922337203685477.5808") << std::numeric_limits<qint64>::min();
        // 1.00005 is 10000.5 raw and half to even keeps 10000; 1.00015 is 10001.5 and goes to the
        // even 10002.
        QTest::newRow("numeric with more decimals, half to even down") << num << QByteArray("1.00005") << qint64(10000);
        QTest::newRow("numeric with more decimals, half to even up") << num << QByteArray("1.00015") << qint64(10002);
        QTest::newRow("double half to even") << dbl << QByteArray("0.00025") << qint64(2);
        // 1234567891234.5 raw rounds to the even 1234567891234, as if the text were rounded as
        // written.
        QTest::newRow("double beyond double's own digits") << dbl << QByteArray("123456789.12345") << Q_INT64_C(1234567891234);
        QTest::newRow("single") << sgl << QByteArray("3.14159") << qint64(31416);
        // Integers are scaled too: -2147483648 times 10000.
        QTest::newRow("integer") << in << QByteArray("-2147483648") << Q_INT64_C(-21474836480000);
        // Spaces around a number kept as text do not stop it reading as 12.5.
        QTest::newRow("number kept as text") << txt << QByteArray(" 12.5 ") << qint64(125000);
        // An empty QByteArray is NULL, which becomes 0.
        QTest::newRow("NULL") << cur << QByteArray() << qint64(0);
    }
    void amountsAndTexts()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, stored);
        QFETCH(qint64, raw);
        EmptyPlace place;
        MemorySource src;
        // The text holds a backslash, a newline, a supplementary character and a trailing space,
        // all of which must come through unchanged.
        src.add("sp", {{"id", Int}, {"kcsl", SourceType(type)}, {"ppgg", Txt}}, {{"7", stored, "a\\b\n𠀀 "}});
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        DM1 dm(place.where());
        QVERIFY(dm.open());
        QCOMPARE(valueAt(dm.db(), "sp", 7, "kcsl").toLongLong(), raw);
        QCOMPARE(valueAt(dm.db(), "sp", 7, "ppgg").toString(), QString::fromUtf8("a\\b\n𠀀 "));
        // The report's sums for the column equal the raw value on both sides.
        QCOMPARE(sumOf(r, "sp", "kcsl").source.raw(), raw);
        QCOMPARE(sumOf(r, "sp", "kcsl").book.raw(), raw);
    }

    // Goods whose code, unit or warehouse the Access book left empty are still the same goods
    // row to every posting of the new book, for lines taken over and lines entered anew.
    void emptyGoodsNamesStillFindTheirRow()
    {
        EmptyPlace place;
        MemorySource src;
        // The goods row has an empty code and a NULL unit; its sale line has an empty code and an
        // empty unit.
        src.add("sp", {{"id", Int}, {"ck", Txt}, {"ppgg", Txt}, {"txm", Txt}, {"dw", Txt},
                       {"kcsl", Int}, {"kcjg", SourceType::Currency}, {"kcje", SourceType::Currency}},
                {{"1", "主仓库", "红砖", "", QByteArray(), "10", "2.0000", "20.0000"}});
        src.add("xsglz", {{"id", Int}, {"dh", Txt}, {"ck", Txt}, {"shbj", Txt}},
                {{"1", "XS20240305001", "主仓库", "已审核"}});
        src.add("xsglc", {{"id", Int}, {"dh", Txt}, {"ppgg", Txt}, {"txm", Txt}, {"dw", Txt}, {"sl", Int},
                          {"jg", Int}, {"je", Int}, {"cbjg", Int}, {"bj", Txt}},
                {{"1", "XS20240305001", "红砖", "", "", "3", "5", "15", "2", "yz"}});
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        DM1 dm(place.where());
        QVERIFY(dm.open());
        Database &db = dm.db();
        // Postings below are made as the built-in operator.
        session::current().stYhm1 = schema::builtInOperator();
        auto stock = [&] {
            QSqlQuery q = db.exec("SELECT COUNT(*), SUM(kcsl) FROM sp");
            return q.next() ? QStringLiteral("%1 rows, %2").arg(q.value(0).toInt()).arg(q.value(1).toLongLong() / Decimal::Scale)
                            : QString();
        };
        const DocumentKind &retail = documentKind(DocType::Retail);
        DocumentService service(db, retail);
        // Un-approving the taken-over sale of 3 puts them back, 10 + 3 = 13, still in one goods
        // row: the line found the row despite empty and NULL names.
        QCOMPARE(service.unapprove("XS20240305001"), DocumentService::Outcome::Done);
        QCOMPARE(stock(), QString("1 rows, 13"));
        // A new sale of the goods as the goods list shows them.
        const std::optional<GoodsRecord> g = GoodsCatalogue(db).find(1);
        QVERIFY(g);
        OpenDocumentLines lines(db, retail);
        // A new sale of 4 on the next day, with code, name and unit as the goods catalogue returns
        // them.
        lines.startNew(DocumentNumbering::next(db, retail, QDate(2024, 3, 6)).dh);
        DocumentLine l;
        l.txm = g->txm;
        l.ppgg = g->ppgg;
        l.dw = g->dw;
        l.sl = Decimal(4);
        l.jg = Decimal(5);
        l.cbjg = g->kcjg;
        l.recompute(true);
        lines.add(l);
        DocumentHeader h;
        h.rq = "2024-03-06";
        h.setField("ck", g->ck);
        h.payable = h.paid = lines.totals().hjje;
        service.save(h, lines, true, QDate(2024, 3, 6));
        // 13 - 4 = 9 and still one row: the new sale posts to the same goods row.
        QCOMPARE(stock(), QString("1 rows, 9"));
    }

    void whatTheBookDoesNotKnowIsNamed()
    {
        EmptyPlace place;
        MemorySource src;
        // Upper-case table and column names match the book's lower-case ones; kcsl comes as text,
        // and old and pic are columns the book lacks.
        src.add("SP", {{"ID", Int}, {"PPGG", Txt}, {"kcsl", Txt}, {"old", Txt}, {"pic", SourceType::Other}},
                {{"1", "管", "abc", "x", "p"}, {"2", "线", "3", {}, {}}});
        // spid1 arrives as a Double where the book wants a whole number.
        src.add("zu", {{"id", Int}, {"spid1", SourceType::Double}, {"spid2", Int}}, {{"1", "1.5", "2"}});
        src.add("tmp1", {{"a", Txt}}, {{"1"}, {"2"}, {"3"}});
        // dw has no id column, and tmp1 above is no table of the book.
        src.add("dw", {{"dw", Txt}}, {{"根"}, {"吨"}});
        // Named like the program's own operation log and entry-session column.
        src.add("CZRZ", {{"id", Int}, {"sj", Txt}}, {{"1", "x"}});
        // hh is named like a column the program fills itself.
        src.add("cgglc", {{"id", Int}, {"dh", Txt}, {"hh", Int}}, {{"1", "CG20240305001", "7"}});
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        const QString n = notes(r);
        QVERIFY2(n.contains("表 tmp1（3 行）不属于本软件的数据，未导入。"), qPrintable(n));
        QVERIFY(n.contains("表 sp 的列 old（文本，1 行有值）新账套没有，未导入。"));
        QVERIFY(n.contains("表 sp 的列 pic（其他，1 行有值）新账套没有，未导入。"));
        QVERIFY(n.contains("Access 表 SP 没有列 kcje，取默认值（0）。"));
        QVERIFY(n.contains("Access 表 SP 没有列 bz，取默认值（空）。"));
        QVERIFY(n.contains("Access数据库中没有表 xsfx，新账套中此表为空。"));
        QVERIFY(n.contains("表 CZRZ（1 行）与本软件自用的表同名，未导入。"));
        QVERIFY(n.contains("表 cgglc 的列 hh（整数，1 行有值）与本软件自用的列同名，未导入。"));
        // The program's own tables and columns are not missing from the Access book.
        QVERIFY(!n.contains("没有表 lrhh") && !n.contains("没有表 czrz") && !n.contains("没有列 hh"));
        // abc in an amount column becomes 0 with a note, while the 3 in row 2 becomes 30000.
        QVERIFY(n.contains("表 sp id 1 的 kcsl 列的值“abc”不是金额或数量，记为 0。"));
        QVERIFY(n.contains("表 zu id 1 的 spid1 列的值“1.5”不是整数，记为 0。"));
        DM1 dm(place.where());
        QVERIFY(dm.open());
        QCOMPARE(valueAt(dm.db(), "sp", 2, "kcsl").toLongLong(), qint64(30000));
        QVERIFY(valueAt(dm.db(), "sp", 2, "bz").isNull());
        QCOMPARE(valueAt(dm.db(), "sp", 2, "kcje").toLongLong(), qint64(0));
        QCOMPARE(valueAt(dm.db(), "cgglc", 1, "hh").toLongLong(), qint64(0));
        QVERIFY(!dm.db().exists("SELECT 1 FROM czrz"));
        // Rows without ids are numbered in read order from 1, so the second row has id 2.
        QVERIFY(n.contains("Access 表 dw 没有 id 列，按读出顺序编号。"));
        QCOMPARE(valueAt(dm.db(), "dw", 2, "dw").toString(), QString("吨"));
        // The book needs its company row and built-in operator: added, and said so.
        QVERIFY(n.contains("已加入空白的一行"));
        QVERIFY(n.contains("已加入（密码为空）及其全部权限"));
        QCOMPARE(dm.db().exec("SELECT COUNT(*) FROM quanxian").next(), true);
        QSqlQuery q = dm.db().exec("SELECT COUNT(*) FROM quanxian WHERE yh = ?", {schema::builtInOperator()});
        QVERIFY(q.next());
        // The built-in operator gets 12 permission rows.
        QCOMPARE(q.value(0).toInt(), 12);
    }

    // A book kept without unique rules: nothing is dropped, the report says what was done.
    void duplicatesComeOverNamed()
    {
        EmptyPlace place;
        MemorySource src;
        // Ids 1, 2 and 4 share one number and differ only in amount; id 3 already carries the -2
        // suffix.
        src.add("cgglz", {{"id", Int}, {"dh", Txt}, {"hjje", SourceType::Currency}},
                {{"1", "CG20240305001", "1.0000"},
                 {"2", "CG20240305001", "2.0000"},
                 {"3", "CG20240305001-2", "4.0000"},
                 {"4", "CG20240305001", "8.0000"}});
        src.add("cgglc", {{"id", Int}, {"dh", Txt}},
                {{"1", "CG20240305001"}, {"2", "CG20240305001"}, {"3", "CG20240305001-2"}});
        // Two operators of one name with different passwords.
        src.add("yhsz", {{"id", Int}, {"yhmc", Txt}, {"yhmm", Txt}},
                {{"1", "系统管理员", "a"}, {"2", "张三", "p1"}, {"3", "张三", "p2"}});
        src.add("quanxian", {{"id", Int}, {"yh", Txt}, {"qx", Txt}}, {{"1", "张三", "零售开单"}});
        // Repeated warehouse names are kept as separate rows.
        src.add("ck", {{"id", Int}, {"ck", Txt}}, {{"1", "总仓"}, {"2", "总仓"}, {"3", "门市"}});
        // Ids: a gap, a repeat, one out of order, one missing.
        src.add("kh", {{"id", Int}, {"mc", Txt}}, {{"5", "甲"}, {"9", "乙"}, {"5", "丙"}, {"7", "丁"}, {{}, "戊"}});
        // After the take-over ids 1, 2 and 4 are one header, id 1, with 1 + 2 + 8 = 11; id 3 keeps
        // 4, and the report's book sum is 11 + 4 = 15.
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        DM1 dm(place.where());
        QVERIFY(dm.open());
        Database &db = dm.db();
        auto column = [&](const QString &sql) {
            QStringList out;
            QSqlQuery q = db.exec(sql);
            while (q.next()) out << q.value(0).toString();
            return out;
        };
        // Three headers of one number that differ in nothing a posting depends on: one document.
        QCOMPARE(column("SELECT id || ':' || dh || ':' || hjje FROM cgglz ORDER BY id"),
                 QStringList({"1:CG20240305001:" + QString::number(11 * Decimal::Scale),
                              "3:CG20240305001-2:" + QString::number(4 * Decimal::Scale)}));
        // The stored "-2" keeps its number and its own lines.
        QCOMPARE(column("SELECT COUNT(*) FROM cgglc WHERE dh = 'CG20240305001'"), QStringList{"2"});
        // The second operator of the name is renamed with -2 and given no permissions, so quanxian
        // keeps its one row.
        QCOMPARE(column("SELECT yhmc FROM yhsz ORDER BY id"), QStringList({"系统管理员", "张三", "张三-2"}));
        QCOMPARE(column("SELECT yh FROM quanxian ORDER BY id"), QStringList{"张三"});
        QCOMPARE(column("SELECT ck FROM ck ORDER BY id"), QStringList({"总仓", "总仓", "门市"}));
        // Ids 5, 9 and 7 stay; the repeated 5 and the missing id get 10 and 11, past the largest
        // id, in read order.
        QCOMPARE(column("SELECT id || ':' || mc FROM kh ORDER BY id"), QStringList({"5:甲", "7:丁", "9:乙", "10:丙", "11:戊"}));
        const QString n = notes(r);
        QVERIFY2(n.contains("表 cgglz 单号 CG20240305001 有 3 张单据（id 1、2、4），日期、仓库、往来单位和审核状态都相同，"
                            "已合并为一张（id 1，数量和金额相加）；明细和流水本就都记在这个单号下。"), qPrintable(n));
        QVERIFY(n.contains("表 yhsz id 3：操作员名称“张三”重复，改名为“张三-2”，密码不变，未授予权限。"));
        QVERIFY(n.contains("表 ck 中“总仓”出现 2 次，均已保留"));
        QVERIFY(n.contains("表 kh 的 id 5 重复或无效，该行改为 id 10。"));
        QVERIFY(n.contains("表 kh 的 id 空 重复或无效，该行改为 id 11。"));
        // Both operators of one name keep their own password.
        QSqlQuery q = db.exec("SELECT yhmc, yhmm FROM yhsz WHERE yhmc LIKE '张三%' ORDER BY id");
        QVERIFY(q.next() && verifyPassword(q.value(1).toString(), "p1"));
        QVERIFY(q.next() && verifyPassword(q.value(1).toString(), "p2"));
        QVERIFY(q.value(1).toString().startsWith("$argon2id$"));
        // The numbering goes on after the largest id taken over.
        QCOMPARE(db.insert("kh", {{"mc", "新"}}), qint64(12));
        QVERIFY(db.insert("cgglz", {{"dh", "CG20991231001"}}) > 3);
        QCOMPARE(sumOf(r, "cgglz", "hjje").book.toPlain(), QString("15"));
    }

    // Taken over as one document, the two purchases under one number are un-approved or
    // deleted whole: stock, ledger and payments go back to nothing, and no other number is
    // left holding either purchase.
    void repeatedNumberIsUnapprovedAndDeletedWhole_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("un-approve") << false;
        QTest::newRow("delete") << true;
    }
    void repeatedNumberIsUnapprovedAndDeletedWhole()
    {
        QFETCH(bool, remove);
        EmptyPlace place;
        MemorySource src;
        addRepeatedPurchases(src);
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        DM1 dm(place.where());
        QVERIFY(dm.open());
        Database &db = dm.db();
        // The two headers are one document.
        QCOMPARE(rowsOf(db, "cgglz"), 1);
        // Totals added: 10 + 5, 20 + 150, 20 + 150, 20 + 100 and 0 + 50.
        QCOMPARE(figures(db, "SELECT hjsl, hjje, yfe, sfe, qk FROM cgglz"), QString("15 170 170 120 50"));
        session::current().stYhm1 = schema::builtInOperator();
        DocumentService service(db, documentKind(DocType::Purchase));
        const QString dh = "CG20240305001";
        // One call on the number must reverse both purchases.
        QCOMPARE(remove ? service.remove(dh) : service.unapprove(dh), DocumentService::Outcome::Done);
        QCOMPARE(figures(db, "SELECT SUM(kcsl), SUM(kcje) FROM sp"), QString("0 0"));
        QCOMPARE(rowsOf(db, "cgfx"), 0);
        QCOMPARE(rowsOf(db, "fkfx"), 0);
        // Un-approving keeps the lines and the header and marks it not approved; deleting removes
        // them.
        QCOMPARE(rowsOf(db, "cgglc"), remove ? 0 : 2);
        QCOMPARE(rowsOf(db, "cgglz"), remove ? 0 : 1);
        if (!remove) QCOMPARE(service.header(dh)->shbj, QString("未审核"));
    }

    // Headers of one number that differ where postings or debts look: no document could be
    // reversed right, so nothing is made and the numbers are named.
    void repeatedNumbersThatDifferStopTheTakeOver_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QByteArray>("value");
        // Each row changes one thing of the second header that stops the two being one document; a
        // later time on the same day does not, as the base data shows.
        QTest::newRow("one approved, one held") << "shbj" << QByteArray("未审核");
        QTest::newRow("another warehouse") << "ck" << QByteArray("门市");
        QTest::newRow("another supplier") << "ghs" << QByteArray("乙厂");
        QTest::newRow("another day") << "rq" << QByteArray("2024-03-06 09:10:00");
    }
    void repeatedNumbersThatDifferStopTheTakeOver()
    {
        QFETCH(QString, column);
        QFETCH(QByteArray, value);
        EmptyPlace place;
        MemorySource src;
        addRepeatedPurchases(src, column, value);
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY(!r.ok && !r.cancelled);
        // The reason names the problem first and ends with the table, number and ids to correct in
        // Access.
        QVERIFY2(r.why.startsWith(takeover::FailedMessage + "单号重复的单据日期、仓库、往来单位或审核状态不同"), qPrintable(r.why));
        QVERIFY2(r.why.endsWith("请先在Access中改正：表 cgglz 单号 CG20240305001（id 1、2）"), qPrintable(r.why));
        expectNoBook(place);
    }

    void cancelLeavesNothing_data()
    {
        QTest::addColumn<QString>("at");
        QTest::newRow("while rows come in") << "sp";
        QTest::newRow("while indexes are built") << takeover::BuildingIndexesStep;
        QTest::newRow("while the book is checked") << takeover::CheckingStep;
    }
    void cancelLeavesNothing()
    {
        QFETCH(QString, at);
        EmptyPlace place;
        MemorySource src;
        QList<Row> many;
        // 5000 rows give the progress callback a chance to report rows read before the table ends.
        for (int i = 1; i <= 5000; ++i) many << Row{QByteArray::number(i), "x"};
        src.add("sp", {{"id", Int}, {"ppgg", Txt}}, many);
        std::atomic<bool> cancel{false};
        const takeover::Result r = takeover::takeOver(src, place.where(), [&](const takeover::Progress &p) {
            // For the goods table cancel only once some rows are in; for the index and check
            // steps, as soon as the step is reported.
            if (p.table == at && (p.rows > 0 || at != u"sp")) cancel = true;
        }, &cancel);
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        QCOMPARE(r.why, takeover::CancelledMessage);
        expectNoBook(place);
    }

    void damagedTables()
    {
        EmptyPlace place;

        // A table that says it holds more rows than it gives is a damaged file.
        // A damaged table of ours stops the take-over; one that is not ours is only named.
        struct Broken final : TableSource {
            QStringList names;
            QString describe() const override { return "broken"; }
            QStringList tableNames() override { return names; }
            // Every open throws, as a damaged file would.
            std::unique_ptr<SourceTable> open(const QString &t) override { throw SourceError("Access数据库已损坏：表 " + t); }
        } broken;
        broken.names = {"ck"};
        const takeover::Result f = takeover::takeOver(broken, place.where());
        QVERIFY(!f.ok && !f.cancelled);
        // The reason is FailedMessage followed by the source's own text.
        QCOMPARE(f.why, takeover::FailedMessage + "Access数据库已损坏：表 ck");
        expectNoBook(place);
        broken.names = {"临时表"};
        const takeover::Result g = takeover::takeOver(broken, place.where());
        QVERIFY2(g.ok, qPrintable(g.why));
        // A damaged table that is not the book's is skipped and named with the error in brackets,
        // and the take-over succeeds.
        QVERIFY(notes(g).contains("表 临时表 不属于本软件的数据，未导入（Access数据库已损坏：表 临时表）。"));
    }

    void oneTakeOverAtATimeIntoAFolder()
    {
        if (TestBook::onPostgres()) QSKIP("a PostgreSQL take-over is one transaction");
        EmptyPlace place;
        MemorySource src;
        src.add("kh", {{"id", Int}, {"mc", Txt}}, {{"1", "甲"}});
        // Another take-over holds the lock file beside the book file.
        QLockFile other(place.where().file + ".takeover.lock");
        QVERIFY(other.tryLock(0));
        const takeover::Result r = takeover::takeOver(src, place.where());
        QVERIFY(!r.ok);
        QCOMPARE(r.why, takeover::BusyMessage);
        other.unlock();
        expectNoBook(place);
        // Once the lock is released the same take-over goes through.
        QVERIFY(takeover::takeOver(src, place.where()).ok);
    }

    void refusesWhereABookIs()
    {
        TestBook existing;
        existing.db().insert("kh", {{"mc", "原有"}});
        MemorySource src;
        src.add("kh", {{"id", Int}, {"mc", Txt}}, {{"1", "新"}});
        // Aimed at a place that already holds a book.
        const takeover::Result r = takeover::takeOver(src, existing.location());
        QVERIFY(!r.ok);
        QVERIFY2(r.why.startsWith(takeover::ExistsMessage), qPrintable(r.why));
        // The existing row is still the only one.
        QSqlQuery q = existing.db().exec("SELECT mc FROM kh");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("原有"));
        QVERIFY(!q.next());
    }

private:
    // On a server, no table in the current schema; on a file place, no file in the folder, hidden
    // ones included, so no book, lock or journal was left.
    static void expectNoBook(const EmptyPlace &place)
    {
        if (TestBook::onPostgres()) {
            Database db(place.where());
            QVERIFY(db.open());
            QVERIFY(!db.exists("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()"));
        } else {
            QCOMPARE(QDir(place.dir()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
};

// Real Access files made by the fixture tool, read through libmdb.
class TestTakeOverAccessFile : public QObject {
    Q_OBJECT
private slots:
    void everyValueComesOver()
    {
        EmptyPlace place;
        // A copy of its own: a PostgreSQL book keeps the report beside the Access file.
        QTemporaryDir beside;
        const QString mdb = QDir(beside.path()).filePath("KLVData1.mdb");
        QVERIFY(QFile::copy(fixture("full.mdb"), mdb));
        // Hash and modification time are compared afterwards, to show the take-over wrote nothing
        // into the Access file.
        const QByteArray before = fileHash(mdb);
        const QDateTime modified = QFileInfo(mdb).lastModified();
        const takeover::Result r = takeover::takeOverAccessBook(mdb, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        QCOMPARE(fileHash(mdb), before);
        QCOMPARE(QFileInfo(mdb).lastModified(), modified);

        DM1 dm(place.where());
        QVERIFY(dm.open());
        Database &db = dm.db();
        int compared = 0;
        const QDir tables(fixture("full"));
        for (const QString &file : tables.entryList({"*.tsv"})) {
            // Each dump is named after its table; names are lower-cased, and dumps of tables the
            // book lacks are skipped.
            const QString name = file.chopped(4).toLower();
            const schema::Table *t = schema::table(name);
            if (!t) continue;
            const TsvTable tsv = readTsv(tables.filePath(file));
            // The id column is found whatever its case.
            const int idAt = int(tsv.names.indexOf(QRegularExpression("^id$", QRegularExpression::CaseInsensitiveOption)));
            QVERIFY(idAt >= 0);
            // Purchase 40 repeats the number of purchase 1 with the same day, warehouse, supplier
            // and approval: one document of both.
            const qint64 mergedId = name == u"cgglz" ? 40 : -1;
            // The row of id 40 in the cgglz dump; null for other tables.
            const auto *mergedRow = [&]() -> const QList<std::optional<QString>> * {
                for (const auto &row : tsv.rows)
                    if (row[idAt]->toLongLong() == mergedId) return &row;
                return nullptr;
            }();
            QCOMPARE(mergedRow != nullptr, mergedId > 0);
            QSqlQuery count = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name));
            QVERIFY(count.next());
            // Operator, permission and company tables may gain rows the book needs, so their
            // counts are not compared.
            if (name != u"yhsz" && name != u"quanxian" && name != u"danwei")
                QCOMPARE(count.value(0).toInt(), int(tsv.rows.size()) - (mergedRow ? 1 : 0));
            for (const auto &row : tsv.rows) {
                const qint64 id = row[idAt]->toLongLong();
                // The merged purchase has no row of its own.
                if (id == mergedId) {
                    QCOMPARE(valueAt(db, name, id, "dh").toString(), QString("<no row>"));
                    continue;
                }
                QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(name), {id});
                QVERIFY2(q.next(), qPrintable(QStringLiteral("%1 id %2").arg(name).arg(id)));
                for (const schema::Column &c : t->columns) {
                    const int at = int(tsv.names.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(c.name), QRegularExpression::CaseInsensitiveOption)));
                    if (at < 0) continue;
                    QVariant want = expected(c, row[at], tsv.types[at]);
                    // Purchase 1 holds its own figures plus those of purchase 40.
                    if (mergedRow && id == 1 && c.kind != schema::ColumnKind::Text)
                        want = want.toLongLong() + expected(c, (*mergedRow)[at], tsv.types[at]).toLongLong();
                    // Passwords are stored hashed, so the old password is verified against the
                    // stored value.
                    if (name == u"yhsz" && QLatin1String(c.name) == QLatin1String("yhmm")) {
                        QVERIFY(verifyPassword(q.value(c.name).toString(), row[at].value_or(QString())));
                        continue;
                    }
                    if (name == u"cgglz" && QLatin1String(c.name) == QLatin1String("dh")) continue;   // renamed repeats
                    if (name == u"yhsz" && QLatin1String(c.name) == QLatin1String("yhmc")) continue;
                    const QVariant got = q.value(c.name);
                    const QString where = QStringLiteral("%1 id %2 %3").arg(name).arg(id).arg(c.name);
                    // Text compares NULL-ness, then value; other kinds compare as raw integers.
                    if (c.kind == schema::ColumnKind::Text) {
                        QCOMPARE(got.isNull(), want.isNull());
                        if (!want.isNull()) QVERIFY2(got.toString() == want.toString(), qPrintable(where + ": " + got.toString() + " / " + want.toString()));
                    } else {
                        QVERIFY2(got.toLongLong() == want.toLongLong(), qPrintable(where + ": " + got.toString() + " / " + want.toString()));
                    }
                    ++compared;
                }
            }
        }
        // Shows the loop compared values rather than skipping every column.
        QVERIFY(compared > 1000);

        // The lookup indexes, built after the rows, are all there.
        QStringList expectedIndexes, indexes;
        for (const schema::Table &t : schema::tables()) {
            // Lookup indexes are expected as table_i1, table_i2 and on, and a unique rule as
            // table_u.
            for (int i = 1; i <= t.indexes.size(); ++i) expectedIndexes << QStringLiteral("%1_i%2").arg(t.name).arg(i);
            if (!t.unique.isEmpty()) expectedIndexes << QStringLiteral("%1_u").arg(t.name);
        }
        // Primary keys are left out: on PostgreSQL by their _pkey names, on SQLite because
        // automatic indexes have no SQL text.
        QSqlQuery ix = db.exec(TestBook::onPostgres()
                                   ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname NOT LIKE '%_pkey'"
                                   : "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (ix.next()) indexes << ix.value(0).toString();
        indexes.sort();
        expectedIndexes.sort();
        QCOMPARE(indexes, expectedIndexes);

        // A few values stated outright, beside the rule above.
        QCOMPARE(valueAt(db, "sp", 1, "jj").toLongLong(), Q_INT64_C(999999999999999999));
        QCOMPARE(valueAt(db, "sp", 1, "xjpf").toLongLong(), qint64(2));      // Double 0.00025
        QCOMPARE(valueAt(db, "sp", 1, "xjls").toLongLong(), qint64(4));      // Single 0.00035 as Access shows it
        QCOMPARE(valueAt(db, "sp", 3, "ppgg").toString(), QString::fromUtf8("𠀀𠀁𪚥 生僻字"));
        QCOMPARE(valueAt(db, "sp", 10, "ms").toString().size(), 69000 + 3);   // 𠀀 is two UTF-16 units
        QCOMPARE(valueAt(db, "cgglz", 1, "rq").toString(), QString("1650-01-01"));
        QCOMPARE(valueAt(db, "cgglz", 3, "rq").toString(), QString("2100-12-31"));
        QCOMPARE(valueAt(db, "cgglz", 12, "rq").toString(), QString("2024-03-05"));
        QCOMPARE(valueAt(db, "yg", 11, "dh").toString(), QString("2147483647"));   // Long into a text column

        // Operators log in with the passwords they had; the report is kept beside the book.
        QSqlQuery ops = db.exec("SELECT yhmc FROM yhsz ORDER BY id");
        QStringList names;
        while (ops.next()) names << ops.value(0).toString();
        // Operators in id order, the repeated name renamed with -2.
        QCOMPARE(names, QStringList({"系统管理员", "店员", "会计", "店员-2", "收银员𠀀"}));
        const QString n = notes(r);
        QVERIFY2(n.contains("表 oldtmp（2 行）不属于本软件的数据，未导入。"), qPrintable(n));
        QVERIFY(n.contains("表 sp 的列 sfqy（是/否，6 行有值）新账套没有，未导入。"));
        QVERIFY(n.contains("Access 表 xstj3 没有列 ztc，取默认值（0）。"));
        QVERIFY(n.contains("表 cgglz 的列 rq 有 3 个日期带时刻，只保留了日期。"));
        QVERIFY(n.contains("表 cgfx 的列 rq 有 3 个日期带时刻，只保留了日期。"));
        QVERIFY(n.contains("表 cgglz 单号 CG20240305001 有 2 张单据（id 1、40），"));
        // The program's own bookkeeping is no part of an Access book: never named as missing.
        QVERIFY(!n.contains("czrz") && !n.contains("lrhh") && !n.contains("没有列 hh"));
        // With a server book the report goes beside the Access copy; with a file book, beside the
        // book.
        const QString reportFolder = TestBook::onPostgres() ? beside.path() : place.dir();
        QCOMPARE(QFileInfo(r.reportFile).absolutePath(), QFileInfo(reportFolder).absoluteFilePath());
        QFile kept(r.reportFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // One report line: table sp, 6 rows in the source and 6 in the book, and the jj sum the
        // same on both sides.
        QVERIFY(QString::fromUtf8(kept.readAll()).contains("sp\t6\t6\tjj 100000000000005.3455 / 100000000000005.3455"));
        QCOMPARE(QDir(place.dir()).entryList({"*.takeover*"}, QDir::Files), QStringList());   // no work file left
    }

    // The far ends of each stored type, read from their bytes.
    void extremesOfEachType()
    {
        EmptyPlace place;
        QTemporaryDir beside;
        const QString mdb = QDir(beside.path()).filePath("KLVData1.mdb");
        QVERIFY(QFile::copy(fixture("extremes.mdb"), mdb));
        const takeover::Result r = takeover::takeOverAccessBook(mdb, place.where());
        QVERIFY2(r.ok, qPrintable(r.why));
        DM1 dm(place.where());
        QVERIFY(dm.open());
        // Currency's ends reach the ends of qint64.
        QCOMPARE(valueAt(dm.db(), "sp", 1, "jj").toLongLong(), std::numeric_limits<qint64>::max());
        QCOMPARE(valueAt(dm.db(), "sp", 2, "jj").toLongLong(), std::numeric_limits<qint64>::min());
        // Long's ends, scaled by 10000.
        QCOMPARE(valueAt(dm.db(), "sp", 1, "kcsl").toLongLong(), Q_INT64_C(21474836470000));
        QCOMPARE(valueAt(dm.db(), "sp", 2, "kcsl").toLongLong(), Q_INT64_C(-21474836480000));
        QCOMPARE(valueAt(dm.db(), "sp", 2, "xjpf").toLongLong(), qint64(0));   // -0.00005: half to even
        QCOMPARE(valueAt(dm.db(), "sp", 1, "ms").toString(), QString("0100-01-01"));
        QCOMPARE(valueAt(dm.db(), "sp", 2, "ms").toString(), QString("9999-12-31 23:59:59"));
        // A Double beyond any amount is named, not wrapped.
        QCOMPARE(valueAt(dm.db(), "sp", 1, "xjpf").toLongLong(), qint64(0));
        // 10^20 times 10000 does not fit in a qint64, so the value is recorded as 0 with a note.
        QVERIFY2(notes(r).contains("表 sp id 1 的 xjpf 列的值“100000000000000000000”不是金额或数量，记为 0。"), qPrintable(notes(r)));
    }

    // The fixture itself, read by mdbtools' own exporter.
    void fixtureReadsBackWithMdbExport()
    {
        const QString exporter = QStandardPaths::findExecutable("mdb-export");
        // Skipped where the exporter is not installed.
        if (exporter.isEmpty()) QSKIP("mdb-export (Debian mdbtools) is not installed");
        QProcess p;
        p.start(exporter, {fixture("full.mdb"), "cgglz"});
        QVERIFY(p.waitForFinished());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith("id,dh,rq,kdrq,"), qPrintable(out));
        // The number appears twice as a quoted cell, once for purchase 1 and once for purchase 40.
        QCOMPARE(out.count("\"CG20240305001\","), 2);
        QVERIFY(out.contains("99999999999999.9999"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("why");
        // Removing 1000 bytes leaves a length that is not a whole number of 4096-byte pages;
        // removing 60 whole pages keeps whole pages but loses data.
        QTest::newRow("a text file") << "text" << "不是Access数据库：";
        QTest::newRow("an empty file") << "empty" << "不是Access数据库：";
        QTest::newRow("cut short inside a page") << "cut" << "Access数据库已损坏：文件长度不是整页";
        QTest::newRow("last pages lost") << "pages" << "Access数据库已损坏：";
        QTest::newRow("no file") << "missing" << "无法读取文件：";
        QTest::newRow("a page of a long memo lost") << "memo" << "Access数据库已损坏：表 sp 第 3 行的 ms 不完整";
    }
    void refusals()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, why);
        EmptyPlace place;
        QTemporaryDir dir;
        const QString mdb = QDir(dir.path()).filePath("KLVData1.mdb");
        QByteArray bytes;
        {
            QFile f(fixture("full.mdb"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        if (spoil == u"text") bytes = "这不是数据库\n";
        else if (spoil == u"empty") bytes.clear();
        else if (spoil == u"cut") bytes.chop(1000);
        else if (spoil == u"pages") bytes.chop(4096 * 60);
        else if (spoil == u"memo") {
            // The pages holding the memo of 69,000 "长" (U+957F), one of them in the middle zeroed.
            QList<qsizetype> pages;
            // Scans the file page by page, 4096 bytes at a time, for pages holding a run of 16
            // copies of the memo character's bytes; zeroing a middle one spoils the memo without
            // changing the length.
            for (qsizetype at = 0; at < bytes.size(); at += 4096)
                if (bytes.mid(at, 4096).contains(QByteArray("\x7f\x95").repeated(16))) pages << at;
            QVERIFY(pages.size() > 3);
            bytes.replace(pages[pages.size() / 2], 4096, QByteArray(4096, '\0'));
        }
        // For the missing case no file is written at all.
        if (spoil != u"missing") {
            QFile f(mdb);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const takeover::Result r = takeover::takeOverAccessBook(mdb, place.where());
        QVERIFY(!r.ok);
        QVERIFY2(r.why.contains(why), qPrintable(r.why));
        // A failed take-over leaves the file place empty.
        if (!TestBook::onPostgres()) QCOMPARE(QDir(place.dir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// Both classes run under the tests' shared main.
MARVODA_TEST(TestTakeOverMapping)
MARVODA_TEST(TestTakeOverAccessFile)

#include "tst_takeover.moc"

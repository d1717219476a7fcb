/*
 * Imports goods, suppliers, customers or employees from a spreadsheet into the matching table of
 * the book. importFile first has readRows parse the whole sheet against the field list from
 * fieldsOf. The first row read is taken as headings and mapped to sheet columns, and each later
 * row becomes one QVariant per field, with numbers held as the Decimal raw count. Only then is a
 * transaction opened. For every target but goods, rows whose name is blank or already present are
 * dropped, and insertRows writes the rest through a BulkWriter. A failure from the sheet, the
 * reader or the database ends as an ImportResult with a reason and zero counts.
 */
#include "master/spreadsheet_import.h"

#include "app/data/bulk_writer.h"
#include "app/text/decimal.h"
#include "master/workbook_reader.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace {

// One template column: the heading looked up in the sheet's first row, the table column it is
// written to, and whether its cell is parsed as a Decimal or kept as text.
struct Field {
    const char16_t *heading;
    const char *column;
    bool number;   // stored as the Decimal raw count
};

// Heading → column, in the order of the template's columns.
const std::vector<Field> &fieldsOf(ImportTarget t)
{
    // Function-local statics are built once and returned by reference, so a caller may keep the
    // reference. Suppliers and customers share the partners list and differ only in the table they
    // go to.
    static const std::vector<Field> goods = {
        {u"类别", "lb", false},       {u"编码", "txm", false},     {u"商品名称", "ppgg", false},
        {u"单位", "dw", false},       {u"采购单价", "jj", true},   {u"批发单价", "xjpf", true},
        {u"零售单价", "xjls", true},  {u"库存数量", "kcsl", true}, {u"库存单价", "kcjg", true},
        {u"库存金额", "kcje", true},  {u"数量提成", "slt", true},  {u"金额提成", "jet", true},
        {u"商品描述", "ms", false},   {u"备注", "bz", false},      {u"仓库", "ck", false}};
    static const std::vector<Field> partners = {
        {u"名称", "mc", false},     {u"联系人", "lxr", false},   {u"联系电话", "lxdh", false},
        {u"传真号码", "lxcz", false}, {u"联系地址", "lxdz", false}, {u"邮政编码", "yb", false},
        {u"开户银行", "yhmc", false}, {u"银行帐号", "yhzh", false}, {u"备注", "bz", false}};
    static const std::vector<Field> employees = {
        {u"姓名", "xm", false},   {u"性别", "xb", false},     {u"职务", "zw", false},
        {u"部门", "bm", false},   {u"联系电话", "dh", false}, {u"住址", "dz", false},
        {u"基本工资", "jbgz", true}, {u"身份证编号", "sfz", false}, {u"备注", "bz", false}};
    switch (t) {
    case ImportTarget::Goods: return goods;
    case ImportTarget::Suppliers:
    case ImportTarget::Customers: return partners;
    case ImportTarget::Employees: return employees;
    }
    // Reached only for a value outside the four enumerators; it falls back to the goods list.
    return goods;
}

// Partners and employees are known by name (the first column): the book holds each name once.
bool keyedByName(ImportTarget t) { return t != ImportTarget::Goods; }

// Thrown by readRows for a sheet that does not fit the template, and caught in importFile, where
// its text becomes the result's reason.
class ImportFailure {
public:
    explicit ImportFailure(QString why) : text(std::move(why)) {}
    QString text;
};

using Row = std::vector<QVariant>;

// Reads and checks every row before the book is touched.
std::vector<Row> readRows(ImportTarget target, const QString &path)
{
    const std::vector<Field> &fields = fieldsOf(target);
    const QString empty = QStringLiteral("");   // not a null string: that would be stored as NULL
    std::vector<int> columnOf;                   // sheet column of each field
    bool headingRead = false;
    std::vector<Row> rows;

    // The first call of the callback is taken as the heading row, and every later call as a data
    // row.
    workbook::readSheet(path, spreadsheet_import::SheetName, [&](int rowNumber, const QStringList &cells) {
        if (!headingRead) {
            headingRead = true;
            QHash<QString, int> at;
            // Walking right to left makes the leftmost column win when a heading appears twice.
            // For 备注 in columns 3 and 7, column 7 is inserted first and then overwritten by 3.
            // Headings are trimmed, so stray spaces around them still match.
            for (int c = int(cells.size()) - 1; c >= 0; --c) at.insert(cells[c].trimmed(), c);
            QStringList missing;
            for (const Field &f : fields) {
                const QString h = QString::fromUtf16(f.heading);
                // -1 marks a heading that was not found. All missing headings are gathered, so one
                // message lists them together instead of stopping at the first.
                columnOf.push_back(at.value(h, -1));
                if (columnOf.back() < 0) missing << h;
            }
            if (!missing.isEmpty())
                throw ImportFailure(QStringLiteral("缺少列标题：") + missing.join(QStringLiteral("、")));
            return;
        }
        Row row;
        row.reserve(fields.size());
        bool anyCell = false;
        for (size_t i = 0; i < fields.size(); ++i) {
            // QStringList::value gives a null string for a column past the row's last cell, so a
            // short row reads as blank in its trailing fields.
            const QString text = cells.value(columnOf[i]);
            const bool blank = text.trimmed().isEmpty();
            anyCell = anyCell || !blank;
            if (!fields[i].number) {
                row.emplace_back(text.isNull() ? empty : text);
            } else if (blank) {
                // A blank numeric cell is stored as 0 rather than refused.
                row.emplace_back(qint64(0));
            } else {
                // The untrimmed text is parsed. The error names the row number passed by the
                // reader, the heading and the raw text.
                const auto d = Decimal::parse(text);
                if (!d)
                    throw ImportFailure(QStringLiteral("第%1行“%2”不是有效的数字：%3")
                                            .arg(rowNumber)
                                            .arg(QString::fromUtf16(fields[i].heading), text));
                row.emplace_back(d->raw());
            }
        }
        // Only template columns count here. A row blank or whitespace-only in all of them is
        // dropped, even if other columns hold text.
        if (anyCell) rows.push_back(std::move(row));
    });
    // No callback at all means the sheet had no rows, not even headings.
    if (!headingRead) throw ImportFailure(QStringLiteral("工作表“%1”是空的，没有标题行").arg(spreadsheet_import::SheetName));
    return rows;
}

// Value c of each row is written to fields[c], so a row must hold one value per field in field
// order, as readRows builds it. Numbers go in as integers (the raw count) and the rest as text.
void insertRows(Database &db, const QString &table, const std::vector<Field> &fields, const std::vector<Row> &rows)
{
    QStringList columns;
    for (const Field &f : fields) columns << QString::fromLatin1(f.column);
    BulkWriter out(db, table, columns);
    for (const Row &row : rows) {
        for (int c = 0; c < int(row.size()); ++c) {
            if (fields[size_t(c)].number) out.setInt(c, row[size_t(c)].toLongLong());
            else out.setText(c, row[size_t(c)].toString());
        }
        out.addRow();
    }
    out.flush();
}

} // namespace

QString ImportResult::message() const
{
    // On failure the reason goes on its own line below the generic failed text; success adds
    // nothing.
    return ok ? spreadsheet_import::Succeeded : spreadsheet_import::Failed + u'\n' + reason;
}

namespace spreadsheet_import {

QString caption(ImportTarget t)
{
    switch (t) {
    case ImportTarget::Goods: return QStringLiteral("导入商品资料");
    case ImportTarget::Suppliers: return QStringLiteral("导入厂商资料");
    case ImportTarget::Customers: return QStringLiteral("导入客户资料");
    case ImportTarget::Employees: return QStringLiteral("导入员工资料");
    }
    return {};
}

// Suppliers and customers share one column list but are written to separate tables.
QString table(ImportTarget t)
{
    switch (t) {
    case ImportTarget::Goods: return QStringLiteral("sp");
    case ImportTarget::Suppliers: return QStringLiteral("ghs");
    case ImportTarget::Customers: return QStringLiteral("kh");
    case ImportTarget::Employees: return QStringLiteral("yg");
    }
    return {};
}

QString templateFile(ImportTarget t)
{
    switch (t) {
    case ImportTarget::Goods: return QStringLiteral("商品资料.xls");
    case ImportTarget::Suppliers: return QStringLiteral("厂商资料.xls");
    case ImportTarget::Customers: return QStringLiteral("客户资料.xls");
    case ImportTarget::Employees: return QStringLiteral("员工资料.xls");
    }
    return {};
}

// Headings come in template order, the same order fieldsOf gives.
QStringList headings(ImportTarget t)
{
    QStringList out;
    for (const Field &f : fieldsOf(t)) out << QString::fromUtf16(f.heading);
    return out;
}

} // namespace spreadsheet_import

ImportResult importFile(Database &db, ImportTarget target, const QString &path)
{
    ImportResult result;
    try {
        std::vector<Row> rows = readRows(target, path);
        const QString table = spreadsheet_import::table(target);
        Transaction tx(db);
        if (keyedByName(target)) {
            const QString nameColumn = QString::fromLatin1(fieldsOf(target).front().column);
            QSet<QString> names;
            // Every existing name is loaded once, so each row costs a set lookup rather than a
            // query.
            QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(nameColumn, table));
            while (q.next()) names.insert(q.value(0).toString());
            std::vector<Row> fresh;
            fresh.reserve(rows.size());
            for (Row &row : rows) {
                const QString name = row.front().toString();
                // Names are compared exactly as typed, and only the blank test trims. Each
                // accepted name joins the set, so a repeat later in the same sheet is skipped too.
                // With A already in the table and a sheet holding B, B, A, one row is inserted and
                // two are skipped.
                if (name.trimmed().isEmpty() || names.contains(name)) {
                    ++result.skipped;
                    continue;
                }
                names.insert(name);
                fresh.push_back(std::move(row));
            }
            rows = std::move(fresh);
        }
        // Goods rows are inserted as read, with no duplicate check.
        insertRows(db, table, fieldsOf(target), rows);
        tx.commit();
        result.ok = true;
        // This counts the rows written after the name filter, not the rows in the sheet.
        result.inserted = int(rows.size());
    } catch (const ImportFailure &e) {
        result.reason = e.text;
    } catch (const WorkbookError &e) {
        result.reason = e.text();
    } catch (const DbError &e) {
        result.reason = e.text();
    }
    // Any failure zeroes the counts, so a skip tally gathered before the error is not reported.
    if (!result.ok) {
        result.inserted = 0;
        result.skipped = 0;
    }
    return result;
}

/*
 * The column side of the take-over: planTable matches each column of a book table to an Access
 * column by name, ignoring case, and records its kind, default and notes. convertRow then turns
 * the current row's text into cells: text stays a view of the source, amounts become
 * ten-thousandths, integers stay whole and dates are cut to their day. Problems and values in
 * unplaced columns are counted as it goes, and noteColumns turns those counts into report lines
 * after the last row. A plan's sums, problems and timesDropped grow with every call, so one plan
 * serves one table read once from start to end.
 */
#include "admin/takeover_columns.h"

#include <QSet>

#include <charconv>
#include <limits>
#include <string_view>

namespace takeover {

namespace {

using schema::ColumnKind;

// The whole view must be the number: from_chars stops at the first non-digit, so "12a", " 12",
// "+12", an empty view or a value past qint64's range all give nullopt.
std::optional<qint64> wholeNumber(QByteArrayView t)
{
    qint64 v = 0;
    const char *end = t.data() + t.size();
    const auto r = std::from_chars(t.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

// Plain "-123.4567" with at most four decimals and fourteen whole digits, read straight into
// ten-thousandths without any chance of overflow; anything else goes through Decimal::parse
// (blanks, more decimals to round, the far ends of the Currency range).
std::optional<Decimal> plainDecimal(QByteArrayView t)
{
    // Example "-12.5": negative, whole 12 with two digits, frac 5 with one digit; the fraction is
    // padded to 5000 and raw = 12 * Scale + 5000, then negated.
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == '-';
    if (negative) ++i;
    qint64 whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        // Fourteen whole digits times ten thousand stays below qint64's limit; a fifteenth sends
        // the value to Decimal::parse.
        if (digits >= 14) return std::nullopt;
        whole = whole * 10 + (t[i] - '0');
    }
    qint64 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (++fracDigits > 4) return std::nullopt;
            frac = frac * 10 + (t[i] - '0');
        }
    }
    // Trailing text, a lone "-" or a lone "." is rejected here; "12." and ".5" are accepted.
    if (i != t.size() || (digits == 0 && fracDigits == 0)) return std::nullopt;
    for (int k = fracDigits; k < 4; ++k) frac *= 10;
    const qint64 raw = whole * Decimal::Scale + frac;
    return Decimal::fromRaw(negative ? -raw : raw);
}

// Only Integer and Boolean are scaled by hand. The bounds are strict so that *n * Scale cannot
// overflow. Date and Other are never amounts. Text is read as UTF-8. Every other numeric type
// tries the fast path first, then Decimal::parse on the Latin-1 text.
std::optional<Decimal> amountOf(SourceType type, QByteArrayView t)
{
    switch (type) {
    case SourceType::Integer:
    case SourceType::Boolean:
        if (const auto n = wholeNumber(t); n && *n < std::numeric_limits<qint64>::max() / Decimal::Scale &&
                                           *n > std::numeric_limits<qint64>::min() / Decimal::Scale)
            return Decimal::fromRaw(*n * Decimal::Scale);
        return std::nullopt;
    case SourceType::Date:
    case SourceType::Other: return std::nullopt;
    case SourceType::Text: return Decimal::parse(QString::fromUtf8(t));
    default:
        if (const auto d = plainDecimal(t)) return d;
        return Decimal::parse(QString::fromLatin1(t));
    }
}

// Wraps a raw value in Chinese quotation marks for a problem note.
QString quoted(QByteArrayView t) { return u'“' + QString::fromUtf8(t) + u'”'; }

// The book's dates are "yyyy-mm-dd" text, compared as text by every period filter: a date
// with a time of day would fall outside any period ending on its day. The time is dropped
// and counted for the report.
QByteArrayView dateOf(ColumnPlan &c, QByteArrayView t)
{
    // Cuts at the first space. "2020-03-05 14:30:00" becomes "2020-03-05" and counts one dropped
    // time; "2020-03-05 00:00:00" becomes the same text but is not counted. The result still
    // points into the source's text.
    const size_t space = std::string_view(t.data(), size_t(t.size())).find(' ');
    if (space == std::string_view::npos) return t;
    if (t.sliced(qsizetype(space)) != QByteArrayView(" 00:00:00")) ++c.timesDropped;
    return t.first(qsizetype(space));
}

// Every problem is counted, but only the first ExamplesPerColumn get their own line. With 25 bad
// values there are 20 notes here and one total of 25 from noteColumns.
void problem(ColumnPlan &c, const QString &table, const RowName &rowName, const QString &what, QStringList &notes)
{
    if (++c.problems <= ExamplesPerColumn) notes.append(QStringLiteral("表 %1 %2 的 %3 列%4").arg(table, rowName(), c.name, what));
}

// Column c of the current row into `out`, or a problem note.
void convert(ColumnPlan &c, const SourceTable &row, const RowName &rowName, const QString &table, Cell &out,
             QStringList &notes)
{
    // A NULL leaves the view empty, so the cases below test `null` before reading t.
    const bool null = row.isNull(c.source);
    const QByteArrayView t = null ? QByteArrayView() : row.text(c.source);
    switch (c.kind) {
    case ColumnKind::Text:
        // libmdb cannot tell an empty text from a NULL; both come over as NULL, from any source,
        // except in the columns that name goods and warehouses: every posting finds its goods
        // row by them with "=", which never matches a NULL.
        if (null || t.isEmpty()) {
            if (c.emptyAsText) out.setText(QByteArrayView(""));
            else out.setNull();
        }
        else if (c.dateOnly) out.setText(dateOf(c, t));
        else out.setText(textOf(c.type, t));
        return;
    case ColumnKind::Amount: {
        // The cell starts as 0, so a NULL or unreadable amount is written as 0, never NULL; only
        // readable values join c.sum, the total the report shows.
        out.setInt(0);
        if (null) return;
        const std::optional<Decimal> d = amountOf(c.type, t);
        if (!d) {
            problem(c, table, rowName, QStringLiteral("的值%1不是金额或数量，记为 0。").arg(quoted(t)), notes);
            return;
        }
        c.sum += *d;
        out.setInt(d->raw());
        return;
    }
    case ColumnKind::Integer: {
        // Integers follow the same rule: 0 for NULL or for anything integerOf rejects.
        out.setInt(0);
        if (null) return;
        const std::optional<qint64> n = integerOf(c.type, t);
        if (!n) {
            problem(c, table, rowName, QStringLiteral("的值%1不是整数，记为 0。").arg(quoted(t)), notes);
            return;
        }
        out.setInt(*n);
        return;
    }
    }
}

} // namespace

// Chinese type names for the notes; a value outside the listed ones gives an empty string.
QString typeName(SourceType t)
{
    switch (t) {
    case SourceType::Text: return QStringLiteral("文本");
    case SourceType::Integer: return QStringLiteral("整数");
    case SourceType::Currency: return QStringLiteral("货币");
    case SourceType::Numeric: return QStringLiteral("数值");
    case SourceType::Double: return QStringLiteral("双精度");
    case SourceType::Single: return QStringLiteral("单精度");
    case SourceType::Date: return QStringLiteral("日期");
    case SourceType::Boolean: return QStringLiteral("是/否");
    case SourceType::Other: return QStringLiteral("其他");
    }
    return {};
}

// Integer columns are read directly. Other types go through amountOf and count only when exactly
// whole: "3.0000" gives raw 30000 and so 3, "2.5" gives nullopt. Date and Other always give
// nullopt.
std::optional<qint64> integerOf(SourceType type, QByteArrayView t)
{
    if (type == SourceType::Integer) return wholeNumber(t);
    const std::optional<Decimal> d = amountOf(type, t);
    if (!d || d->raw() % Decimal::Scale != 0) return std::nullopt;
    return d->raw() / Decimal::Scale;
}

// Only a midnight date is cut to its first ten characters; a date with any other time keeps it,
// and any other type comes back unchanged.
QByteArrayView textOf(SourceType type, QByteArrayView t)
{
    if (type == SourceType::Date && t.endsWith(" 00:00:00")) return t.first(10);
    return t;
}

// Exact, case-sensitive match on the book's column name; also -1 for a column that has no source.
int TablePlan::cellOfColumn(QStringView name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return cellOf[i];
    return -1;
}

TablePlan planTable(const schema::Table &target, const QString &sourceName, const QList<SourceColumn> &cols,
                    QStringList &notes)
{
    TablePlan plan;
    plan.table = QString::fromLatin1(target.name);
    const QString &name = plan.table;
    QSet<int> used;
    // The first Access column whose name matches without regard to case wins.
    auto findColumn = [&](const QString &want) {
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(want, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    // The id column is marked used so it never shows up among the unknown columns.
    plan.idColumn = findColumn(QStringLiteral("id"));
    if (plan.idColumn >= 0) used.insert(plan.idColumn);
    else notes.append(QStringLiteral("Access 表 %1 没有 id 列，按读出顺序编号。").arg(sourceName));
    for (const schema::Column &c : target.columns) {
        ColumnPlan p;
        p.name = QString::fromLatin1(c.name);
        p.kind = c.kind;
        p.emptyAsText = p.kind == ColumnKind::Text && schema::goodsNameColumns().contains(p.name);
        // A program-only column keeps source -1, so it gets no cell. The Access column of that
        // name stays unused: it lands in unknown and is noted apart through programOnly.
        if (c.programOnly) {
            // What the Access book holds under that name means something else: it stays out.
            if (const int same = findColumn(p.name); same >= 0) plan.programOnly.append(same);
            plan.columns.append(p);
            continue;
        }
        p.source = findColumn(p.name);
        if (p.source >= 0) {
            used.insert(p.source);
            p.type = cols[p.source].type;
            p.dateOnly = p.type == SourceType::Date && schema::dateColumns().contains(p.name);
            // The column is already in `used`, so it is noted here and not again as unknown; with
            // source -1 the book's default is written.
            if (p.type == SourceType::Other) {
                notes.append(QStringLiteral("表 %1 的列 %2 类型不能导入，取默认值。").arg(name, p.name));
                p.source = -1;
            } else if (p.kind == ColumnKind::Amount && (p.type == SourceType::Double || p.type == SourceType::Single)) {
                notes.append(QStringLiteral("表 %1 的列 %2 为%3型，按四位小数取整（恰为一半时取偶数）。")
                                 .arg(name, p.name, typeName(p.type)));
            }
        } else {
            notes.append(QStringLiteral("Access 表 %1 没有列 %2，取默认值（%3）。")
                             .arg(sourceName, p.name, c.kind == ColumnKind::Text ? QStringLiteral("空") : QStringLiteral("0")));
        }
        plan.columns.append(p);
    }
    for (int i = 0; i < cols.size(); ++i)
        if (!used.contains(i)) plan.unknown.append(i);
    plan.unknownValues = QList<qint64>(plan.unknown.size(), 0);

    // Cell 0 is always the id, filled by the caller. Example: columns A (source 2), B (none), C
    // (source 0) give insertColumns id, A, C and cellOf 1, -1, 2.
    plan.insertColumns = QStringList{QStringLiteral("id")};
    plan.cellOf = QList<int>(plan.columns.size(), -1);
    for (int i = 0; i < plan.columns.size(); ++i)
        if (plan.columns[i].source >= 0) {
            plan.cellOf[i] = int(plan.insertColumns.size());
            plan.insertColumns << plan.columns[i].name;
        }
    return plan;
}

// Cells go to the writer by position, which matches the order of insertColumns.
void add(BulkWriter &out, const Cells &row)
{
    for (int i = 0; i < int(row.size()); ++i) {
        const Cell &c = row[size_t(i)];
        if (c.kind == Cell::Int) out.setInt(i, c.n);
        else if (c.kind == Cell::Text) out.setText(i, c.text);
        else out.setNull(i);
    }
    out.addRow();
}

QString RowName::operator()() const
{
    // The id is shown as the source's text, even when it is no number.
    return hasId() ? QStringLiteral("id ") + QString::fromUtf8(source.text(idColumn)) : QStringLiteral("第 %1 行").arg(read);
}

// Cells without a source and cell 0 are left untouched; an unknown column is counted for each row
// where it is not NULL.
void convertRow(TablePlan &plan, const SourceTable &row, const RowName &rowName, Cells &cells, QStringList &notes)
{
    for (int i = 0; i < plan.columns.size(); ++i)
        if (plan.cellOf[i] >= 0) convert(plan.columns[i], row, rowName, plan.table, cells[size_t(plan.cellOf[i])], notes);
    for (int u = 0; u < plan.unknown.size(); ++u)
        if (!row.isNull(plan.unknown[u])) ++plan.unknownValues[u];
}

// Notes come in this order: unknown columns, dates cut to their day, then problem totals only
// where a column went past ExamplesPerColumn.
void noteColumns(const TablePlan &plan, const QList<SourceColumn> &cols, QStringList &notes)
{
    const QString &name = plan.table;
    for (int u = 0; u < plan.unknown.size(); ++u)
        notes.append((plan.programOnly.contains(plan.unknown[u]) ? QStringLiteral("表 %1 的列 %2（%3，%4 行有值）与本软件自用的列同名，未导入。")
                                                                 : QStringLiteral("表 %1 的列 %2（%3，%4 行有值）新账套没有，未导入。"))
                         .arg(name, cols[plan.unknown[u]].name, typeName(cols[plan.unknown[u]].type))
                         .arg(plan.unknownValues[u]));
    for (const ColumnPlan &p : plan.columns)
        if (p.timesDropped > 0)
            notes.append(QStringLiteral("表 %1 的列 %2 有 %3 个日期带时刻，只保留了日期。").arg(name, p.name).arg(p.timesDropped));
    for (const ColumnPlan &p : plan.columns)
        if (p.problems > ExamplesPerColumn)
            notes.append(QStringLiteral("表 %1 的列 %2 共有 %3 个值不能读作数字，均记为 0。").arg(name, p.name).arg(p.problems));
}

} // namespace takeover

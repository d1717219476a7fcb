/*
 * Keeps the book of other income and expense entries in table szfx. Each entry carries one amount,
 * stored in se when the category is income and in ze when it is expense, and forModifying reads it
 * back from the column that matches the category. save runs check first, so no refused entry is
 * ever written. rows and totals build their conditions through the same filter(); rows also keeps
 * the ids saved through the list since its query by passing them to whereKeeping.
 */
#include "finance/income_expense.h"

IncomeExpenseFilter IncomeExpenseFilter::day(const QDate &d)
{
    IncomeExpenseFilter f;
    // Both ends are the same day, and addDateRange includes both, so the list covers exactly that
    // date.
    f.dates = std::make_pair(d, d);
    return f;
}

std::optional<Refusal> IncomeExpenseBook::check(const IncomeExpenseEntry &e) const
{
    // The category is trimmed before it is compared, so " 收入 " is accepted as income.
    const QString lb = e.category.trimmed();
    if (lb.isEmpty()) return Refusal{QStringLiteral("类别不可为空！"), QStringLiteral("ComboBox1")};
    if (lb != Income && lb != Expense) return Refusal{QStringLiteral("类别只可为收入或支出！"), QStringLiteral("ComboBox1")};
    if (e.xm.trimmed().isEmpty()) return Refusal{QStringLiteral("项目不可为空！"), QStringLiteral("xm")};
    // The amount is rounded to cents before the zero test, so an amount that rounds to 0.00 is
    // refused.
    if (e.amount.round2().isZero()) return Refusal{QStringLiteral("金额不可为零！"), QStringLiteral("je")};
    if (e.jsr.trimmed().isEmpty()) return Refusal{QStringLiteral("经办人不可为空！"), QStringLiteral("jsr")};
    return std::nullopt;
}

std::variant<qint64, Refusal> IncomeExpenseBook::save(const IncomeExpenseEntry &e, qint64 id)
{
    if (auto r = check(e)) return *r;
    // The trimmed category is the one stored, so the exact comparison in forModifying's Income
    // test matches it.
    const QString lb = e.category.trimmed();
    const qint64 amount = e.amount.round2().raw();
    const QList<std::pair<QString, QVariant>> values = {
        {QStringLiteral("rq"), dateText(e.date)},
        {QStringLiteral("lb"), lb},
        {QStringLiteral("xm"), e.xm},
        {QStringLiteral("se"), lb == Income ? amount : 0},
        {QStringLiteral("ze"), lb == Expense ? amount : 0},
        {QStringLiteral("jsr"), e.jsr},
        {QStringLiteral("bz"), e.bz}};
    // Id 0 means a new row, and the id the insert returns is handed back to the caller.
    if (id == 0) return db_.insert(QStringLiteral("szfx"), values);
    db_.update(QStringLiteral("szfx"), id, values);
    return id;
}

std::variant<IncomeExpenseEntry, Refusal> IncomeExpenseBook::forModifying(qint64 id)
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT rq, lb, xm, se, ze, jsr, bz FROM szfx WHERE id = ?"), {id});
    if (!q.next()) return Refusal{MoneyRowGone, QString(), Refusal::Refused};
    const QString lb = q.value(1).toString();
    // Result column 3 is se and column 4 is ze: an income row reads its amount from se, and any
    // other row reads it from ze.
    const int amount = lb.trimmed() == Income ? 3 : 4;
    return IncomeExpenseEntry{QDate::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd")), lb,
                              q.value(2).toString(), Decimal::fromRaw(q.value(amount).toLongLong()),
                              q.value(5).toString(), q.value(6).toString()};
}

void IncomeExpenseBook::remove(qint64 id) { db_.exec(QStringLiteral("DELETE FROM szfx WHERE id = ?"), {id}); }

SqlFilter IncomeExpenseBook::filter(const IncomeExpenseFilter &f) const
{
    SqlFilter s(db_);
    if (f.matchTexts) {
        s.contains(QStringLiteral("xm"), f.xm);
        s.contains(QStringLiteral("jsr"), f.employee);
    }
    if (f.category != IncomeExpenseFilter::AnyCategory)
        s.equals(QStringLiteral("lb"), f.category == IncomeExpenseFilter::IncomeOnly ? Income : Expense);
    addDateRange(s, f.dates);
    return s;
}

QSqlQuery IncomeExpenseBook::rows(const IncomeExpenseFilter &f)
{
    QVariantList values;
    // whereKeeping fills `values` with the filter's bound values followed by the kept ids, in the
    // same order as the placeholders in `where`.
    const QString where = whereKeeping(filter(f), f.kept, values);
    return db_.exec(QStringLiteral("SELECT id, rq, lb, xm, se, ze, jsr, bz FROM szfx%1 ORDER BY id").arg(where), values);
}

IncomeExpenseTotals IncomeExpenseBook::totals(const IncomeExpenseFilter &f)
{
    const SqlFilter s = filter(f);
    QSqlQuery q = db_.exec(QStringLiteral("SELECT SUM(se), SUM(ze) FROM szfx%1").arg(s.where()), s.values());
    // If no row comes back, the totals keep their default values.
    if (!q.next()) return {};
    return {Decimal::fromRaw(q.value(0).toLongLong()), Decimal::fromRaw(q.value(1).toLongLong())};
}

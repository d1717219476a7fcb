// The report of a take-over: the tallies of every table, checked against the new book, and
// the text kept beside it.
#include "admin/takeover_steps.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTextStream>

namespace takeover {

TableTally &tallyOf(Report &report, const QString &table)
{
    for (TableTally &t : report.tables)
        if (t.table == table) return t;
    throw Failure(QStringLiteral("缺少表 ") + table);
}

void check(Database &db, Report &report)
{
    for (TableTally &t : report.tables) {
        QStringList selects{QStringLiteral("COUNT(*)")};
        for (const AmountSum &s : t.sums) selects << QStringLiteral("COALESCE(SUM(%1), 0)").arg(s.column);
        QSqlQuery q = db.prepare(QStringLiteral("SELECT %1 FROM %2").arg(selects.join(u','), t.table));
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        Database::run(q);
        q.next();
        const qint64 rows = q.value(0).toLongLong();
        if (rows != t.written)
            throw Failure(QStringLiteral("核对不符：表 %1 应有 %2 行，新账套中有 %3 行").arg(t.table).arg(t.written).arg(rows));
        for (int i = 0; i < t.sums.size(); ++i) {
            AmountSum &s = t.sums[i];
            s.book = Decimal::fromRaw(q.value(i + 1).toString().toLongLong());
            if (s.book != s.source)
                throw Failure(QStringLiteral("核对不符：表 %1 列 %2 合计 %3，新账套中为 %4")
                                  .arg(t.table, s.column, s.source.toPlain(), s.book.toPlain()));
        }
    }
}

QString Report::text() const
{
    QString out;
    QTextStream s(&out);
    s << QStringLiteral("Access数据库导入报告") << '\n'
      << QStringLiteral("Access数据库：") << source << '\n'
      << QStringLiteral("新账套：") << book << '\n'
      << QStringLiteral("时间：") << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "\n\n"
      << QStringLiteral("表名\t读出行数\t写入行数\t金额合计（Access数据库 / 新账套）") << '\n';
    for (const TableTally &t : tables) {
        QStringList sums;
        for (const AmountSum &a : t.sums) sums << QStringLiteral("%1 %2 / %3").arg(a.column, a.source.toPlain(), a.book.toPlain());
        s << t.table << '\t' << t.read << '\t' << t.written << '\t' << sums.join(QStringLiteral("，")) << '\n';
    }
    s << '\n' << QStringLiteral("说明：") << '\n';
    if (notes.isEmpty()) s << QStringLiteral("（无）") << '\n';
    for (int i = 0; i < notes.size(); ++i) s << i + 1 << ". " << notes[i] << '\n';
    s << '\n'
      << QStringLiteral("导入规则：") << '\n'
      << QStringLiteral("- 每行的 id 原样保留；以后新增的记录接在最大 id 之后编号。") << '\n'
      << QStringLiteral("- 文本原样导入（含前后空格、换行和生僻字）；Access中的空值和空文本导入后均为空值，仓库、商品名称、编码和单位为空时记为空文本。") << '\n'
      << QStringLiteral("- 货币、数值型精确到万分位；双精度、单精度按四位小数取整，恰为一半时取偶数；空的金额和数量记为 0。") << '\n'
      << QStringLiteral("- 密码加密（Argon2id）保存，各操作员仍用原密码登录；权限逐行导入。") << '\n'
      << QStringLiteral("- 日期只保留年月日（账套中的日期均为“年-月-日”）；带时刻的日期按列在上面列出个数。") << '\n'
      << QStringLiteral("- 单号重复的单据：明细和流水只记单号，分不清各属哪一张。日期、仓库、往来单位和审核状态都相同的合并为一张，数量和金额相加，"
                        "以后反审或删除这张单据，正好冲回各张单据结单时的库存、流水和收付款；其中有一项不同时不导入，列出单号，请先在Access中改正。") << '\n'
      << QStringLiteral("- 操作员名称重复时，第一行保持原值，其后各行加“-2”“-3”等后缀（不与已有的名称相同），改名的操作员不带权限。"
                        "类别、单位、仓库等列表和往来单位中的重复名称原样保留。均在上面列出。") << '\n'
      << QStringLiteral("- 新账套没有的表和列不导入，均在上面列出；操作记录、录入会话等本软件自用的表和列从空白开始，不算缺少。Access数据库本身不作任何改动。") << '\n';
    return out;
}

} // namespace takeover

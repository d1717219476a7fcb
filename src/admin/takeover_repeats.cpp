#include "admin/takeover_repeats.h"

#include <QSqlQuery>
#include <QtNumeric>

namespace takeover {

namespace {

using schema::ColumnKind;

// List values the windows check for uniqueness when one is added, though the book carries no
// unique index for them (they may be edited to an existing name): a second one comes over as
// it is and is named in the report.
struct ListKey {
    const char *table;
    QStringList columns;
};
const QList<ListKey> &listKeys()
{
    static const QList<ListKey> keys = {{"lb", {"lb"}},          {"dw", {"dw"}}, {"ck", {"ck"}},
                                        {"rklx", {"lx"}},        {"szxm", {"lb", "xm"}},
                                        {"ghs", {"mc"}},         {"kh", {"mc"}}, {"yg", {"xm"}}};
    return keys;
}

} // namespace

RepeatedValues::RepeatedValues(const schema::Table &target, const TablePlan &plan, TableSource &source,
                               const QString &sourceName, const std::atomic<bool> *cancel)
    : table_(plan.table), insertColumns_(plan.insertColumns)
{
    QList<const ColumnPlan *> uniquePlans;
    for (const QString &u : target.unique)
        for (int i = 0; i < plan.columns.size(); ++i)
            if (plan.columns[i].name == u && plan.cellOf[i] >= 0) {
                uniqueAt_.append(plan.cellOf[i]);
                uniquePlans.append(&plan.columns[i]);
            }
    for (const ListKey &k : listKeys())
        if (table_ == QLatin1String(k.table))
            for (const QString &col : k.columns)
                if (const int at = plan.cellOfColumn(col); at >= 0) listAt_.append(at);
    if (uniquePlans.isEmpty()) return;
    const std::unique_ptr<SourceTable> src = source.open(sourceName);
    for (qint64 read = 1; src->next(); ++read) {
        if (read % RowsPerProgress == 0 && cancel && cancel->load()) throw Cancelled{};
        for (const ColumnPlan *c : uniquePlans)
            if (!src->isNull(c->source) && !src->text(c->source).isEmpty())
                stored_.insert(qHash(QString::fromUtf8(textOf(c->type, src->text(c->source)))));
    }
}

void RepeatedValues::take(Cells &row, const RowName &rowName, Database &db, BulkWriter &out, RepeatedNumbers &numbers,
                          QStringList &notes)
{
    for (int at : uniqueAt_) keepUnique(insertColumns_[at], row[size_t(at)], rowName, db, out, numbers, notes);
    if (!listAt_.isEmpty()) {
        QStringList parts;
        for (int at : listAt_) parts << row[size_t(at)].toString();
        listCounts_[parts.join(u'/')] += 1;
    }
}

void RepeatedValues::holdBack(const Cells &row)
{
    for (int at : uniqueAt_) notYetWritten_.insert(row[size_t(at)].toString());
}

void RepeatedValues::noteLists(QStringList &notes) const
{
    for (auto it = listCounts_.cbegin(); it != listCounts_.cend(); ++it)
        if (it.value() > 1)
            notes.append(QStringLiteral("表 %1 中%2出现 %3 次，均已保留，请在基本资料中合并或改名。").arg(table_, u'“' + it.key() + u'”').arg(it.value()));
}

// A second header with one number, or a second operator of one name: the first keeps it, the
// later ones get "-2", "-3", … that no other row holds, so no row is lost, none takes another's
// lines, and the unique rule holds.
void RepeatedValues::keepUnique(const QString &column, Cell &cell, const RowName &rowName, Database &db,
                                BulkWriter &out, RepeatedNumbers &numbers, QStringList &notes)
{
    if (cell.kind == Cell::Null) return;
    const QString value = cell.toString();
    auto taken = [&](const QString &s) {
        if (s != value && stored_.contains(qHash(s))) return true;
        if (!seen_.contains(qHash(s))) return false;
        if (notYetWritten_.contains(s)) return true;
        out.flush();
        return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table_, column), {s});
    };
    QString chosen = value;
    for (int n = 2; taken(chosen); ++n) chosen = value + u'-' + QString::number(n);
    seen_.insert(qHash(chosen));
    if (chosen == value) return;
    cell.setOwned(chosen.toUtf8());
    if (table_ == u"yhsz")
        notes.append(QStringLiteral("表 yhsz %1：操作员名称“%2”重复，改名为“%3”，密码不变，未授予权限。").arg(rowName(), value, chosen));
    else
        numbers[table_][value].append(chosen);   // until mergeRepeatedDocuments()
}

// Lines, ledger rows and money rows name their document by number only: those of two headers
// with one number cannot be told apart, and an un-approval or deletion of either would move the
// other's stock. Headers of one number that agree in everything their postings and debts depend
// on (date, warehouses, partner, reason, approval) become one document holding all the lines,
// with their amounts added: un-approving or deleting it reverses exactly what both postings did.
// Headers that differ there cannot come over right: the take-over stops and names them.
void mergeRepeatedDocuments(Database &db, const RepeatedNumbers &numbers, Report &report)
{
    static const QStringList clerical = {"dh", "kdrq", "jsr", "bz", "zhidan"};
    QStringList conflicts;
    qsizetype conflicting = 0;
    for (auto byTable = numbers.cbegin(); byTable != numbers.cend(); ++byTable) {
        const QString &table = byTable.key();
        const schema::Table &t = *schema::table(table);
        QStringList agree, amounts;
        for (const schema::Column &c : t.columns) {
            if (c.kind == ColumnKind::Amount) amounts << QString::fromLatin1(c.name);
            else if (c.kind == ColumnKind::Text && !clerical.contains(QLatin1String(c.name))) agree << QString::fromLatin1(c.name);
        }
        const QString select = QStringLiteral("SELECT id, %1, %2 FROM %3 WHERE dh = ?").arg(agree.join(u','), amounts.join(u','), table);
        for (auto group = byTable->cbegin(); group != byTable->cend(); ++group) {
            const QStringList documents = QStringList{group.key()} + group.value();
            QList<qint64> ids;
            QVariantList first;
            QList<qint64> sums(amounts.size(), 0);
            bool same = true, fits = true;
            for (const QString &dh : documents) {
                QSqlQuery q = db.exec(select, {dh});
                if (!q.next()) throw Failure(QStringLiteral("缺少单据 ") + dh);
                ids << q.value(0).toLongLong();
                QVariantList values;
                for (int i = 0; i < agree.size(); ++i) values << q.value(1 + i);
                if (first.isEmpty()) first = values;
                for (int i = 0; i < agree.size(); ++i)
                    same = same && values[i].isNull() == first[i].isNull() && values[i].toString() == first[i].toString();
                for (int i = 0; i < amounts.size(); ++i)
                    fits = fits && !qAddOverflow(sums[i], q.value(1 + agree.size() + i).toLongLong(), &sums[i]);
            }
            QStringList idText;
            for (qint64 id : ids) idText << QString::number(id);
            if (!same || !fits) {
                if (++conflicting <= ExamplesPerColumn)
                    conflicts << QStringLiteral("表 %1 单号 %2（id %3）").arg(table, group.key(), idText.join(u'、'));
                continue;
            }
            QStringList sets;
            QVariantList values;
            for (int i = 0; i < amounts.size(); ++i) {
                sets << amounts[i] + QStringLiteral(" = ?");
                values << sums[i];
            }
            values << ids.first();
            QSqlQuery update = db.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(u',')));
            for (int i = 0; i < values.size(); ++i) update.bindValue(i, values[i]);
            Database::run(update);
            for (qsizetype i = 1; i < ids.size(); ++i)
                db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {ids[i]});
            tallyOf(report, table).written -= ids.size() - 1;
            report.notes.append(QStringLiteral("表 %1 单号 %2 有 %3 张单据（id %4），日期、仓库、往来单位和审核状态都相同，"
                                               "已合并为一张（id %5，数量和金额相加）；明细和流水本就都记在这个单号下。")
                                    .arg(table, group.key())
                                    .arg(ids.size())
                                    .arg(idText.join(u'、'))
                                    .arg(ids.first()));
        }
    }
    if (conflicts.isEmpty()) return;
    if (conflicting > ExamplesPerColumn) conflicts << QStringLiteral("共 %1 个单号").arg(conflicting);
    throw Failure(QStringLiteral("单号重复的单据日期、仓库、往来单位或审核状态不同，其明细和流水只记单号，无法分清各属哪一张，"
                                 "请先在Access中改正：") + conflicts.join(QStringLiteral("；")));
}

} // namespace takeover

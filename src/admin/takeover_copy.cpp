// The tables of the Access book into the new one, each by its column plan, row by row.
#include "admin/takeover_columns.h"
#include "admin/takeover_repeats.h"
#include "admin/takeover_steps.h"

#include "app/password.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace takeover {

namespace {

// Holds one take-over's state; repeatedNumbers_ gathers across every table and is merged only
// after the last one.
class Copier {
public:
    Copier(TableSource &source, Database &db, Report &report, const ProgressFn &progress,
           const std::atomic<bool> *cancel)
        : source_(source), db_(db), report_(report), progress_(progress), cancel_(cancel)
    {
    }

    // Order matters. Schema tables are copied first, in schema order, then unmatched Access tables
    // are named. Document merging and completeBook follow, and continueIds comes last so it sees
    // the rows those steps add.
    void run()
    {
        // A later Access table whose name differs only in case replaces the earlier one here, so
        // only one of them is copied. Schema names are looked up as they stand.
        QHash<QString, QString> byName;   // lower-case name -> the Access table's own name
        for (const QString &n : source_.tableNames()) byName.insert(n.toLower(), n);
        QSet<QString> known;
        const QList<schema::Table> &tables = schema::tables();
        QSet<QString> ownTables;
        for (int i = 0; i < tables.size(); ++i) {
            const QString name = QString::fromLatin1(tables[i].name);
            if (tables[i].programOnly) {
                // This program's own bookkeeping: new books start it empty.
                ownTables.insert(name);
                // An empty entry with zero sums, so the report still lists every amount column.
                report_.tables.append({name, 0, 0, sumsOf(tables[i])});
                continue;
            }
            known.insert(name);
            const QString found = byName.value(name);
            if (found.isEmpty()) {
                note(QStringLiteral("Access数据库中没有表 %1，新账套中此表为空。").arg(name));
                report_.tables.append({name, 0, 0, sumsOf(tables[i])});
                continue;
            }
            // tableNo counts over all schema tables, skipped ones included, so numbering can jump.
            copy(tables[i], found, i + 1, int(tables.size()));
        }
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            // Program-only names never enter `known`, so an Access table with such a name comes
            // here and gets the "same name" note.
            if (known.contains(it.key())) continue;
            // A table that is not ours is only named: one that cannot be read stops nothing.
            try {
                const std::unique_ptr<SourceTable> t = source_.open(it.value());
                note((ownTables.contains(it.key()) ? QStringLiteral("表 %1（%2 行）与本软件自用的表同名，未导入。")
                                                   : QStringLiteral("表 %1（%2 行）不属于本软件的数据，未导入。"))
                         .arg(it.value())
                         .arg(t->declaredRows()));
            } catch (const SourceError &e) {
                note(QStringLiteral("表 %1 不属于本软件的数据，未导入（%2）。").arg(it.value(), e.text()));
            }
        }
        mergeRepeatedDocuments(db_, repeatedNumbers_, report_);
        completeBook();
        // New rows get ids after the largest one taken over.
        for (const schema::Table &t : schema::tables()) db_.continueIds(QString::fromLatin1(t.name));
    }

private:
    static QList<AmountSum> sumsOf(const schema::Table &t)
    {
        QList<AmountSum> sums;
        for (const schema::Column &c : t.columns)
            if (c.kind == schema::ColumnKind::Amount) sums.append({QString::fromLatin1(c.name), {}, {}});
        return sums;
    }

    void note(const QString &text) { report_.notes.append(text); }

    // Throwing Cancelled leaves copy mid-table; fill commits nothing, so the transaction is
    // dropped.
    void tick(const Progress &p)
    {
        if (cancel_ && cancel_->load()) throw Cancelled{};
        if (progress_) progress_(p);
    }

    void copy(const schema::Table &target, const QString &sourceName, int tableNo, int tableCount)
    {
        const std::unique_ptr<SourceTable> src = source_.open(sourceName);
        const QList<SourceColumn> &cols = src->columns();
        TablePlan plan = planTable(target, sourceName, cols, report_.notes);
        const QString &name = plan.table;
        BulkWriter out(db_, name, plan.insertColumns);
        RepeatedValues repeated(target, plan, source_, sourceName, cancel_);
        // Only the yhsz table's yhmm column is hashed; -1 when that column is not written.
        const int passwordAt = name == u"yhsz" ? plan.cellOfColumn(u"yhmm") : -1;

        struct HeldBack {
            QString originalId;
            Cells cells;
        };
        QList<HeldBack> heldBack;
        qint64 maxId = 0, read = 0;
        const qint64 declared = src->declaredRows();
        Progress progress{name, tableNo, tableCount, 0, declared};
        tick(progress);

        // One row of cells is reused for every row. Its text views point into the source and are
        // valid only until next().
        Cells row(size_t(plan.insertColumns.size()));
        while (src->next()) {
            ++read;
            const RowName rowName{*src, plan.idColumn, read};
            const bool hasId = rowName.hasId();
            convertRow(plan, *src, rowName, row, report_.notes);
            // The Access book keeps passwords as typed; the new one keeps their hashes only.
            if (passwordAt >= 0) row[size_t(passwordAt)].setOwned(hashPassword(row[size_t(passwordAt)].toString()).toUtf8());
            repeated.take(row, rowName, db_, out, repeatedNumbers_, report_.notes);

            std::optional<qint64> id;
            // A NULL or non-integer id gives nullopt and the row is held back. A table without an
            // id column numbers rows maxId + 1, which is always free.
            if (hasId) id = integerOf(cols[plan.idColumn].type, src->text(plan.idColumn));
            else if (plan.idColumn < 0) id = maxId + 1;   // a table kept without ids: numbered as read
            // Example ids 1, 2, 5, 3: 3 is not above 5, so the writer is flushed, letting the
            // query see rows already added, and the book is asked.
            bool free = id && *id > maxId;
            if (id && !free) {
                // Rows seldom come out of id order; when one does, the book says whether its id is free.
                out.flush();
                free = !db_.exists(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(name), {*id});
            }
            if (free) {
                row[0].setInt(*id);
                maxId = std::max(maxId, *id);
                add(out, row);
            } else {
                const QString shown = hasId ? QString::fromUtf8(src->text(plan.idColumn)) : QStringLiteral("空");
                // The held-back copy owns its text because the source moves on before these rows
                // are written.
                repeated.holdBack(row);
                Cells kept = row;
                for (Cell &c : kept) c.own();
                heldBack.append({shown, std::move(kept)});
            }
            // Hashing a password takes a good part of a second: operators are told one by one.
            if (read % RowsPerProgress == 0 || passwordAt >= 0) {
                progress.rows = read;
                tick(progress);
            }
        }
        out.flush();
        // Rows whose id was missing or taken get the next ids after the largest.
        for (HeldBack &h : heldBack) {
            h.cells[0].setInt(++maxId);
            if (plan.idColumn >= 0 && heldBack.size() <= ExamplesPerColumn)
                note(QStringLiteral("表 %1 的 id %2 重复或无效，该行改为 id %3。").arg(name, h.originalId).arg(maxId));
            add(out, h.cells);
        }
        out.flush();
        if (plan.idColumn >= 0 && heldBack.size() > ExamplesPerColumn)
            note(QStringLiteral("表 %1 有 %2 行的 id 重复或无效，已改为最大 id 之后的编号。").arg(name).arg(heldBack.size()));
        noteColumns(plan, cols, report_.notes);
        repeated.noteLists(report_.notes);

        // Held-back rows are written too, so written equals read.
        TableTally tally{name, read, read, {}};
        for (const ColumnPlan &p : plan.columns)
            if (p.kind == schema::ColumnKind::Amount) tally.sums.append({p.name, p.sum, {}});
        report_.tables.append(tally);
        progress.rows = read;
        tick(progress);
    }

    // What the program needs to run: the company row and the built-in operator.
    void completeBook()
    {
        // An empty danwei gets one blank row, counted in that table's tally.
        if (!db_.exists(QStringLiteral("SELECT 1 FROM danwei"))) {
            db_.insert(QStringLiteral("danwei"), {{"mczc", QString()}, {"mcdy", QString()}});
            tallyOf(report_, QStringLiteral("danwei")).written += 1;
            note(QStringLiteral("Access 表 danwei 没有公司信息，已加入空白的一行，请在公司信息中填写。"));
        }
        const QString admin = schema::builtInOperator();
        // Missing the built-in operator, it is added with the hash of an empty password. Then it
        // gets every permission it lacks; only newly inserted permissions are counted.
        if (!db_.exists(QStringLiteral("SELECT 1 FROM yhsz WHERE yhmc = ?"), {admin})) {
            db_.insert(QStringLiteral("yhsz"), {{"yhmc", admin}, {"yhmm", hashPassword(QString())}});
            tallyOf(report_, QStringLiteral("yhsz")).written += 1;
            qint64 granted = 0;
            for (const QString &qx : schema::permissionNames())
                if (!db_.exists(QStringLiteral("SELECT 1 FROM quanxian WHERE yh = ? AND qx = ?"), {admin, qx})) {
                    db_.insert(QStringLiteral("quanxian"), {{"yh", admin}, {"qx", qx}});
                    ++granted;
                }
            tallyOf(report_, QStringLiteral("quanxian")).written += granted;
            note(QStringLiteral("Access 表 yhsz 中没有%1，已加入（密码为空）及其全部权限，请登录后设置密码。").arg(admin));
        }
    }

    TableSource &source_;
    Database &db_;
    Report &report_;
    RepeatedNumbers repeatedNumbers_;
    const ProgressFn &progress_;
    const std::atomic<bool> *cancel_;
};

} // namespace

void copyTables(TableSource &source, Database &db, Report &report, const ProgressFn &progress,
                const std::atomic<bool> *cancel)
{
    // One Copier per call: its repeated numbers belong to this run only.
    Copier(source, db, report, progress, cancel).run();
}

} // namespace takeover

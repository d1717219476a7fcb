/*
 * Keeps an entry window's document lines written through to the line table, and tracks which rows
 * this window added ("dz") and marked deleted ("ds") so that saving, discarding and recovering
 * touch only those. Writes to pending rows first call session_.confirm() and tag or filter rows by
 * its id in hh, so rows another counter has settled are not matched. The free functions read
 * committed lines and headers for the rest of the program.
 */
#include "documents/open_document_lines.h"

#include "documents/document_service.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

QString idList(const QList<qint64> &ids)
{
    // Ids are numbers the book generated, never typed text: safe to write into the statement.
    QStringList parts;
    // An empty list gives an empty string, so every caller checks for emptiness before building an
    // IN clause.
    for (qint64 id : ids) parts << QString::number(id);
    return parts.join(u',');
}

DocumentLine readLine(const QSqlQuery &q, bool sales, bool discount)
{
    const QSqlRecord r = q.record();
    // Amounts are stored as the Decimal's raw integer, the same raw() values columnValues()
    // writes.
    auto amount = [&](const char *c) { return Decimal::fromRaw(q.value(r.indexOf(QLatin1String(c))).toLongLong()); };
    DocumentLine l;
    l.id = q.value(r.indexOf(QStringLiteral("id"))).toLongLong();
    l.txm = q.value(r.indexOf(QStringLiteral("txm"))).toString();
    l.ppgg = q.value(r.indexOf(QStringLiteral("ppgg"))).toString();
    l.dw = q.value(r.indexOf(QStringLiteral("dw"))).toString();
    l.bj = q.value(r.indexOf(QStringLiteral("bj"))).toString();
    l.sl = amount("sl");
    l.jg = amount("jg");
    l.je = amount("je");
    if (discount) l.zk = amount("zk");
    if (sales) {
        l.cbjg = amount("cbjg");
        l.cbje = amount("cbje");
        l.maoli = amount("maoli");
    }
    return l;
}

QList<DocumentLine> readLines(QSqlQuery &q, const DocumentKind &kind)
{
    QList<DocumentLine> out;
    while (q.next()) out << readLine(q, kind.linesCarryCost(), kind.linesHaveDiscount);
    return out;
}

} // namespace

QList<DocumentLine> loadDocumentLines(Database &db, const DocumentKind &kind, const QString &dh)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE dh = ? AND bj <> 'dz' ORDER BY id").arg(kind.lineTable), {dh});
    return readLines(q, kind);
}

std::optional<DocumentHeader> loadDocumentHeader(Database &db, const DocumentKind &kind, const QString &dh, bool lockRow)
{
    // FOR UPDATE is added only on PostgreSQL; on the file book lockRow has no effect.
    const QString lock = lockRow && db.engine() == Database::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE dh = ?").arg(kind.headerTable) + lock, {dh});
    if (!q.next()) return std::nullopt;
    return DocumentService::readHeader(kind, q);
}

OpenDocumentLines::OpenDocumentLines(Database &db, const DocumentKind &kind) : db_(db), kind_(kind), session_(db, kind) {}

OpenDocumentLines::~OpenDocumentLines() { session_.end(hasPendingChanges()); }

void OpenDocumentLines::startNew(const QString &dh)
{
    session_.restart();
    dh_ = dh;
    held_ = false;
    taken_.reset();
    lines_.clear();
    added_.clear();
    deleted_.clear();
}

void OpenDocumentLines::takeUp(const QString &dh)
{
    taken_ = loadDocumentHeader(db_, kind_, dh);
    lines_ = loadDocumentLines(db_, kind_, dh);
    session_.restart();
    dh_ = dh;
    held_ = true;
    added_.clear();
    deleted_.clear();
}

void OpenDocumentLines::reload()
{
    taken_ = loadDocumentHeader(db_, kind_, dh_);
    QList<DocumentLine> shown;
    QList<qint64> stillMarked;
    // A line stays hidden only while the book still shows it as "ds"; if its mark was undone
    // elsewhere it is shown again and dropped from deleted_. Added rows are not in the load, so
    // they are carried over from lines_ after the committed ones.
    for (const DocumentLine &l : loadDocumentLines(db_, kind_, dh_)) {
        if (deleted_.contains(l.id) && l.bj == DocFlag::Deleted) stillMarked << l.id;
        else shown << l;
    }
    for (const DocumentLine &l : std::as_const(lines_))
        if (added_.contains(l.id)) shown << l;
    lines_ = shown;
    deleted_ = stillMarked;
}

void OpenDocumentLines::renumber(const QString &dh) { dh_ = dh; }

QList<std::pair<QString, QVariant>> OpenDocumentLines::columnValues(const DocumentLine &l) const
{
    QList<std::pair<QString, QVariant>> v = {{"txm", l.txm}, {"ppgg", l.ppgg}, {"dw", l.dw},
                                             {"sl", l.sl.raw()}, {"jg", l.jg.raw()}, {"je", l.je.raw()}};
    if (kind_.linesHaveDiscount) v.append({"zk", l.zk.raw()});
    if (kind_.linesCarryCost()) v << std::pair<QString, QVariant>{"cbjg", l.cbjg.raw()}
                            << std::pair<QString, QVariant>{"cbje", l.cbje.raw()}
                            << std::pair<QString, QVariant>{"maoli", l.maoli.raw()};
    return v;
}

int OpenDocumentLines::add(DocumentLine line)
{
    const qint64 hh = session_.confirm();
    // The new row's id goes into added_, so only this window will later commit or discard it.
    line.bj = DocFlag::Added;
    auto values = columnValues(line);
    values.prepend({"dh", dh_});
    values.append({"bj", line.bj});
    values.append({"hh", hh});
    line.id = db_.insert(kind_.lineTable, values);
    added_ << line.id;
    lines_ << line;
    return lines_.size() - 1;
}

void OpenDocumentLines::remove(int index)
{
    const DocumentLine &l = lines_.at(index);
    const qint64 hh = session_.confirm();
    if (added_.contains(l.id)) {
        // The hh condition keeps the delete off a row whose session another counter has taken
        // over.
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE id = ? AND hh = ?").arg(kind_.lineTable), {l.id, hh});
        added_.removeOne(l.id);
    } else {
        // New documents have only added lines; a held document's committed line waits for the save.
        // One that another counter's save has removed, or that its window is deleting, is not this
        // window's to mark.
        QSqlQuery q = db_.exec(QStringLiteral("UPDATE %1 SET bj = ?, hh = ? WHERE id = ? AND bj = 'yz'").arg(kind_.lineTable),
                               {DocFlag::Deleted, hh, l.id});
        // The throw comes before removeAt, so lines_ still shows the line.
        if (q.numRowsAffected() != 1) throw DocumentChanged(dh_);
        deleted_ << l.id;
    }
    lines_.removeAt(index);
}

void OpenDocumentLines::update(int index, const DocumentLine &line)
{
    DocumentLine l = line;
    // id and bj come from the stored line, so the caller's line cannot redirect the write or
    // change the row's state.
    l.id = lines_.at(index).id;
    l.bj = lines_.at(index).bj;
    // A line added here is written only while the session is still this window's.
    if (added_.contains(l.id)) session_.confirm();
    // The book first: a refused write leaves the window showing what the book holds.
    db_.update(kind_.lineTable, l.id, columnValues(l));
    lines_[index] = l;
}

void OpenDocumentLines::discountAll(Decimal rate)
{
    if (!added_.isEmpty()) session_.confirm();
    // Committed and added lines are rewritten in one transaction, and lines_ is replaced only
    // after the commit, so a failed write leaves the old rates shown.
    Transaction tx(db_);
    QList<DocumentLine> changed = lines_;
    for (DocumentLine &l : changed) {
        l.zk = rate;
        l.recompute(kind_.linesCarryCost());
        db_.update(kind_.lineTable, l.id, columnValues(l));
    }
    tx.commit();
    lines_ = changed;
}

void OpenDocumentLines::commitInto(const QString &dh)
{
    if (!hasPendingChanges()) return;
    const qint64 hh = session_.confirm();
    // Every row this window wrote must still be its own: otherwise the document would be saved
    // with lines missing or with lines another counter has taken over.
    auto all = [&](const QString &sql, const QList<qint64> &rows, QVariantList values) {
        values << hh;
        QSqlQuery q = db_.exec(sql.arg(kind_.lineTable, idList(rows)), values);
        // Counts must match exactly: with 3 added ids, 2 updated rows means one was settled
        // elsewhere, and the throw aborts the save's transaction.
        if (q.numRowsAffected() != rows.size()) throw DbError(EntrySession::LostMessage);
    };
    if (!added_.isEmpty())
        all(QStringLiteral("UPDATE %1 SET bj = 'yz', hh = 0, dh = ? WHERE id IN (%2) AND hh = ? AND bj = 'dz'"), added_, {dh});
    if (!deleted_.isEmpty()) all(QStringLiteral("DELETE FROM %1 WHERE id IN (%2) AND hh = ? AND bj = 'ds'"), deleted_, {});
}

void OpenDocumentLines::committed()
{
    added_.clear();
    deleted_.clear();
    for (DocumentLine &l : lines_) l.bj = DocFlag::Committed;
}

void OpenDocumentLines::discard()
{
    if (!hasPendingChanges()) return;
    // A session another counter has settled left nothing here to discard.
    if (!session_.lost()) {
        const qint64 hh = session_.id();
        Transaction tx(db_);
        if (!added_.isEmpty())
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE id IN (%2) AND hh = ?").arg(kind_.lineTable, idList(added_)), {hh});
        if (!deleted_.isEmpty())
            db_.exec(QStringLiteral("UPDATE %1 SET bj = 'yz', hh = 0 WHERE id IN (%2) AND hh = ? AND bj = 'ds'")
                         .arg(kind_.lineTable, idList(deleted_)),
                     {hh});
        tx.commit();
    }
    // The lists are cleared even after a loss, so hasPendingChanges() turns false and the
    // destructor lets the session row go.
    added_.clear();
    deleted_.clear();
}

void OpenDocumentLines::recover(const InterruptedLines &found, bool take)
{
    // A session is confirmed only when added lines will be taken; otherwise into stays 0 and
    // settle() removes them.
    const qint64 into = take && found.added > 0 ? session_.confirm() : 0;
    const QList<qint64> moved = InterruptedEntry::settle(db_, kind_, found, dh_, into);
    if (moved.isEmpty()) return;
    // The moved rows are read back so they appear after the current lines and count as this
    // window's pending additions.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT * FROM %1 WHERE id IN (%2) ORDER BY id").arg(kind_.lineTable, idList(moved)));
    for (const DocumentLine &l : readLines(q, kind_)) {
        lines_ << l;
        added_ << l.id;
    }
}

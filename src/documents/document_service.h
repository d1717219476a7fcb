// Holding, approving, un-approving and deleting documents of one kind: each one transaction,
// recorded in the operation log, so the book holds all of an operation or none of it.
#pragma once

#include "app/data/database.h"
#include "documents/document.h"
#include "documents/open_document_lines.h"

#include <QDate>
#include <QString>

#include <optional>

// The held document is no longer as this window took it up: another counter saved it or changed
// a line of it. Nothing was written; the window shows the book's version.
class DocumentChanged : public DbError {
public:
    explicit DocumentChanged(const QString &dh)
        : DbError(QStringLiteral("单据%1已在其他终端修改，本次操作未保存，已重新显示账上的单据内容，请核对！").arg(dh)) {}
};

class DocumentService {
public:
    DocumentService(Database &db, const DocumentKind &kind);

    // Writes the header (a new row for a new document, the held row of its number when taking
    // one up), commits the open lines and, when approving, posts stock, ledger and money rows.
    // What is posted is the lines the book holds under the number once the open lines are committed,
    // read in the same transaction; they must be the lines the window shows (whose totals the
    // header carries), and a held document's header must still be as it was taken up, or
    // DocumentChanged is thrown. The header's dh, kdrq, zhidan, shbj, hjsl, hjje and qk are set here. When another
    // counter saved the number meanwhile, the document takes the next free one: the number it
    // was saved under is returned (and kept by the open lines). Throws DbError; nothing is written then.
    QString save(DocumentHeader header, OpenDocumentLines &lines, bool approve, const QDate &today);

    enum class Outcome { Done, AlreadyNotApproved, Missing };
    // Reverses an approved document's stock and removes its ledger and money rows; the
    // document is held again.
    Outcome unapprove(const QString &dh);
    // Removes a document with its lines; an approved one is reversed first.
    Outcome remove(const QString &dh);

    std::optional<DocumentHeader> header(const QString &dh);
    static DocumentHeader readHeader(const DocumentKind &kind, const class QSqlQuery &q);

private:
    // Moves the goods rows by the lines: direction 1 approves, -1 gives the stock back.
    void postStock(const DocumentHeader &h, const QList<DocumentLine> &lines, int direction);
    void post(const DocumentHeader &h, const QList<DocumentLine> &lines);
    void reverse(const DocumentHeader &h);
    void writeHeader(DocumentHeader &h, bool isNew);
    // The header row, locked on the shared book until the transaction ends, so that two counters
    // approving, un-approving or deleting one document take turns.
    std::optional<DocumentHeader> lockedHeader(const QString &dh);
    template <class Op> auto withRetry(Op op);

    Database &db_;
    const DocumentKind &kind_;
};

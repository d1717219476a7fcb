// Line dialog 修改明细: changes quantity, price and discount rate of one line of a document.
#pragma once

#include "documents/document_kind.h"
#include "documents/ui/line_dialogs.h"

#include <QDialog>
#include <QHash>

class GoodsLineCaller;
class OpenDocumentLines;
class QLineEdit;

class TFxgmx1 : public QDialog {
    Q_OBJECT
public:
    // The trade line dialog (a purchase's or a sale's lines: rate, price and sign all open).
    explicit TFxgmx1(QWidget *parent = nullptr) : TFxgmx1(documentKind(DocType::Purchase), LineDialogShape(), parent) {}
    TFxgmx1(const DocumentKind &kind, const LineDialogShape &shape, QWidget *parent = nullptr);

    // Fills the fields from line `row` of `lines`; `mode` "cgmx", "xsmx" or "pfmx" names the
    // calling window, whose totals follow the save.
    void edit(const QString &mode, OpenDocumentLines &lines, int row, GoodsLineCaller &caller);
    QString mode() const;

    void saveClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void recomputeAmount();

    QHash<QString, QLineEdit *> fields_;
    QLineEdit *st1_ = nullptr;
    const DocumentKind &kind_;
    OpenDocumentLines *lines_ = nullptr;
    GoodsLineCaller *caller_ = nullptr;
    int row_ = -1;
};

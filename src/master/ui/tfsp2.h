// The document-line picker 选择商品资料: not modal, one instance, serving whichever document
// window opened it last; each choice appends a line to that window's document.
#pragma once

#include "documents/line_builder.h"

#include <QPointer>
#include <QWidget>

class GoodsPickerPanel;

class TFsp2 : public QWidget {
    Q_OBJECT
public:
    explicit TFsp2(QWidget *parent = nullptr);
    ~TFsp2() override;

    // What a document window's "选择商品" does: refuses with the kind's message for a missing
    // warehouse while the caller has none; otherwise brings the picker forward or makes it, and
    // points it at the caller: its kind (whose price column is shown and whose lines are built),
    // the caller's warehouse and that warehouse's goods. Returns the picker, nullptr after a refusal.
    static TFsp2 *openFor(const DocumentKind &kind, GoodsLineCaller &caller);
    // Closes the picker when it serves `caller`; a document window calls this as it closes.
    static void closeFor(const GoodsLineCaller &caller);
    static TFsp2 *instance();

    void retarget(const DocumentKind &kind, GoodsLineCaller &caller);
    GoodsPickerPanel *panel() const { return panel_; }
    void chooseClick();

private:
    GoodsPickerPanel *panel_ = nullptr;
    const DocumentKind *kind_ = nullptr;
    GoodsLineCaller *caller_ = nullptr;
    QPointer<QObject> callerObject_;   // set when the caller is a QObject: a closed caller is never called
    bool callerIsObject_ = false;
};

/*
 * Writes the visible columns of a table model, in on-screen order, to an xlsx file with
 * libxlsxwriter. Every cell is written as text, and column widths are estimated from the header
 * and the first rows. The file is first built as a hidden part file in the target folder and moved
 * over the target only after the workbook closes without error, so a cancel or failure leaves any
 * older file as it was. `exportGridToFile` reads the whole list, shows progress for long ones and
 * opens the result with the installed opener. `ExportGridToExcel` first asks the operator for the
 * path.
 */
#include "app/widgets/grid_export.h"

#include "app/widgets/spreadsheet_opener.h"

#include "app/book_folders.h"
#include "app/platform/files.h"
#include "app/prompter.h"
#include "app/widgets/record_table_model.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTableView>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace GridExport {

namespace {

// The row and column limits of one xlsx worksheet.
constexpr int maxSheetRows = 1048576;
constexpr int maxSheetColumns = 16384;

// Width in spreadsheet character units: CJK characters take two.
double textWidth(const QString &s)
{
    double w = 0;
    // For example, "商品A" measures 2 + 2 + 1 = 5.
    for (QChar c : s) w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

QString sheetNameFor(const QString &name)
{
    QString s = name;
    // Removes the characters a sheet name may not hold and keeps at most 31, so "3/4月:" becomes
    // "34月".
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) s.remove(bad);
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

// Frees the workbook without writing it (a cancel or an early failure).
struct WorkbookGuard {
    lxw_workbook *wb = nullptr;
    ~WorkbookGuard() { if (wb) lxw_workbook_free(wb); }
};

Opener &opener()
{
    static Opener o;
    return o;
}

} // namespace

// The list has one entry per visual position, holding that column's logical index or -1 when it is
// hidden; position p becomes sheet column p, so hidden columns leave empty sheet columns.
QList<int> gridColumns(const QTableView *grid)
{
    QList<int> out;
    const QHeaderView *h = grid->horizontalHeader();
    const int n = grid->model() ? grid->model()->columnCount() : 0;
    for (int pos = 0; pos < n; ++pos) {
        const int logical = h->logicalIndex(pos);
        out << (logical < 0 || grid->isColumnHidden(logical) ? -1 : logical);
    }
    return out;
}

Result exportModelToXlsx(const QAbstractItemModel *model, const QList<int> &columns, const QString &path,
                         const QString &sheetName, const Progress &progress)
{
    Result result;
    const int rows = model->rowCount();
    // One row more than the model for the header row.
    if (rows + 1 > maxSheetRows || columns.size() > maxSheetColumns) {
        result.error = QStringLiteral("too many rows or columns for one sheet");
        return result;
    }
    const QFileInfo target(path);
    // The part file sits in the target's own folder, hidden by a leading dot, so the final replace
    // stays within one folder; "list.xlsx" gives "/.list-XXXXXX.part", with the Xs filled in by
    // QTemporaryFile.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName()
                        + QStringLiteral("-XXXXXX.part"));
    if (!part.open()) {
        result.error = part.errorString();
        return result;
    }
    part.close();   // the writer opens it by name; the object still removes it on failure
    // The writer opens files through the C library: names it can open on Windows too.
    const QByteArray partName = files::nameForCLibrary(part.fileName());
    const QByteArray tmpDir = files::nameForCLibrary(target.absolutePath());

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go to disk as written: long lists stay small and fast
    // The writer's scratch files also go to the target folder; `tmpDir` lives until the function
    // returns.
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    WorkbookGuard guard{workbook_new_opt(partName.constData(), &options)};
    if (!guard.wb) {
        result.error = QStringLiteral("cannot create workbook");
        return result;
    }
    const QByteArray sheet = sheetNameFor(sheetName).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(guard.wb, sheet.constData());
    // The text format is owned by the workbook and freed with it.
    lxw_format *text = workbook_add_format(guard.wb);
    format_set_num_format_index(text, 49);   // the built-in text format "@"
    if (!ws) {
        result.error = QStringLiteral("cannot add worksheet");
        return result;
    }

    // A RecordTableModel hands out its text directly; any other model is read through DisplayRole.
    const auto *records = qobject_cast<const RecordTableModel *>(model);
    auto cellText = [&](int row, int column) {
        return records ? records->text(row, column) : model->index(row, column).data(Qt::DisplayRole).toString();
    };

    // Column formats must precede the rows in this writing mode; widths from the title and the
    // first rows.
    for (int p = 0; p < columns.size(); ++p) {
        const int c = columns[p];
        if (c < 0) continue;
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The width is at least 8, grows to the widest of the title and the first 200 trimmed
        // cells, and gets 2 added with a cap of 60; a widest cell of 10 CJK characters gives 20 +
        // 2 = 22.
        double width = qMax(8.0, textWidth(title));
        for (int r = 0; r < qMin(rows, 200); ++r) width = qMax(width, textWidth(cellText(r, c).trimmed()));
        worksheet_set_column(ws, lxw_col_t(p), lxw_col_t(p), qMin(width + 2, 60.0), text);
    }
    lxw_error err = LXW_NO_ERROR;
    // Titles go in sheet row 0, so model row r is written at sheet row r + 1.
    for (int p = 0; p < columns.size() && !err; ++p) {
        if (columns[p] < 0) continue;
        const QByteArray title = model->headerData(columns[p], Qt::Horizontal, Qt::DisplayRole).toString().trimmed().toUtf8();
        err = worksheet_write_string(ws, 0, lxw_col_t(p), title.constData(), text);
    }
    QByteArray utf8;
    for (int r = 0; r < rows && !err; ++r) {
        for (int p = 0; p < columns.size(); ++p) {
            if (columns[p] < 0) continue;
            const QString v = cellText(r, columns[p]).trimmed();
            // Empty cells are left unwritten.
            if (v.isEmpty()) continue;
            utf8 = v.toUtf8();
            err = worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(p), utf8.constData(), text);
            // Only the inner loop breaks here; the outer loop's condition then stops on `err`.
            if (err) break;
        }
        // Progress is reported every 256 rows and at the last row, so 600 rows report at 256, 512
        // and 600; a false answer cancels.
        if (progress && ((r + 1) % 256 == 0 || r + 1 == rows) && !progress(r + 1, rows)) {
            result.outcome = Outcome::Cancelled;
            return result;   // the guard frees the workbook, the part file is removed
        }
    }
    if (err) {
        result.error = QString::fromUtf8(lxw_strerror(err));
        return result;
    }
    // Closing writes the file and frees the workbook, so the guard must not free it again.
    err = workbook_close(guard.wb);
    guard.wb = nullptr;
    if (err) {
        result.error = QString::fromUtf8(lxw_strerror(err));
        return result;
    }
    // An older file of that name is replaced in one step (Windows' rename alone refuses it).
    QString why;
    if (!files::replace(part.fileName(), target.absoluteFilePath(), &why)) {
        result.error = why;
        return result;
    }
    // From here the file is at the target, and the temporary-file object must not remove anything
    // at its name.
    part.setAutoRemove(false);
    result.outcome = Outcome::Written;
    return result;
}

// Characters not allowed in file names become underscores and an empty name becomes "导出", so "a:b"
// gives "a_b_" plus the yyyyMMdd_hhmmss stamp and ".xlsx".
QString defaultFileName(const QString &windowName, const QDateTime &when)
{
    QString base = windowName.trimmed();
    for (QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) base.replace(bad, u'_');
    if (base.isEmpty()) base = QStringLiteral("导出");
    return base + u'_' + when.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".xlsx");
}

QString defaultFolder(const QString &dataDir) { return QDir(dataDir).filePath(book_folders::ExportFolder); }

bool exportGridToFile(QTableView *grid, const QString &windowName, const QString &path)
{
    QAbstractItemModel *model = grid->model();
    if (!model) return false;
    // A long list still reading its rows in the background is read to its end: the file holds
    // every row of the query, not only those shown so far.
    while (model->canFetchMore({})) model->fetchMore({});
    const int rows = model->rowCount();
    std::unique_ptr<QProgressDialog> dialog;
    Progress progress;
    // Lists of at most `progressThreshold` rows get no dialog and no progress callback.
    if (rows > progressThreshold) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据……"), QStringLiteral("取消"), 0, rows,
                                                   grid->window());
        dialog->setWindowTitle(QStringLiteral("导出"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(500);
        // Without auto close and auto reset, reaching the last row neither hides the dialog nor
        // clears `wasCanceled` before the export finishes.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        QProgressDialog *d = dialog.get();
        progress = [d](int done, int) {
            d->setValue(done);   // a modal progress dialog lets pending events run here
            return !d->wasCanceled();
        };
    }
    const Result r = exportModelToXlsx(model, gridColumns(grid), path, windowName, progress);
    // The progress dialog goes before any message is shown.
    dialog.reset();
    // A cancel returns quietly, without a message.
    if (r.outcome == Outcome::Cancelled) return false;
    if (!r.written()) {
        prompt().info(QStringLiteral("数据导出失败！"));
        return false;
    }
    const Opener &open = opener();
    // The installed opener is used when one is set, otherwise the default spreadsheet opener; if
    // opening fails, the path is shown instead, and the export still counts as done.
    const bool opened = open ? open(path) : openInSpreadsheet(path);
    if (!opened) prompt().info(QStringLiteral("数据导出成功！\n") + QDir::toNativeSeparators(path));
    return true;
}

// Passing an empty Opener restores the default opener.
void setOpener(Opener o) { opener() = std::move(o); }

} // namespace GridExport

void ExportGridToExcel(QTableView *grid, const QString &windowName, const QString &dataDir)
{
    // Nothing happens without a grid and a model.
    if (!grid || !grid->model()) return;
    const QString folder = GridExport::defaultFolder(dataDir);
    QDir().mkpath(folder);
    const QString suggested = QDir(folder).filePath(GridExport::defaultFileName(windowName, QDateTime::currentDateTime()));
    QString path = QFileDialog::getSaveFileName(grid->window(), QStringLiteral("导出"), suggested,
                                                QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) return;
    // "list" becomes "list.xlsx", "list.XLSX" stays as it is, and "list.csv" becomes
    // "list.csv.xlsx".
    if (QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0) path += QStringLiteral(".xlsx");
    GridExport::exportGridToFile(grid, windowName, path);
}

#pragma once
#include "platform/report/Export.h"
#include "platform/report/Prepared.h"
#include "platform/report/Render.h"
#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace report {

enum class ExportKind { Pdf, Csv, Jpeg };

// Asks for the name of a file to write; empty when the user gives up. Tests install
// their own asker so that no file dialog opens.
using SaveFileAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                                            const QString& filter)>;
void setSaveFileAsker(SaveFileAsker asker);  // empty: the system's file dialog
QString askSaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);

// Asks for the target file (starting at folder/baseName) and writes the export with a
// progress window that can cancel it. A failure is shown as an error message.
// Returns true when the file was written. pdfTitle: the PDF's document title.
bool exportInteractive(QWidget* parent, ExportKind kind, const Prepared& p, const QString& folder,
                       const QString& baseName, const QString& pdfTitle = QString());
// The same without asking: writes `file`.
bool exportWithProgress(QWidget* parent, ExportKind kind, const Prepared& p, const QString& file,
                        const QString& pdfTitle = QString());

// The modal preview: page through, zoom, find text, page set-up, print, export.
class Preview : public QDialog {
    Q_OBJECT
public:
    explicit Preview(const Prepared& p, QWidget* parent = nullptr);
    ~Preview() override;

    void setExportFolder(const QString& folder) { folder_ = folder; }
    void setBaseName(const QString& name) { baseName_ = name; }
    const QString& exportFolder() const { return folder_; }

    int page() const { return page_; }  // 0-based
    void setPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // the next text containing `text` after the last one found; moves to its page
    bool findNext(const QString& text);
    QPrinter& printer() { return *printer_; }

public slots:
    void exportPdf() { exportInteractive(this, ExportKind::Pdf, p_, folder_, baseName_); }
    void exportCsv() { exportInteractive(this, ExportKind::Csv, p_, folder_, baseName_); }
    void exportJpeg() { exportInteractive(this, ExportKind::Jpeg, p_, folder_, baseName_); }
    void print();
    void pageSetup();
    // prints every page on the configured printer, without a dialog
    void printAll();

private:
    void refresh();
    const Prepared& p_;
    PagePainter painter_;
    std::unique_ptr<QPrinter> printer_;
    QString folder_, baseName_ = QStringLiteral("Relatorio");
    int page_ = 0;
    double zoom_ = 1.0;
    int foundPage_ = -1, foundItem_ = -1;
    QString lastFind_;
    QScrollArea* area_ = nullptr;
    QLabel* pageView_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* ofLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
};

// Opens the preview of a prepared report modally (widgets::showModal).
int showPreview(const Prepared& p, QWidget* parent, const QString& exportFolder, const QString& baseName);

} // namespace report

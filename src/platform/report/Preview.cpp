/*
 * Provides the report preview dialog and the shared export path. An export asks for a file through
 * askSaveFile, which uses an installed asker when there is one and otherwise the system save
 * dialog. exportWithProgress then runs the PDF, CSV or JPEG writer under a cancellable progress
 * window and shows a ReportError as a message. Preview draws one page at a time through
 * PagePainter into a label inside a scroll area. setPage, setZoom and findNext change page_, zoom_
 * or the found position, then call refresh, which repaints the page and keeps the page box in
 * step. Printing reuses PagePainter on the dialog's own QPrinter, which starts with the report's
 * paper.
 */
#include "platform/report/Preview.h"
#include "platform/report/Error.h"
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report {

namespace {

// A function-local static, created on first use and shared by every caller of setSaveFileAsker and
// askSaveFile.
SaveFileAsker& asker() {
    static SaveFileAsker a;
    return a;
}

// These three tables are indexed by int(ExportKind), so their order must stay Pdf, Csv, Jpeg.
const char* const kCaption[] = {"Exportar para PDF", "Exportar para CSV", "Exportar para JPEG"};
const char* const kFilter[] = {"Arquivos PDF (*.pdf)", "Arquivos CSV (*.csv)", "Imagens JPEG (*.jpg)"};
const char* const kSuffix[] = {".pdf", ".csv", ".jpg"};

// At 100% zoom the page renders at 96 dpi. At 150% it renders at 144 dpi, so an A4 width of 210 mm
// becomes lround(210 * 144 / 25.4) = 1191 pixels.
constexpr double kScreenDpi = 96;

} // namespace

void setSaveFileAsker(SaveFileAsker a) { asker() = std::move(a); }

QString askSaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    // An empty std::function tests false, so the system dialog is used until an asker is
    // installed.
    if (asker()) return asker()(parent, caption, suggested, filter);
    // the exports replace an existing file without asking
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool exportWithProgress(QWidget* parent, ExportKind kind, const Prepared& p, const QString& file,
                        const QString& pdfTitle) {
    QProgressDialog progress(QStringLiteral("Exportando %1...").arg(QDir::toNativeSeparators(file)),
                             QStringLiteral("Cancelar"), 0, p.pageCount(), parent);
    progress.setWindowTitle(QString::fromUtf8(kCaption[int(kind)]));
    progress.setWindowModality(Qt::WindowModal);
    // The progress window shows only when the export lasts longer than 300 ms.
    progress.setMinimumDuration(300);
    // The callback returns whether to go on: false once Cancel was pressed. processEvents lets
    // that click be seen while the export runs.
    const Progress step = [&](int done, int) {
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    // Every enum value returns from the switch; only a value outside the enum reaches the final
    // return false.
    try {
        switch (kind) {
        case ExportKind::Pdf: return exportPdf(p, file, step, pdfTitle);
        case ExportKind::Csv: return exportCsv(p, file, step);
        case ExportKind::Jpeg: return exportJpeg(p, file, step);
        }
    } catch (const ReportError& e) {
        // Closed first, so the progress window does not stay over the error message.
        progress.close();
        widgets::showError(e.text(), QStringLiteral("Erro"));
    }
    return false;
}

bool exportInteractive(QWidget* parent, ExportKind kind, const Prepared& p, const QString& folder,
                       const QString& baseName, const QString& pdfTitle) {
    const int k = int(kind);
    // With an empty folder the current directory is used. For example, baseName "Relatorio" with
    // CSV suggests <current dir>/Relatorio.csv.
    const QString start = QDir(folder.isEmpty() ? QDir::currentPath() : folder)
                              .filePath(baseName + QString::fromLatin1(kSuffix[k]));
    QString file = askSaveFile(parent, QString::fromUtf8(kCaption[k]), start, QString::fromUtf8(kFilter[k]));
    if (file.isEmpty()) return false;
    // A name typed without a suffix gets the kind's suffix, so "vendas" becomes "vendas.pdf". A
    // name with another suffix, such as "x.txt", is kept as it is.
    if (QFileInfo(file).suffix().isEmpty()) file += QString::fromLatin1(kSuffix[k]);
    return exportWithProgress(parent, kind, p, file, pdfTitle);
}

Preview::Preview(const Prepared& p, QWidget* parent)
    : QDialog(parent), p_(p), painter_(p), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QStringLiteral("Visualização do relatório"));
    // Full page puts the origin at the paper's edge, which matches the margin-free page layout.
    printer_->setFullPage(true);
    printer_->setPageLayout(p.pageLayout());
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        // With no auto-default buttons, Enter in the find field triggers only returnPressed and
        // clicks no button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), [this] { setPage(0); })->setToolTip(QStringLiteral("Primeira página"));
    button(QStringLiteral("<"), [this] { setPage(page_ - 1); })->setToolTip(QStringLiteral("Página anterior"));
    pageBox_ = new QSpinBox(this);
    // The range is at least 1, so a report without pages still gets a valid spin box.
    pageBox_->setRange(1, std::max(1, p.pageCount()));
    // refresh blocks this box's signals while it sets the value, so there is no loop back into
    // setPage.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    bar->addWidget(pageBox_);
    ofLabel_ = new QLabel(QStringLiteral("de %1").arg(p.pageCount()), this);
    bar->addWidget(ofLabel_);
    button(QStringLiteral(">"), [this] { setPage(page_ + 1); })->setToolTip(QStringLiteral("Próxima página"));
    button(QStringLiteral(">|"), [this] { setPage(p_.pageCount() - 1); })->setToolTip(QStringLiteral("Última página"));
    zoomBox_ = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // Index 2 is 100%, which matches the starting zoom_ of 1.0.
    zoomBox_->setCurrentIndex(2);
    // activated fires only on a user's choice, not when the index is set in code.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    bar->addWidget(zoomBox_);
    findEdit_ = new QLineEdit(this);
    findEdit_->setPlaceholderText(QStringLiteral("Texto a localizar"));
    findEdit_->setMinimumWidth(160);
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { findNext(findEdit_->text()); });
    bar->addWidget(findEdit_);
    button(QStringLiteral("Localizar"), [this] { findNext(findEdit_->text()); });
    button(QStringLiteral("Configurar página"), &Preview::pageSetup);
    button(QStringLiteral("Imprimir"), &Preview::print);
    button(QStringLiteral("PDF"), &Preview::exportPdf);
    button(QStringLiteral("CSV"), &Preview::exportCsv);
    button(QStringLiteral("JPEG"), &Preview::exportJpeg);
    // Fechar accepts the dialog, so showModal returns Accepted.
    button(QStringLiteral("Fechar"), &QDialog::accept);
    bar->addStretch();

    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignHCenter);
    area_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    area_->setWidget(pageView_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(area_, 1);
    resize(1000, 800);
    // Draws page 0 once; later repaints come only from setPage, setZoom and findNext.
    refresh();
}

Preview::~Preview() = default;

void Preview::setPage(int page) {
    // With no pages the range is 0..0. Asking for the page already shown does not repaint.
    page = std::clamp(page, 0, std::max(0, p_.pageCount() - 1));
    if (page == page_) return;
    page_ = page;
    refresh();
}

void Preview::setZoom(double zoom) {
    // The zoom is held between 10% and 800%, and the page is always repainted.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    refresh();
}

bool Preview::findNext(const QString& text) {
    // A new search text restarts from the start of the current page; foundItem_ -1 makes the next
    // item 0.
    if (text != lastFind_) {
        lastFind_ = text;
        foundPage_ = page_;
        foundItem_ = -1;
    }
    // The search resumes one item after the last hit.
    int pg = std::max(foundPage_, 0), item = foundItem_ + 1;
    bool found = p_.find(text, pg, item);
    // The report is searched again from page 0, item 0 only when the first search did not already
    // start there.
    if (!found && (foundPage_ > 0 || foundItem_ >= 0)) {  // wrap around once
        pg = 0;
        item = 0;
        found = p_.find(text, pg, item);
    }
    if (!found) {
        widgets::showMessage(QStringLiteral("Texto não encontrado: %1").arg(text), windowTitle());
        return false;
    }
    // page_ is set directly rather than through setPage, so refresh runs even when the page stays
    // the same and the new highlight is drawn.
    foundPage_ = pg;
    foundItem_ = item;
    page_ = pg;
    refresh();
    return true;
}

void Preview::refresh() {
    // An empty report draws nothing and leaves the label blank.
    if (p_.pageCount() == 0) return;
    const double dpi = kScreenDpi * zoom_;
    QImage img = painter_.pageImage(page_, dpi);
    // The highlight appears only while the found item's page is shown; foundItem_ must index that
    // page's items.
    if (foundPage_ == page_ && foundItem_ >= 0) {
        const Placed& it = p_.pages[size_t(page_)].items[size_t(foundItem_)];
        // This converts mm to pixels, about 3.78 pixels per mm at 96 dpi. The box is then widened
        // by 2 pixels on each side.
        const double k = dpi / 25.4;
        QPainter hp(&img);
        hp.setPen(QPen(QColor(255, 140, 0), 2));
        hp.drawRect(QRectF(it.x * k, it.y * k, it.w * k, it.h * k).adjusted(-2, -2, 2, 2));
    }
    pageView_->setPixmap(QPixmap::fromImage(img));
    pageView_->resize(img.size());
    // Blocks the signals so that setting the value does not call setPage back.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
}

void Preview::pageSetup() {
    QPageSetupDialog dlg(printer_.get(), this);
    // What is chosen here stays on printer_ and is used by the next print.
    widgets::showModal(dlg);
}

void Preview::print() {
    QPrintDialog dlg(printer_.get(), this);
    // Limits the page range in the dialog to the report's pages.
    dlg.setMinMax(1, std::max(1, p_.pageCount()));
    if (widgets::showModal(dlg) != QDialog::Accepted) return;
    printAll();
}

void Preview::printAll() {
    // By default every page is printed. A page range converts the dialog's 1-based numbers to
    // 0-based ones; current page prints only the page on screen.
    int from = 0, to = p_.pageCount() - 1;
    if (printer_->printRange() == QPrinter::PageRange) {
        from = std::max(0, printer_->fromPage() - 1);
        to = std::min(to, printer_->toPage() - 1);
    } else if (printer_->printRange() == QPrinter::CurrentPage) {
        from = to = page_;
    }
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        widgets::showError(QStringLiteral("Não foi possível iniciar a impressão."), QStringLiteral("Erro"));
        return;
    }
    // the report keeps its size; a smaller paper gets it reduced to fit
    const QRectF paper = printer_->paperRect(QPrinter::Millimeter);
    // fit is never above 1, so the report is never enlarged. For example, A4 (210 by 297) on
    // Letter paper (about 216 by 279) gives min(1, 1.03, 0.94) = 0.94.
    const double fit = std::min({1.0, paper.width() / p_.pageSizeMm.width(), paper.height() / p_.pageSizeMm.height()});
    // Printer dots per mm, reduced by fit.
    const double k = printer_->resolution() / 25.4 * fit;
    for (int pg = from; pg <= to; ++pg) {
        // A new sheet is started between pages, not before the first.
        if (pg > from) printer_->newPage();
        painter_.paint(painter, pg, k);
    }
    painter.end();
}

int showPreview(const Prepared& p, QWidget* parent, const QString& exportFolder, const QString& baseName) {
    // The dialog lives on the stack for the modal run; its result code is returned.
    Preview dlg(p, parent);
    dlg.setExportFolder(exportFolder);
    dlg.setBaseName(baseName);
    return widgets::showModal(dlg);
}

} // namespace report

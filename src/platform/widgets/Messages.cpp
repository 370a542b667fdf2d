/*
 * Sends every message box and question through a replaceable MessageService. messages() returns
 * the installed service, or a default built on QMessageBox that is created on first use.
 * MessageRecorder installs itself on construction, remembers the previous service and restores it
 * on destruction, so recorders nest when destroyed in reverse order. showModal likewise defers to
 * an optional handler before running the dialog's own exec loop.
 */
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace widgets {

namespace {

QWidget* parentWindow() {
    // A running modal dialog is preferred, so the box stacks above it; otherwise the active window
    // is used, or null, which leaves the box without a parent.
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

QString titleOr(const QString& title) {
    // An empty title falls back to the application's display name.
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

class BoxService : public MessageService {
public:
    void message(const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::NoIcon, titleOr(title), text, QMessageBox::Ok, parentWindow());
        box.exec();
    }
    void error(const QString& text, const QString& title) override {
        // The default titles are applied before titleOr, so the application name only ever appears
        // on message().
        QMessageBox box(QMessageBox::Critical, titleOr(title.isEmpty() ? QStringLiteral("Erro") : title), text,
                        QMessageBox::Ok, parentWindow());
        box.exec();
    }
    void warning(const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::Warning, titleOr(title.isEmpty() ? QStringLiteral("Aviso") : title), text,
                        QMessageBox::Ok, parentWindow());
        box.exec();
    }
    bool question(const QString& text, const QString& title, bool defaultYes) override {
        QMessageBox box(QMessageBox::Question, titleOr(title.isEmpty() ? QStringLiteral("Confirmação") : title), text,
                        QMessageBox::NoButton, parentWindow());
        // Buttons are added with roles rather than as standard buttons, so the captions are
        // Portuguese with their own Alt keys.
        QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(defaultYes ? yes : no);
        // With No as the escape button, closing the box by Escape or by its title bar counts as
        // No.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
};

BoxService& boxes() {
    // Function-local static, so it is constructed on first use.
    static BoxService s;
    return s;
}

// Null means the default box service is used.
MessageService* current = nullptr;
ModalHandler modalHandler;

} // namespace

MessageService& messages() { return current ? *current : boxes(); }
void setMessageService(MessageService* service) { current = service; }

void showMessage(const QString& text, const QString& title) { messages().message(text, title); }
void showError(const QString& text, const QString& title) { messages().error(text, title); }
void showWarning(const QString& text, const QString& title) { messages().warning(text, title); }
bool askYesNo(const QString& text, const QString& title, bool defaultYes) {
    return messages().question(text, title, defaultYes);
}

int showModal(QDialog& dialog) {
    // When a handler is set the dialog is never executed; the handler's return value stands as the
    // result.
    if (modalHandler) return modalHandler(dialog);
    return dialog.exec();
}

// An empty std::function makes showModal fall back to exec().
void setModalHandler(ModalHandler handler) { modalHandler = std::move(handler); }

// The previous service is captured before installing, so the destructor can hand it back.
MessageRecorder::MessageRecorder() : previous_(current) { setMessageService(this); }
MessageRecorder::~MessageRecorder() { setMessageService(previous_); }

void MessageRecorder::message(const QString& text, const QString& title) {
    entries.push_back({QStringLiteral("message"), title, text});
}
void MessageRecorder::error(const QString& text, const QString& title) {
    entries.push_back({QStringLiteral("error"), title, text});
}
void MessageRecorder::warning(const QString& text, const QString& title) {
    entries.push_back({QStringLiteral("warning"), title, text});
}
bool MessageRecorder::question(const QString& text, const QString& title, bool defaultYes) {
    entries.push_back({QStringLiteral("question"), title, text});
    // Answers are taken from the front of the queue. Example: answers {false} and two questions
    // give false, then defaultYes.
    if (answers.empty()) return defaultYes;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

QStringList MessageRecorder::texts() const {
    QStringList r;
    // Texts only, in recorded order; kinds and titles are dropped.
    for (const Entry& e : entries) r << e.text;
    return r;
}

} // namespace widgets

#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace widgets {

// Every message box of the program goes through here, so that tests can record the
// texts and answer the questions instead of a person.
class MessageService {
public:
    virtual ~MessageService() = default;
    // plain message box, OK button
    virtual void message(const QString& text, const QString& title) = 0;
    // error box (error icon), OK button
    virtual void error(const QString& text, const QString& title) = 0;
    // warning box, OK button
    virtual void warning(const QString& text, const QString& title) = 0;
    // Yes/No question; the default button is Yes when defaultYes. True for Yes.
    virtual bool question(const QString& text, const QString& title, bool defaultYes) = 0;
};

MessageService& messages();
// Installs another service (tests); nullptr brings back the one that shows boxes.
void setMessageService(MessageService* service);

// Shorthands used by the windows.
void showMessage(const QString& text, const QString& title = QString());
void showError(const QString& text, const QString& title = QString());
void showWarning(const QString& text, const QString& title = QString());
bool askYesNo(const QString& text, const QString& title = QString(), bool defaultYes = true);

// Every modal opening of a window goes through here; tests replace it to script or
// skip the child window. Returns the dialog's result (QDialog::Accepted / Rejected).
int showModal(QDialog& dialog);
using ModalHandler = std::function<int(QDialog&)>;
void setModalHandler(ModalHandler handler);  // empty handler: show for real

// The recorder tests install: keeps every message and answers questions from a queue.
class MessageRecorder : public MessageService {
public:
    struct Entry {
        QString kind;  // "message", "error", "warning", "question"
        QString title;
        QString text;
    };
    MessageRecorder();   // installs itself
    ~MessageRecorder() override;  // restores the real service

    void message(const QString& text, const QString& title) override;
    void error(const QString& text, const QString& title) override;
    void warning(const QString& text, const QString& title) override;
    bool question(const QString& text, const QString& title, bool defaultYes) override;

    std::vector<Entry> entries;
    std::deque<bool> answers;  // consumed by question(); when empty, the default button is taken
    QStringList texts() const;
    void clear() { entries.clear(); }

private:
    MessageService* previous_ = nullptr;
};

} // namespace widgets

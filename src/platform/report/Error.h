#pragma once
#include <QString>
#include <stdexcept>

namespace report {

// The one error type of the report engine: a text for the user, in Portuguese.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

} // namespace report

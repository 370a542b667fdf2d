#pragma once
#include <QString>
#include <stdexcept>
#include <vector>

namespace data {

// The one error type of the data layer: the database's text (or ours) for the user,
// plus the engine's error codes so callers can tell conflicts from other failures.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, std::vector<long> codes = {});
    QString text() const { return text_; }
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    // Another transaction holds or changed the same row (update conflict, deadlock,
    // lock timeout): the operation may be tried again.
    bool isConflict() const;
    bool isLockTimeout() const;
    // For a database that could not be opened: why, in the user's words (the file is
    // missing, the server did not answer...). Empty for other errors.
    const QString& reason() const { return reason_; }
    void setReason(const QString& reason) { reason_ = reason; }

private:
    QString text_;
    std::vector<long> codes_;
    QString reason_;
};

// Thrown by an event handler (BeforePost, OnValidate, ...) to cancel the operation
// silently: the dataset catches it, shows nothing and stays in its state.
struct Abort {};

} // namespace data

#pragma once
#include <QString>
#include <stdexcept>
#include <vector>

namespace data {

// The one error type of the data layer: the database's text (or ours) for the user,
// plus the engine's error codes so callers can tell conflicts from other failures.
class DbError : public std::runtime_error {
public:
    // What kind of failure it is, read from the engine's codes once, here.
    enum class Kind {
        Other,
        Conflict,         // another transaction changed the same row and committed (update conflict, deadlock)
        LockTimeout,      // another transaction still holds the row and the wait ran out
        UniqueViolation,  // a unique index or key refused a value another row holds
    };
    explicit DbError(const QString& text, std::vector<long> codes = {});
    Kind kind() const;
    static constexpr long kLockTimeoutCode = 335544510L;  // lock time-out on wait transaction
    QString text() const { return text_; }
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    // Another transaction holds or changed the same row (update conflict, deadlock,
    // lock timeout): kind() is Conflict or LockTimeout.
    bool isConflict() const;
    bool isLockTimeout() const { return kind() == Kind::LockTimeout; }
    bool isUniqueViolation() const { return kind() == Kind::UniqueViolation; }
    // For a database that could not be opened: why, in the user's words (the file is
    // missing, the server did not answer...). Empty for other errors.
    const QString& reason() const { return reason_; }
    void setReason(const QString& reason) { reason_ = reason; }

private:
    QString text_;
    std::vector<long> codes_;
    QString reason_;
};

// A unit of work that failed, in the user's words: another workstation's committed
// change of the same rows becomes `conflict`, a lock wait that ran out `timeout`, the
// engine's text left out (the codes stay). Other failures come back as they are.
DbError inPlainWords(const DbError& e, const QString& conflict, const QString& timeout);

// Thrown by an event handler (BeforePost, OnValidate, ...) to cancel the operation
// silently: the dataset catches it, shows nothing and stays in its state.
struct Abort {};

} // namespace data

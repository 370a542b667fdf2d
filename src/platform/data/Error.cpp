#include "platform/data/Error.h"
#include <algorithm>

namespace data {

namespace {
constexpr long kDeadlock = 335544336L;
constexpr long kLockConflict = 335544345L;
constexpr long kUpdateConflict = 335544451L;
constexpr long kLockTimeout = DbError::kLockTimeoutCode;
constexpr long kUniqueKey = 335544665L;  // violation of PRIMARY or UNIQUE KEY constraint
constexpr long kNoDup = 335544349L;      // attempt to store duplicate value in a unique index
} // namespace

DbError::DbError(const QString& text, std::vector<long> codes)
    : std::runtime_error(text.toStdString()), text_(text), codes_(std::move(codes)) {}

bool DbError::hasCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

DbError::Kind DbError::kind() const {
    // a wait that ran out also carries the conflict codes: the time-out decides
    if (hasCode(kLockTimeout)) return Kind::LockTimeout;
    if (hasCode(kDeadlock) || hasCode(kUpdateConflict) || hasCode(kLockConflict)) return Kind::Conflict;
    if (hasCode(kUniqueKey) || hasCode(kNoDup)) return Kind::UniqueViolation;
    return Kind::Other;
}

bool DbError::isConflict() const {
    const Kind k = kind();
    return k == Kind::Conflict || k == Kind::LockTimeout;
}

DbError inPlainWords(const DbError& e, const QString& conflict, const QString& timeout) {
    switch (e.kind()) {
    case DbError::Kind::Conflict: return DbError(conflict, e.codes());
    case DbError::Kind::LockTimeout: return DbError(timeout, e.codes());
    default: return e;
    }
}

} // namespace data

#include "platform/data/Error.h"
#include <algorithm>

namespace data {

namespace {
constexpr long kDeadlock = 335544336L;
constexpr long kLockConflict = 335544345L;
constexpr long kUpdateConflict = 335544451L;
constexpr long kLockTimeout = 335544510L;
} // namespace

DbError::DbError(const QString& text, std::vector<long> codes)
    : std::runtime_error(text.toStdString()), text_(text), codes_(std::move(codes)) {}

bool DbError::hasCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool DbError::isConflict() const {
    return hasCode(kDeadlock) || hasCode(kUpdateConflict) || hasCode(kLockConflict) || hasCode(kLockTimeout);
}

bool DbError::isLockTimeout() const { return hasCode(kLockTimeout); }

} // namespace data

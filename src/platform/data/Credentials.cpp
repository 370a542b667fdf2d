/*
 * Lets ISC_USER and ISC_PASSWORD from the environment replace the account held in the connection
 * parameters, each only when set and non-empty.
 */
#include "platform/data/Credentials.h"

namespace data {

void applyEnvironmentAccount(ConnectionParams& params) {
    const QString user = qEnvironmentVariable("ISC_USER").trimmed();
    const QString password = qEnvironmentVariable("ISC_PASSWORD");
    if (!user.isEmpty()) params.userName = user;
    if (!password.isEmpty()) params.password = password;
}

} // namespace data

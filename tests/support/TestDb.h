#pragma once
#include "platform/data/Connection.h"
#include <QString>
#include <memory>

namespace testsupport {

// A fresh embedded database built from db/: the schema is applied once per test
// process into a template file, and each TestDb gets its own copy of it.
class TestDb {
public:
    TestDb();
    ~TestDb();
    data::Connection& conn() { return *conn_; }
    const QString& path() const { return path_; }
    // a second connection on the same file (same process: the embedded engine allows it)
    std::unique_ptr<data::Connection> openAnother() const;
    // a folder of this test's own, removed with it
    QString dir() const;

private:
    QString path_;
    std::unique_ptr<data::Connection> conn_;
};

// The private Firebird server that ./test starts (QUELTO_TEST_SERVER, e.g. "127.0.0.1/3057");
// empty when the tests run without it.
QString testServer();
// Creates a new database on that server and returns the parameters to reach it.
data::ConnectionParams createServerDb(const QString& name);

// Folder for scratch files of the running test process.
QString scratchDir();

} // namespace testsupport

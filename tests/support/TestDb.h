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

// The private Firebird server of the server tests ("127.0.0.1/<port>"): the one ctest's
// fixture starts in the folder QUELTO_TEST_FBSERVER names (scripts/fbserver.sh writes
// its port to server.port there). Throws when there is none: a server test fails
// without its server, it never passes by skipping.
QString testServer();
// Folder for database files of the server (it runs on this machine).
QString testServerFolder();
// Creates a new database on that server and returns the parameters to reach it.
data::ConnectionParams createServerDb(const QString& name);

// Folder for scratch files of the running test process.
QString scratchDir();

} // namespace testsupport

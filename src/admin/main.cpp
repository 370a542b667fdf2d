// quelto-admin: creates Quelto databases from the built-in scripts, optionally
// filled with the demo company.
#include "admin/AdminTool.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return admin::run(app.arguments().mid(1), out, err);
}

// Files written together: all or none, whatever fails and wherever.
#include "admin/WriteAll.h"
#include "platform/report/Error.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Fails the current test if the file cannot be opened for writing; ASSERT_TRUE only returns from
// this helper, so the caller goes on after that failure.
void put(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The writer ignores which target it belongs to and writes the captured bytes to whatever path
// writeAllOrNone hands it.
std::function<void(const QString&)> writes(const QByteArray& b) {
    return [b](const QString& p) { put(p, b); };
}

// Throws ReportError without writing anything, standing for a failure partway through the batch.
const auto fails = [](const QString&) { throw report::ReportError(QStringLiteral("disco cheio")); };

} // namespace

// Covers a failure after an earlier writer has already run, with the first target present or
// absent, and a batch that names one path twice, which is also expected to throw although both
// writers succeed.
TEST(WriteAllOrNone, AFailureAnywhereLeavesEveryTargetAsItWas) {
    const struct {
        const char* name;
        bool aExists, secondFails;
    } cases[] = {
        {"the second writer fails, the first target existed", true, true},
        {"the second writer fails, the first target was new", false, true},
        {"the same file asked twice", true, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("e.pdf"));
        // With secondFails false both entries name e.pdf, so the repeated path alone must make the
        // call throw.
        const QString b = c.secondFails ? dir.filePath(QStringLiteral("e.csv")) : a;
        if (c.aExists) put(a, "antigo");
        std::vector<admin::PendingFile> files{{a, writes("novo pdf")}};
        // The lambda is wrapped in std::function so that both branches of the conditional have the
        // same type.
        files.push_back({b, c.secondFails ? std::function<void(const QString&)>(fails) : writes("novo csv")});
        EXPECT_THROW(admin::writeAllOrNone(files), report::ReportError) << c.name;
        EXPECT_EQ(read(a), c.aExists ? QByteArray("antigo") : QByteArray("<none>")) << c.name;
        // Hidden files are listed too, so a temporary or backup file left beside the targets would
        // show up here.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, c.aExists ? QStringList{"e.pdf"} : QStringList{}) << c.name << " " << left.join(' ').toStdString();
    }
}

TEST(WriteAllOrNone, WhenAllAreWrittenEachTargetHoldsItsNewContents) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("e.pdf")), b = dir.filePath(QStringLiteral("e.csv"));
    put(a, "antigo");
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::WriteGroup);
    admin::writeAllOrNone({{a, writes("novo pdf")}, {b, writes("novo csv")}});
    EXPECT_EQ(read(a), "novo pdf");
    EXPECT_EQ(read(b), "novo csv");
    EXPECT_TRUE(QFile::permissions(a) & QFileDevice::WriteGroup);  // the replaced file keeps its permissions
    EXPECT_TRUE(QFile::permissions(b) & QFileDevice::ReadOther);   // a new one is readable by others, as usual
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"e.csv", "e.pdf"}));
}

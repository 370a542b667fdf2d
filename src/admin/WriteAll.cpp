/*
 * Writes a group of files so that either every target gets its new contents or none changes. Each
 * writer first fills a temporary file reserved beside its target; only when all writers have
 * returned does a second pass move each existing target aside to a reserved backup name and rename
 * the temporary over it. The list of Staged records is the shared state: undo walks it to restore
 * backups, delete new files and clear temporaries, and backups are deleted only after every target
 * is placed.
 */
#include "admin/WriteAll.h"
#include "platform/report/Error.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace admin {

namespace {

// A free name beside `target`, reserved by an empty file the caller removes.
QString reserveBeside(const QString& target) {
    // The reserved name sits in the target's own directory, so later renames stay on one file
    // system; for /x/r.pdf it is /x/.r.pdf. followed by six random characters.
    QTemporaryFile t(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                     QStringLiteral(".XXXXXX"));
    // Otherwise the empty file would vanish when t is destroyed and the name would be free again.
    t.setAutoRemove(false);
    if (!t.open())
        throw report::ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                                      .arg(QDir::toNativeSeparators(target), t.errorString()));
    return t.fileName();
}

std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

// replaces `to` when it exists (one step on the file system)
bool moveOver(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

struct Staged {
    QString target, temp, backup;  // backup: the target's former contents, empty when there was none
    bool placed = false;
};

void undo(std::vector<Staged>& staged) {
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
        // A placed target holds new contents, so its backup goes back, or the file is removed when
        // no target existed before.
        if (it->placed) {
            if (!it->backup.isEmpty())
                moveOver(it->backup, it->target);
            else
                QFile::remove(it->target);
        } else if (!it->backup.isEmpty()) {
            QFile::remove(it->backup);
        }
        // For a placed entry the temporary was already renamed away; otherwise this drops the
        // partly written or empty temporary.
        QFile::remove(it->temp);
    }
}

} // namespace

void writeAllOrNone(const std::vector<PendingFile>& files) {
    std::vector<Staged> staged;
    try {
        for (const PendingFile& f : files) {
            // Comparing absolute paths catches the same file given as "a.pdf" and "./a.pdf".
            const QString target = QFileInfo(f.target).absoluteFilePath();
            for (const Staged& s : staged)
                if (s.target == target)
                    throw report::ReportError(
                        QStringLiteral("O mesmo arquivo %1 foi pedido duas vezes.").arg(QDir::toNativeSeparators(target)));
            // Staged before writing, so a writer that throws still has its temporary removed by
            // undo.
            staged.push_back({target, reserveBeside(target), QString()});
            // a temporary file is private to its owner; the finished one keeps the
            // target's permissions, or those of an ordinary new file
            const QFileInfo old(target);
            QFile::setPermissions(staged.back().temp,
                                  old.exists() ? old.permissions()
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
            f.write(staged.back().temp);
        }
        // Reached only after every writer has returned.
        for (Staged& s : staged) {
            if (QFileInfo::exists(s.target)) {
                s.backup = reserveBeside(s.target);
                if (!moveOver(s.target, s.backup))
                    throw report::ReportError(QStringLiteral("Não foi possível substituir o arquivo %1.")
                                                  .arg(QDir::toNativeSeparators(s.target)));
            }
            if (!moveOver(s.temp, s.target)) {
                if (!s.backup.isEmpty()) moveOver(s.backup, s.target);
                // Cleared so that undo neither moves nor deletes the restored original again.
                s.backup.clear();
                throw report::ReportError(
                    QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(s.target)));
            }
            s.placed = true;
        }
    } catch (...) {
        undo(staged);
        throw;
    }
    // Backups stay until every target is placed, since until then they are the way back.
    for (const Staged& s : staged)
        if (!s.backup.isEmpty()) QFile::remove(s.backup);
}

} // namespace admin

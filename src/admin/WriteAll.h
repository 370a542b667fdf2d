#pragma once
// Several files that belong together (a statement's PDF and its CSV) are written all
// or none: each is first written beside its target under a temporary name, and the
// targets are replaced only when every one is complete. A failure at any point
// leaves every target as it was.
#include <QString>
#include <functional>
#include <vector>

namespace admin {

struct PendingFile {
    QString target;                                // the file the user asked for
    std::function<void(const QString&)> write;     // writes the whole file at the given path; throws on failure
};

// Throws report::ReportError (from a writer, or naming the file that could not be put
// in place) after undoing everything.
void writeAllOrNone(const std::vector<PendingFile>& files);

} // namespace admin

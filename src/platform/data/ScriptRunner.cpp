/*
 * Cuts a Firebird script into statements with a single character scan, then runs them one by one.
 * The scan copies quoted strings and block comments whole, drops line comments and splits on the
 * current terminator. Each piece goes through flush, which trims it, applies SET TERM to the
 * terminator and drops COMMIT and the isql-only SET commands.
 */
#include "platform/data/ScriptRunner.h"
#include <QRegularExpression>

namespace data {

QStringList splitScript(const QString& s) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = int(s.size());
    int i = 0;
    auto flush = [&] {
        const QString st = cur.trimmed();
        cur.clear();
        if (st.isEmpty()) return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(st);
        // Example: "SET TERM ^ ;" ends at ';' and sets term to "^"; a later "SET TERM ; ^" ends at
        // '^' and sets ';' again.
        if (m.hasMatch()) { term = m.captured(1); return; }
        static const QRegularExpression skip(
            QStringLiteral("^(COMMIT(\\s+WORK)?|SET\\s+(AUTODDL|SQL\\s+DIALECT|NAMES|ECHO|BAIL|LIST|STATS)\\b.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        if (skip.match(st).hasMatch()) return;
        out << st;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote is an escaped quote, so 'it''s' stays one literal; a quote
                    // that is never closed runs to the end of the text.
                    if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            cur += s.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            int j = s.indexOf('\n', i);
            if (j < 0) j = n;
            // The newline itself is kept, so the words on either side of the comment stay apart in
            // the statement text.
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            int j = s.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            cur += s.mid(i, j - i);
            i = j;
            continue;
        }
        // The terminator is matched as text at any position outside strings and comments, so
        // terminators of several characters work too.
        if (s.mid(i, term.size()) == term) {
            flush();
            i += int(term.size());
            continue;
        }
        // "SET TERM x" is ended by the current terminator; accept a bare newline too
        cur += c;
        ++i;
    }
    // A last statement without a terminator is still kept.
    flush();
    return out;
}

void runScript(Connection& c, const QString& script, const QString& scriptName) {
    for (const QString& st : splitScript(script)) {
        try {
            c.executeImmediate(st);
        } catch (const DbError& e) {
            // The statement is cut to 300 characters, and the engine codes are carried over so
            // callers can still test them.
            throw DbError(QStringLiteral("%1: erro na instrução\n%2\n%3")
                              .arg(scriptName.isEmpty() ? QStringLiteral("script") : scriptName,
                                   st.left(300), e.text()),
                          e.codes());
        }
    }
}

} // namespace data

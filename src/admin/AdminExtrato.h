#pragma once
#include <QDate>
#include <QStringList>
#include <QTextStream>

namespace admin {

// "extrato BANCO --conta N --de DD/MM/AAAA --ate DD/MM/AAAA [--pdf ARQ] [--csv ARQ] [--server S]":
// writes the statement of the account with reduced code N for the period, exactly as
// the statement report's PDF and CSV exports write it. args start after "extrato".
// Needs a QGuiApplication (any platform, offscreen included). Returns the exit code:
// 0 written, 1 failure (nothing written), 2 wrong command line.
int runExtrato(const QStringList& args, QTextStream& out, QTextStream& err, const QDate& today);

} // namespace admin

#pragma once
// The availability report ("DISPONIBILIDADES"): every active account with its forecast
// and real balance as of a date, and the totals of both.
#include "platform/data/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/Rows.h"
#include <QDate>

namespace reports {

report::Layout layoutDisponibilidades();

// Has the database store every active account's balances as of `data` (P_CONTALANCAM,
// then p_disponibil) and reads the active accounts back (all columns of AGENCIAS, by
// bank and name), all in one transaction: the figures are those of one moment, even
// when another workstation asks for another date at the same time.
report::MemoryRows leDisponibilidades(data::Connection& c, const QDate& data);

report::Prepared prepararDisponibilidades(data::Connection& c, const QDate& data,
                                          const report::PrepareOptions& options = {});

} // namespace reports

#pragma once
#include "platform/data/Connection.h"
#include <QString>

class QMenuBar;
class QPlainTextEdit;
class QTreeWidget;

namespace acesso {

// Registry of the main menu in ZEL_MENU and the per-entry grants of ZEL_ACESSO.
//
// An entry is a QAction of the menu bar (top level: the bar's actions; below: the
// actions of action->menu()), separators left out, three levels. It is known by its
// objectName (ITEM_MENU); its caption without "&" is DESCRICAO.

// Registers every entry of the menu (insert or update by ITEM_MENU) and, when given,
// writes the listing lines into M1 and the entries as a tree into TreeView1.
void CapturaMenu(QMenuBar* menu, data::Connection& c, QPlainTextEdit* M1, QTreeWidget* TreeView1);

// Inserts or updates the registry row of one entry.
void GravaMenu(data::Connection& c, int nivel1, int nivel2, int nivel3, const QString& descricao,
               const QString& itemMenu);

// For a privileged user first refreshes profile 1 (exactly one profile grant per
// registry row; its user grants, duplicates and grants of unregistered entries go).
// Then disables every registered entry and enables those granted: a grant of the
// profile (COD_USUARIO 0) serves every user of the profile, a user grant only its user.
void LiberaMenu(QMenuBar* menu, data::Connection& c, int perfil, int codigoDoUsuario, bool master);

// One line of the menu listing: "02.00.00-Relatórios<blanks to 50>-Relatrios1".
// Positions are counted from 1; nivel2 / nivel3 0 for the upper levels.
QString linhaMenu(int nivel1, int nivel2, int nivel3, const QString& descricao, const QString& itemMenu);

} // namespace acesso

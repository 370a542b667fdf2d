-- What the program relies on being unique, enforced by the database as well: the
-- windows check first and say so in their words; these refuse what two workstations
-- post at the same instant (the data layer shows the windows' words for them too).
-- An account not yet numbered (reduced code 0 or empty) is allowed, several at once:
-- NULLIF maps 0 to NULL, and a unique index admits any number of NULLs.
CREATE UNIQUE INDEX UX_AGENCIAS_CTREDUZ ON AGENCIAS COMPUTED BY (NULLIF(COD_CTREDUZ, 0));
-- One user per login (the sign-in compares it as typed).
CREATE UNIQUE INDEX UX_ZEL_USUARIO_LOGIN ON ZEL_USUARIO (N_USUARIO);
-- One registry row per menu entry.
CREATE UNIQUE INDEX UX_ZEL_MENU_ITEM ON ZEL_MENU (ITEM_MENU);

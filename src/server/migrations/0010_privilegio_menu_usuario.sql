-- A user's menu row may carry a privilege: 'L' grants the menu in the web
-- front end even when the web API does not list it for the user.
ALTER TABLE GER_USUARIO_MENU ADD COLUMN PRIVILEGIO VARCHAR2(1);

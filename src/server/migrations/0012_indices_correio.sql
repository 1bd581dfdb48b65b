-- The internal mail is read by recipient (the inbox and the main window's
-- poll for unread mail) and by sender (the sent items), each from a date
-- on; the primary key leads with the date and serves neither.

CREATE INDEX IX_GER_MENSAGEM_DESTINO ON GER_MENSAGEM (USUARIO_DESTINO, SITUACAO, DTA_MENSAGEM);
CREATE INDEX IX_GER_MENSAGEM_ORIGEM ON GER_MENSAGEM (USUARIO_ORIGEM, DTA_MENSAGEM);

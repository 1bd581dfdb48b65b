#pragma once

#include <QString>

// The one list of secret names, shared by both programs: whatever a value is
// given to under one of these names never reaches a trace or a log in clear.
// The desktop program's SQL monitor ("monitor.txt"), the server's
// per-session SQL trace and the server's log all pass their lines through
// MascaraSegredos.
//
// A name is secret when, upper-cased and without its "_" and "-", it holds
// SENHA, PASSWORD, PASSWD, TOKEN, SECRET, SEGREDO, CHAVEPRIVADA, PRIVATEKEY,
// APIKEY or AUTHORIZATION, or is exactly KEY (the cipher key of the
// connection's filters) or AUTENTICACAOTALMORA (whose answer is a payment
// gateway's token). So SetPasswordCertificado, SetsPbChavePrivada,
// access_token, DSAuthenticationPassword and SENHA_NOVA are secret;
// SetspbChavePublica and SetChaveSdsConsulta are not.
bool NomeSecreto(const QString &nome);

// The table columns of the list that hold a secret in clear (the mail and SMS
// passwords of a dealership): SENHA_EMAIL, SENHA_SMS, NFE_SENHA_EMAIL and
// NFS_SENHA_EMAIL, in any case. They are secret names as well. An audit
// record keeps "*****" in place of their values. Columns that only set a
// password policy (TROCA_SENHA_PERIODICA and the like) hold no secret and
// are audited as they are.
bool ColunaSecreta(const QString &coluna);

// The text of a traced statement, call or log line with every secret value
// written as '*****'. A value is secret when it is a quoted literal given to
// a column, parameter or JSON member with a secret name:
//   SENHA = 'x', SENHA_NOVA <> 'x', SENHA = UPPER('x'), 'x' = SENHA,
//   "access_token": "x", [TOKEN='x'], an INSERT's value in the place of such
//   a column,
// every quoted argument of a server method with a secret name
// ("TAplicacaoServer.SetPasswordCertificado('x')"), and the value of a
// name=value pair with a secret name up to the next ";" or blank
// ("DSAuthenticationPassword=x"). A traced call "Class.Method('text', ...)"
// has each text argument read back (its doubled quotes undone) and masked
// as a statement of its own.
QString MascaraSegredos(const QString &texto);

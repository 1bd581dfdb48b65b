#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QIODevice;
class TFormularioMultipart;

// The client's HTTPS and JSON road to the suite's web API: one request
// routine, a multipart post, the token request and the authenticated call
// built on it. Every request raises the HTTP client's exceptions
// (EIdHTTPProtocolException for a status that is not 2xx, EIdException for
// any other failure); the reply text is then empty.

// Extra request headers (name, value) of the authenticated call now running;
// a pair with an empty name or value adds no header. Empty otherwise.
extern QList<QPair<QString, QString>> CabecalhosHTTP;
// Status code of the last RequisicaoHTTP that completed (200 when no answer
// was read, -1 when the answer had no status); a failed one leaves it.
extern int UltimoStatusHTTP;

// One request: "GET", "POST", "PUT" or "DELETE" (any other method sends
// nothing). The body goes as UTF-8 when bUtf8 is set, else in the Windows
// Western code page (cp1252) the peers were written for. A GET reply is read
// in that same encoding; a POST or PUT reply in the charset its content type
// declares, UTF-8 when it declares none. GET and POST with a reply stream
// write the reply there and leave the text empty. A DELETE with a body sends
// it and reads the reply as a POST does; one without a body reads no reply.
void RequisicaoHTTP(const QString &sUrl, const QString &sMetodo, const QString &sCorpo,
                    QString &sResposta, QIODevice *xRespostaStream, const QString &sContentType,
                    bool bUtf8);

// Posts a multipart form and gives the reply text.
void PostMultipart(const QString &sUrl, const TFormularioMultipart &xFormulario,
                   QString &sResposta);

// Asks the web API for a token (client credentials, as a multipart form) and
// gives the authorization value: token type, one blank, access token.
QString ObtemTokenAutenticacao(const QString &sBase, const QString &sLogin, const QString &sSenha);

// A request to base + "/" + route authenticated with a fresh token and the
// user code, JSON in UTF-8. The extra headers are set for this call only and
// cleared when it ends, also when it fails.
void RequisicaoAutenticada(const QString &sBase, const QString &sRota, const QString &sMetodo,
                           QString &sResposta, QIODevice *xRespostaStream, int iCodUsuario,
                           const QString &sSenha, const QString &sLogin, const QString &sCorpo);

#include "TdmGeralServer.h"

#include "EServerError.h"
#include "TServerCall.h"

#include <QDateTime>

void TdmGeralServer::RegisterMailMethods()
{
    Serve(QStringLiteral("GravaMensagem"),
          [this](TServerCall &c) { GravaMensagem(c.Int32(0), c.Int32(1), c.Text(2), c.Text(3)); });
}

void TdmGeralServer::GravaMensagem(qint32 UsuarioOrigem, qint32 UsuarioDestino,
                                   const QString &Assunto, const QString &Mensagem)
{
    for (const qint32 usuario : {UsuarioOrigem, UsuarioDestino}) {
        const TSqlResult r =
            Run(QStringLiteral("select count(*) from GER_USUARIO where USUARIO = ?"), {usuario});
        if (r.Rows.value(0).value(0).toLongLong() == 0)
            throw EServerError(
                QStringLiteral("Usuário não encontrado. [%1].").arg(QString::number(usuario)));
    }
    const QDateTime agora = DatabaseNow();
    // Whole seconds: the finest the date texts of the mail carry.
    QDateTime quando(agora.date(),
                     QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    for (;;) {
        const TSqlResult r =
            Run(QStringLiteral("select count(*) from GER_MENSAGEM where DTA_MENSAGEM = ? "
                               "and USUARIO_ORIGEM = ? and USUARIO_DESTINO = ?"),
                {quando, UsuarioOrigem, UsuarioDestino});
        if (r.Rows.value(0).value(0).toLongLong() == 0)
            break;
        quando = quando.addSecs(1);
    }
    Run(QStringLiteral("insert into GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, "
                       "ASSUNTO, MENSAGEM, SITUACAO) values (?, ?, ?, ?, ?, 'N')"),
        {quando, UsuarioOrigem, UsuarioDestino, Assunto, Mensagem});
}

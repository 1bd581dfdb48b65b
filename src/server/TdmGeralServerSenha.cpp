#include "TdmGeralServer.h"

#include "CriterioSenha.h"
#include "EServerError.h"
#include "TFailedPasswordThrottle.h"
#include "TGuardaSenhas.h"
#include "TServerCall.h"
#include "TServerSession.h"
#include "TSessionConfinement.h"
#include "TSqliteDatabase.h"
#include "ZDUtils01.h"

void TdmGeralServer::RegisterPasswordMethods()
{
    Serve(QStringLiteral("ValidaSenhaUsuario"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromBoolean(ValidaSenhaUsuario(c.Int32(0), c.Text(1))));
    });
    Serve(QStringLiteral("VerificaUltimasSenhas"), [this](TServerCall &c) {
        c.SetResult(
            TWireValue::FromBoolean(VerificaUltimasSenhas(c.Int32(0), c.Int32(1), c.Text(2))));
    });
    Serve(QStringLiteral("TrocaSenhaUsuario"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromBoolean(TrocaSenhaUsuario(c.Int32(0), c.Text(1), c.Text(2))));
    });
    Serve(QStringLiteral("GravaHistoricoSenha"),
          [this](TServerCall &c) { GravaHistoricoSenha(c.Int32(0), c.Text(1)); });
}

QString TdmGeralServer::SenhaGuardada(qint32 usuario)
{
    // The texts are the server's own, so that no client statement shares
    // a prepared form made while the passwords were readable.
    const TLeituraSenhas leitura;
    const TSqlResult r = Run(QStringLiteral("select U.SENHA as SENHA_CONFERIDA from "
                                            "GER_USUARIO U where U.USUARIO = ?"),
                             {usuario});
    if (r.Rows.isEmpty() || !r.Rows.first().value(0).isValid())
        return QString();
    return r.Rows.first().value(0).toString();
}

bool TdmGeralServer::SenhaConfere(qint32 usuario, const QString &senha)
{
    const QString guardada = DLL_DeCript(SenhaGuardada(usuario));
    if (guardada.isEmpty())
        return false;
    const TSqlResult criterio =
        Run(QStringLiteral("select CRITERIO_SEGURANCA_SENHA from GER_REVENDA "
                           "where EMPRESA = 1 and REVENDA = 1"));
    // Read as the client reads it for the strength check.
    if (CriterioSegurancaSenha(criterio.Rows.value(0).value(0)) == 0)
        return guardada.toUpper() == senha.toUpper();
    return guardada == senha;
}

void TdmGeralServer::RetardaFalha(qint32 usuario, const char *metodo)
{
    const int ms = Session().FailedPasswords().Failed(usuario);
    Session().Log(QStringLiteral("%1: a senha não confere para o usuário %2; resposta em %3 ms.")
                      .arg(QLatin1String(metodo))
                      .arg(usuario)
                      .arg(ms));
    // A stop ends the wait: the session is going, and its answer with it.
    Session().WaitUnlessStopped(ms);
}

bool TdmGeralServer::ValidaSenhaUsuario(qint32 PUsuario, const QString &PSenha)
{
    if (SenhaConfere(PUsuario, PSenha)) {
        m_senhasConferidas.insert(PUsuario);
        return true;
    }
    RetardaFalha(PUsuario, "ValidaSenhaUsuario");
    return false;
}

bool TdmGeralServer::VerificaUltimasSenhas(qint32 pfUsuario, qint32 pfNroSenhas,
                                           const QString &pfNovaSenha)
{
    if (pfNroSenhas <= 0)
        return true;
    TSqlResult r;
    {
        const TLeituraSenhas leitura;
        r = Run(QStringLiteral("select H.SENHA as SENHA_ANTERIOR from "
                               "GER_USUARIO_HISTORICO H where H.USUARIO = ? "
                               "order by H.DTA_SENHA desc"),
                {pfUsuario});
    }
    qsizetype comparadas = 0;
    for (; comparadas < r.Rows.size() && comparadas < pfNroSenhas; ++comparadas)
        if (r.Rows[comparadas].value(0).toString() == pfNovaSenha)
            return false;
    // "None matched" is what a wrong guess of the current password (the
    // newest row) gets; the user changing it has just typed it right.
    if (comparadas > 0 && !m_senhasConferidas.contains(pfUsuario))
        RetardaFalha(pfUsuario, "VerificaUltimasSenhas");
    return true;
}

bool TdmGeralServer::TrocaSenhaUsuario(qint32 PUsuario, const QString &PSenhaAtual,
                                       const QString &PSenhaNova)
{
    if (!SenhaConfere(PUsuario, PSenhaAtual)) {
        RetardaFalha(PUsuario, "TrocaSenhaUsuario");
        return false;
    }
    m_senhasConferidas.insert(PUsuario);
    // The station ciphers the new password with its own key; one this
    // server cannot decipher would lock the user out at the next sign-in.
    if (DLL_DeCript(PSenhaNova).isEmpty()) {
        Session().Log(QStringLiteral("TrocaSenhaUsuario: a nova senha do usuário %1 não foi "
                                     "cifrada com a chave de senhas deste servidor; nada "
                                     "gravado.")
                          .arg(PUsuario));
        throw EServerError(QStringLiteral(
            "A nova senha não foi gravada: ela foi cifrada com uma chave de senhas diferente da "
            "deste servidor de aplicação, que não conseguiria lê-la. A senha atual continua "
            "valendo. A configuração [Seguranca] ChaveSenha do arquivo ombril.conf desta "
            "estação deve ser igual à do servidor."));
    }
    // The day as DataBD gives it; the history's moment as DataHoraBD with
    // the processing date and the hour difference.
    const QDateTime dia(DatabaseNow().date(), QTime(0, 0));
    const QDateTime momento = MomentoBD(false, true);
    TSqliteDatabase &db = Session().Database();
    const bool propria = !db.InTransaction();
    if (propria)
        db.BeginTransaction();
    try {
        const TGravacaoSenhas gravacao;
        Run(QStringLiteral("update GER_USUARIO set SENHA = ?, DTA_ULT_TROCA_SENHA = ? "
                           "where USUARIO = ?"),
            {PSenhaNova, dia, PUsuario});
        try {
            Run(QStringLiteral("insert into GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA) "
                               "values (?, ?, ?)"),
                {PUsuario, momento, PSenhaNova});
        } catch (const EServerError &e) {
            Session().Log(QStringLiteral("TrocaSenhaUsuario: histórico do usuário %1 não "
                                         "gravado: %2")
                              .arg(PUsuario)
                              .arg(e.Message()));
        }
        if (propria)
            db.Commit();
    } catch (...) {
        if (propria && db.InTransaction())
            db.Rollback();
        throw;
    }
    return true;
}

void TdmGeralServer::GravaHistoricoSenha(qint32 pfUsuario, const QString &pfSenha)
{
    const QString guardada = SenhaGuardada(pfUsuario);
    if (guardada.isEmpty() || guardada != pfSenha) {
        RetardaFalha(pfUsuario, "GravaHistoricoSenha");
        return;
    }
    try {
        const TGravacaoSenhas gravacao;
        Run(QStringLiteral("insert into GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA) "
                           "values (?, ?, ?)"),
            {pfUsuario, MomentoBD(false, true), pfSenha});
    } catch (const EServerError &e) {
        Session().Log(QStringLiteral("GravaHistoricoSenha: histórico do usuário %1 não "
                                     "gravado: %2")
                          .arg(pfUsuario)
                          .arg(e.Message()));
    }
}

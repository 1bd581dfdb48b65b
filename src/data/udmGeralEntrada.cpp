// The general data module's services of the sign-in and the password
// change: the production stamp, the web API's JSON exchange, the password
// history, and the web front end opened right after sign-in.
#include "Exception.h"
#include "LogCadastros.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TNavegador.h"
#include "TParam.h"
#include "TParams.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "WebApiCliente.h"
#include "prxOmbril.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace
{

// Routes whose bodies carry a token or a password: neither the request nor
// the reply of these is written to the monitor.
bool RotaDeAutenticacao(const QString &url)
{
    return url.contains(QLatin1String("Token"), Qt::CaseInsensitive) ||
           url.contains(QLatin1String("Autentic"), Qt::CaseInsensitive) ||
           url.contains(QLatin1String("Login"), Qt::CaseInsensitive);
}

struct TAplicacaoWeb {
    const char *Sistema;
    int Menu;
    const char *Aplicacao;
};

const TAplicacaoWeb kAplicacoesWeb[] = {
    {"FO", 70000, "VornDMSOficina"},
    {"VEP", 80000, "VornDMSVendasPecas"},
    {"FAA", 90000, "VornDMSVeiculos"},
};

} // namespace

bool TdmGeral::EhBaseDeProducao()
{
    const QString marca =
        Cript((Aplicacao->DataBase() + QStringLiteral("-") + Aplicacao->UsuarioOracle()).toUpper());
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds,
                                   QStringLiteral("select * from GER_EMPRESA where EMPRESA = 1"),
                                   QStringLiteral("GER_EMPRESA"), QStringLiteral("EMPRESA")))
        throw Exception(dmConexao->GetMensagemErro());
    const std::unique_ptr<TClientDataSet> dados(cds);
    TField *campo = dados->FieldByName(QStringLiteral("BASE_PRODUCAO"));
    if (!campo->AsString().isEmpty())
        return campo->AsString() == marca;
    // The database is this one whether or not the stamp can be written: a
    // refused write is logged and the sign-in goes on; the next sign-in
    // tries again.
    bool falhou = false;
    QString falha;
    try {
        dados->Edit();
        campo->SetAsString(marca);
        dados->Post();
        if (!dmConexao->ApplyUpdatesMem(dados.get(), QStringLiteral("GER_EMPRESA"), 0,
                                        QStringLiteral("EMPRESA"))) {
            falhou = true;
            falha = dmConexao->GetMensagemErro();
        }
    } catch (const std::exception &e) {
        falhou = true;
        falha = TextoDoErro(e);
    }
    if (falhou)
        GravaLogErro(Aplicacao->Usuario(), QStringLiteral("udmGeral"), falha, QString(),
                     QStringLiteral("Não foi possível gravar a marca de base de produção "
                                    "(BASE_PRODUCAO) da empresa 1."),
                     Aplicacao->Empresa(), Aplicacao->Revenda(), QStringLiteral("N"));
    return true;
}

QString TdmGeral::RequisicaoJSON(const QString &PUrl, const QString &PTipo, const QString &PCorpo,
                                 bool PAjustaCodificacao, bool PAutenticaVornDMS,
                                 QIODevice *PMemoryRetorno)
{
    const bool monitor = MonitorAtivo() && !RotaDeAutenticacao(PUrl);
    if (monitor) {
        RegistraMonitor(PTipo + QStringLiteral(" - ") + PUrl);
        if (!PCorpo.isEmpty())
            RegistraMonitor(QStringLiteral("Request: ") + PCorpo);
    }
    QString resposta;
    if (PAutenticaVornDMS) {
        // The password is the one typed at sign-in: stored passwords never
        // leave the server, so an empty one stays empty and the web API
        // refuses the token.
        const QString base = Aplicacao->APIVornDMS();
        const QString rota = QString(PUrl).remove(base + QStringLiteral("/"));
        RequisicaoAutenticada(base, rota, PTipo, resposta, PMemoryRetorno, Aplicacao->Usuario(),
                              Aplicacao->sPbSenhaUsuario(), Aplicacao->LoginUsuario(), PCorpo);
    } else {
        RequisicaoHTTP(PUrl, PTipo, PCorpo, resposta, PMemoryRetorno,
                       QStringLiteral("application/json"), PAjustaCodificacao);
    }
    if (monitor && !resposta.isEmpty())
        RegistraMonitor(QStringLiteral("Response: ") + resposta);
    return resposta;
}

QString TdmGeral::TrataRetornoVornDMS(const QString &PRetorno)
{
    QString texto = PRetorno;
    if (texto.size() >= 2 && texto.startsWith(QLatin1Char('"')) && texto.endsWith(QLatin1Char('"')))
        texto = texto.mid(1, texto.size() - 2);
    return texto.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
}

bool TdmGeral::VerificaUltimasSenhas(int pfUsuario, int pfNroSenhas, const QString &pfNovaSenha)
{
    return xPbGeralSC->VerificaUltimasSenhas(pfUsuario, pfNroSenhas, pfNovaSenha);
}

void TdmGeral::GravaHistoricoSenha(int pfUsuario, const QString &pfSenha)
{
    // Dated on the server as DataHoraBD(false, true) dates it.
    xPbGeralSC->GravaHistoricoSenha(pfUsuario, pfSenha);
}

namespace
{

// The user's row in cdsAux, in edit state.
void EditaUsuario(TClientDataSet *cdsAux, int pfUsuario)
{
    cdsAux->Close();
    cdsAux->SetCommandText(QStringLiteral("select * from GER_USUARIO where USUARIO = ") +
                           QString::number(pfUsuario));
    cdsAux->Open();
    cdsAux->Edit();
}

} // namespace

bool TdmGeral::GravaSenhaErrada(int pfUsuario, int pfLimiteSenhas,
                                const QString &pfUsaControleSenhas)
{
    const QString invalida = QStringLiteral("Usuário ou senha inválida.");
    if (pfUsaControleSenhas != QLatin1String("S") || pfLimiteSenhas < 1) {
        MensagemDlg(invalida, mtWarning, mbOK, 0);
        return true;
    }
    EditaUsuario(cdsAux, pfUsuario);
    TField *data = cdsAux->FieldByName(QStringLiteral("DTA_DIGITACAO_SENHA_ERRADA"));
    TField *contagem = cdsAux->FieldByName(QStringLiteral("NRO_DIGITACAO_SENHA_ERRADA"));
    const QDate processamento = Aplicacao->DataProcessamento().date();
    // The count is per processing date: a new date starts it again.
    if (data->IsNull() || data->AsDateTime().date() != processamento) {
        data->Clear();
        contagem->Clear();
    }
    data->SetAsDateTime(QDateTime(processamento, QTime(0, 0)));
    const int nro = (contagem->IsNull() ? 0 : contagem->AsInteger()) + 1;
    contagem->SetAsInteger(nro);
    const bool liberado = nro < pfLimiteSenhas;
    if (!liberado) {
        cdsAux->FieldByName(QStringLiteral("BLOQUEADO"))->SetAsString(QStringLiteral("S"));
        cdsAux->FieldByName(QStringLiteral("IP_BLOQUEIO"))->SetAsString(Aplicacao->IP());
    }
    cdsAux->Post();
    cdsAux->Close();
    if (liberado)
        MensagemDlg(invalida + QStringLiteral("\r\n") +
                        QStringLiteral("Usuário ainda possui [%1] tentativas antes do bloqueio "
                                       "do sistema.")
                            .arg(pfLimiteSenhas - nro),
                    mtWarning, mbOK, 0);
    else
        MensagemDlg(invalida + QStringLiteral("\r\n") +
                        QStringLiteral("Usuário ultrapassou o limite diário de [%1] senhas erradas "
                                       "e será bloqueado. \r\nFavor entrar em contato com o "
                                       "Administrador do Sistema para desbloqueio.")
                            .arg(pfLimiteSenhas),
                    mtWarning, mbOK, 0);
    return liberado;
}

void TdmGeral::InicializaContagemSenha(int pfUsuario)
{
    EditaUsuario(cdsAux, pfUsuario);
    cdsAux->FieldByName(QStringLiteral("DTA_DIGITACAO_SENHA_ERRADA"))->Clear();
    cdsAux->FieldByName(QStringLiteral("NRO_DIGITACAO_SENHA_ERRADA"))->Clear();
    cdsAux->Post();
    cdsAux->Close();
}

bool TdmGeral::MenuControlado(int menu)
{
    cdsAux->Close();
    cdsAux->SetCommandText(
        QStringLiteral("select MENU from GER_CONTROLE_MENU where MENU = ") + QString::number(menu) +
        QStringLiteral(" and EMPRESA = ") + QString::number(Aplicacao->Empresa()) +
        QStringLiteral(" and REVENDA = ") + QString::number(Aplicacao->Revenda()));
    cdsAux->Open();
    const bool achou = !cdsAux->IsEmpty();
    cdsAux->Close();
    return achou;
}

bool TdmGeral::AbrirWebControleMenus()
{
    try {
        const QString sistema = Aplicacao->Sistema();
        for (const TAplicacaoWeb &a : kAplicacoesWeb) {
            if (sistema != QLatin1String(a.Sistema))
                continue;
            if (!MenuControlado(a.Menu))
                return false;
            sPvAplicacaoWeb = QLatin1String(a.Aplicacao);
            AbreMenuWeb(QString(), {});
            return true;
        }
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

QString TdmGeral::CodificaToken(const QString &json)
{
    const QString base64 = QString::fromLatin1(json.toUtf8().toBase64());
    QStringList linhas;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        linhas << base64.mid(i, 76);
    return linhas.join(QStringLiteral("\r\n"));
}

void TdmGeral::AbreMenuWeb(const QString &sPfMenu, const QStringList &sPfParametros)
{
    const QString programa = Aplicacao->NavegadorPadrao().isEmpty() ? QStringLiteral("chrome.exe")
                                                                    : Aplicacao->NavegadorPadrao();
    QString endereco = Aplicacao->URLVornDMS();
    if (!sPvAplicacaoWeb.isEmpty() && sPvAplicacaoWeb != u"VornDMSPrincipal")
        endereco.replace(QStringLiteral("VornDMSPrincipal"), sPvAplicacaoWeb);

    QString alvo = AlvoExternalLogin(endereco, sPfMenu);
    if (!sPfParametros.isEmpty()) {
        QString lista;
        if (sPfParametros.size() == 1) {
            lista = sPfParametros.first();
        } else {
            QStringList itens;
            for (const QString &p : sPfParametros)
                if (!p.isEmpty())
                    itens << QLatin1Char('"') + p + QLatin1Char('"');
            lista = itens.join(QLatin1Char(','));
        }
        alvo += QStringLiteral("&urlParams=") +
                CodificaToken(QLatin1Char('[') + lista + QLatin1Char(']'));
    }
    // A browser that cannot be started is not reported.
    TNavegador::Atual().Abre(programa, endereco, {QStringLiteral("--app=") + alvo});
}

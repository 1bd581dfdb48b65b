// The LGPD access log: batches of records of personal data sent to outside
// institutions, posted to the web API, and the customer number of a CPF.
#include "FormatSettings.h"
#include "UAplicacao.h"
#include "WebApiCliente.h"
#include "udmGeral.h"

#include <QUrl>

QString TdmGeral::DataEnvioLgpd(const QDateTime &momento)
{
    TFormatSettings formato = FormatSettings();
    formato.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    formato.TimeSeparator = u':';
    return DateTimeToStr(momento, formato);
}

void TdmGeral::CriaLogLgpd(int Key)
{
    if (!LogContainer)
        LogContainer = std::make_unique<std::map<int, std::unique_ptr<TGerLogLgpdContainer>>>();
    auto &lote = (*LogContainer)[Key];
    if (!lote)
        lote = std::make_unique<TGerLogLgpdContainer>();
}

void TdmGeral::AdicionaLogLgpd(int Key, int PEmpresa, int PRevenda, int PUsuario, int PCliente,
                               const QString &PProcesso, const QString &PTipoDeInformacao,
                               const QString &PInstituicao, const QString &PCnpj,
                               const QString &PJSONDadosEnviados)
{
    // A record is only taken while some batch is open.
    if (!LogContainer)
        return;
    CriaLogLgpd(Key);

    auto capa = std::make_unique<TGerLogLgpdCapaModel>();
    capa->Empresa = PEmpresa;
    capa->Revenda = PRevenda;
    capa->Usuario = PUsuario;
    capa->Cliente = PCliente;
    capa->Processo = PProcesso;
    capa->DataEnvio = DataEnvioLgpd(QDateTime::currentDateTime());

    auto item = std::make_unique<TGerLogInformacaoModel>();
    item->Instituicao = PInstituicao;
    item->Cnpj = PCnpj;
    item->TipoDeInformacao = PTipoDeInformacao;
    if (!PJSONDadosEnviados.isEmpty()) {
        auto dados = std::make_unique<TGerLogLgpdDadosEnviadosModel>();
        try {
            dados->AssignFromJSON(PJSONDadosEnviados);
            item->AdicionaDadosEnviados(std::move(dados));
        } catch (const std::exception &) {
            // Malformed sent data is left out; the record still goes.
        }
    }
    LogContainer->at(Key)->AdicionaLog(std::move(capa), std::move(item));
}

QString TdmGeral::MontaDadosEnviadosLgpd(const QString &PNome, const QString &PEndereco,
                                         const QString &PCidade, const QString &PBairro,
                                         const QString &PUF, const QString &PCep,
                                         const QString &PTelefone)
{
    TGerLogLgpdDadosEnviadosModel dados;
    dados.Nome = PNome;
    dados.Endereco = PEndereco;
    dados.Cidade = PCidade;
    dados.Bairro = PBairro;
    dados.UF = PUF;
    dados.Cep = PCep;
    dados.Telefone = PTelefone;
    return dados.AsJSON();
}

bool TdmGeral::EnviaLogLgpd(int Key)
{
    if (!LogContainer)
        return false;
    const auto encontrado = LogContainer->find(Key);
    if (encontrado == LogContainer->end())
        return false;
    // The batch is closed whatever becomes of the post.
    const std::unique_ptr<TGerLogLgpdContainer> lote = std::move(encontrado->second);
    LogContainer->erase(encontrado);
    if (LogContainer->empty())
        LogContainer.reset();

    if (lote->Filtro.isEmpty())
        return false;
    try {
        RequisicaoJSON(Aplicacao->APIVornDMS() + QStringLiteral("/GerLogLgpd/Gravar"),
                       QStringLiteral("POST"), lote->AsJSON(), true, true);
        // Only a reply the web API gave as success means the batch was kept.
        return UltimoStatusHTTP >= 200 && UltimoStatusHTTP < 300;
    } catch (const std::exception &) {
        return false;
    }
}

int TdmGeral::BuscaCodCliente(const QString &CPF)
{
    try {
        // The CPF is one path segment, whatever it holds.
        const QString resposta = RequisicaoJSON(
            Aplicacao->APIVornDMS() + QStringLiteral("/GerLogLgpd/BuscaCodCliente/") +
                QString::fromLatin1(QUrl::toPercentEncoding(CPF)),
            QStringLiteral("GET"), QString(), true, true);
        bool ok = false;
        const int cliente = resposta.trimmed().toInt(&ok, 10);
        return ok ? cliente : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

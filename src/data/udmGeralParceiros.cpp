// The partners' web pages opened from the desktop: the F&I portal and the
// bank's lead and cross-selling pages. Base addresses are the dealership's
// configuration; every value placed into an address is percent-encoded, so
// that no "&", "#", "?" or blank in a name can change the address.
#include "FormatSettings.h"
#include "TNavegador.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QUrl>

#include <utility>

namespace
{

// A value as one query value. Digits, letters, ".", "-", "_", "~" and "/"
// (CNPJs and dates) stay as they are.
QString Valor(const QString &texto)
{
    // Every byte outside letters, digits and "-._~" is escaped, and "/" is kept as well, so "A&B
    // Ltda" becomes "A%26B%20Ltda". The encoded result is plain ASCII, so reading it as Latin-1
    // keeps it unchanged.
    return QString::fromLatin1(QUrl::toPercentEncoding(texto, "/"));
}

// Pads to eleven digits with leading zeros, so 1234567890 gives "01234567890" and 0 gives eleven
// zeros.
QString Onze(qint64 cpf)
{
    return QStringLiteral("%1").arg(cpf, 11, 10, QLatin1Char('0'));
}

// A given date: valid and after day zero.
bool DataInformada(const QDate &data)
{
    return data.isValid() && data > QDate(1899, 12, 30);
}

} // namespace

// A row matches only when the integration flag is 'S' for that company and dealer. The caller
// treats an empty text as having no address configured.
QString TdmGeral::BuscaURLAvonale(int pfEmpresa, int pfRevenda)
{
    return dmConexao->ExecutaSQLString(
        QStringLiteral("select URL_AVONALE from VEI_PARAMETRO where EMPRESA = ") +
        QString::number(pfEmpresa) + QStringLiteral(" and REVENDA = ") +
        QString::number(pfRevenda) + QStringLiteral(" and USA_INTEGRACAO_AVONALE = 'S'"));
}

qint64 TdmGeral::BuscaCpfVendedor(int pfEmpresa, int pfRevenda, int pfVendedor)
{
    // The CPF is kept as text, also in its written form ("111.222.333-96"):
    // its digits are the number; any other character makes it no number.
    QString cpf = dmConexao->ExecutaSQLString(
        QStringLiteral("select CPF from FAT_VENDEDOR where EMPRESA = ") +
        QString::number(pfEmpresa) + QStringLiteral(" and REVENDA = ") +
        QString::number(pfRevenda) + QStringLiteral(" and VENDEDOR = ") +
        QString::number(pfVendedor));
    cpf.remove(u'.').remove(u'-').remove(u'/').remove(u' ');
    bool ok = false;
    // After the separators are removed, "111.222.333-96" becomes "11122233396" and parses as a
    // number. Text such as "123A", or an empty result, fails to parse and returns 0.
    const qint64 numero = cpf.toLongLong(&ok, 10);
    // Zero is the only "no CPF" value that callers test for.
    return ok && numero > 0 ? numero : 0;
}

// Builds the portal address for the integration type and opens it. Each check sets pfMensagem and
// returns false: a missing base address, then the type's own checks, then an address the browser
// class refuses. The message is cleared first, so a true result always leaves it empty.
bool TdmGeral::IntegracaoFIAvonale(const QString &pfTipo, const QString &pfCnpjLoja, int pfVendedor,
                                   int pfEmpresa, int pfRevenda, int pfProposta, bool,
                                   QString &pfMensagem)
{
    pfMensagem.clear();
    const QString base = BuscaURLAvonale(pfEmpresa, pfRevenda);
    if (base.isEmpty()) {
        pfMensagem =
            QStringLiteral("URL não informada. Verifique os parâmetros de veículos aba <F&&I "
                           "Avonale>.");
        return false;
    }
    const qint64 cpf = BuscaCpfVendedor(pfEmpresa, pfRevenda, pfVendedor);
    // A CPF of 0 means the salesperson's CPF was missing or could not be read.
    const bool faltaLojaOuVendedor = cpf == 0 || pfCnpjLoja.isEmpty();
    const QString mensagemLojaOuVendedor =
        QStringLiteral("Cnpj da loja ou Cpf do vendedor não informado.");
    // This is built before any check runs, but it is only used once the CPF and CNPJ have been
    // confirmed.
    const QString cpfECnpj =
        QStringLiteral("cpf=") + Onze(cpf) + QStringLiteral(",CnpjLoja=") + Valor(pfCnpjLoja);

    QString destino;
    // "I" also needs a proposal number. Proposal 123 gives
    // "Proposta=123,cpf=01234567890,CnpjLoja=..." and proposal 0 is refused.
    if (pfTipo == u"I") {
        if (pfProposta == 0 || faltaLojaOuVendedor) {
            pfMensagem = QStringLiteral("Proposta, Cnpj da loja ou Cpf do vendedor não informado.");
            return false;
        }
        destino = QStringLiteral("Proposta=") + QString::number(pfProposta) + u',' + cpfECnpj;
    } else {
        // Every other type maps to a fixed prefix. The type is checked before the CPF and CNPJ, so
        // an unknown type is reported even when those values are also missing.
        static const std::pair<const char16_t *, const char16_t *> kTipos[] = {
            {u"S", u"Proposta=0,"},
            {u"M", u"monitoracao=true,"},
            {u"OD", u"novodespachante=true,"},
            {u"MD", u"despachantemonitoracao=true,"},
        };
        for (const auto &[tipo, inicio] : kTipos) {
            // The codes are all different, so at most one entry sets destino.
            if (pfTipo == QStringView(tipo))
                destino = QString::fromUtf16(inicio) + cpfECnpj;
        }
        // A type the portal does not know opens nothing and says so.
        if (destino.isEmpty()) {
            pfMensagem = QStringLiteral("Tipo de integração não reconhecido: %1.").arg(pfTipo);
            return false;
        }
        if (faltaLojaOuVendedor) {
            pfMensagem = mensagemLojaOuVendedor;
            return false;
        }
    }
    // The values are joined with commas inside one query value after the base and the fixed page
    // path.
    const QString endereco =
        base +
        QStringLiteral("/IntegracaoDMS.aspx?ReturnUrl=IntegracaoDMSInciarIntegracaoForm.aspx?") +
        destino;
    // If the browser class refuses the address, nothing opens and the parameters are reported as
    // invalid.
    if (!TNavegador::EnderecoPermitido(endereco)) {
        pfMensagem =
            QStringLiteral("URL inválida. Verifique os parâmetros de veículos aba <F&&I Avonale>.");
        return false;
    }
    // The browser's start is not reported on.
    TNavegador::Atual().Abre(QStringLiteral("chrome.exe"), endereco, {endereco});
    return true;
}

QString TdmGeral::BuscaURLCrossSellItau(int pfEmpresa, int pfRevenda)
{
    return dmConexao->ExecutaSQLString(
        QStringLiteral("select WS_CAPTURA_LEADS_ITAU from GER_REVENDA where EMPRESA = ") +
        QString::number(pfEmpresa) + QStringLiteral(" and REVENDA = ") +
        QString::number(pfRevenda));
}

// The lead page and the cross-selling page are read from the same configured column.
QString TdmGeral::BuscaURLLeadsItau(int pfEmpresa, int pfRevenda)
{
    return BuscaURLCrossSellItau(pfEmpresa, pfRevenda);
}

bool TdmGeral::IntegracaoItauPainelDeControle(int pfEmpresa, int pfRevenda, int pfUsuario,
                                              QString &pfMensagem)
{
    pfMensagem.clear();
    const QString base = BuscaURLCrossSellItau(pfEmpresa, pfRevenda);
    if (base.isEmpty()) {
        pfMensagem = QStringLiteral("URL não informada. Verifique no cadastro de "
                                    "empresas/revendas aba <iCarros/Itaú> campo \"URL Captura de "
                                    "Leads\".");
        return false;
    }
    // The CNPJ is encoded once and sent both as the store's CNPJ and as the correspondent's CNPJ.
    const QString cnpj = Valor(Aplicacao->CNPJ());
    // The whole base is lowercased before the page name is swapped, so the swap matches in any
    // letter case. A nonzero pfUsuario sends the GERENTE profile and zero sends MASTER.
    const QString endereco =
        base.toLower().replace(QStringLiteral("captura-lead.html"),
                               QStringLiteral("dashboard-cross.html")) +
        QStringLiteral("?") + QStringLiteral("&CNPJPDV=") + cnpj + QStringLiteral("&CNPJCORBAN=") +
        cnpj + QStringLiteral("&Usuario=") +
        (pfUsuario != 0 ? QStringLiteral("GERENTE") : QStringLiteral("MASTER"));
    // When the address cannot be opened, the configured address is reported as invalid.
    if (!ExecutaShell(endereco)) {
        pfMensagem = QStringLiteral("URL inválida. Verifique no cadastro de empresas/revendas aba "
                                    "<iCarros/Itaú> campo \"URL Captura de Leads\".");
        return false;
    }
    return true;
}

void TdmGeral::IndiqueItau(int pfEmpresa, int pfRevenda, const QString &pfDMS,
                           const QString &pfIndicadorVenda, const QString &pfMomentoAtendimento,
                           const QString &pfCNPJPDV, const QString &pfCNPJCORBAN,
                           const QString &pfRazaoSocial, const QString &pfFantasia,
                           const QString &pfMunicipio, const QString &pfUF, qint64 pfCPF,
                           const QString &pfNome, const QString &pfTelefone, const QString &pfEmail,
                           const QDate &pfDataNascimento, const QDate &pfDataRenovacaoSeguro,
                           const QString &, int pfAno, const QString &pfMarca,
                           const QString &pfModelo, const QString &pfChassi, const QString &pfPlaca)
{
    // With no address configured, nothing is opened and nothing is reported.
    QString endereco = BuscaURLLeadsItau(pfEmpresa, pfRevenda);
    if (endereco.isEmpty())
        return;
    // The first value given opens the query with "?", every later one
    // follows with "&".
    bool primeiro = true;
    // The first call gives "?DMS=x" and the next call gives "&IndicadorVenda=y".
    const auto acrescenta = [&](const char *nome, const QString &valor) {
        endereco += (primeiro ? u'?' : u'&') + QLatin1String(nome) + u'=' + Valor(valor);
        primeiro = false;
    };
    const auto texto = [&](const char *nome, const QString &valor) {
        if (!valor.isEmpty())
            acrescenta(nome, valor);
    };
    const auto data = [&](const char *nome, const QDate &valor) {
        if (DataInformada(valor))
            acrescenta(nome, DateToStr(valor));
    };
    // Empty texts are left out entirely. The rest are added in this fixed order.
    texto("DMS", pfDMS);
    texto("IndicadorVenda", pfIndicadorVenda);
    texto("MomentoAtendimento", pfMomentoAtendimento);
    texto("CNPJPDV", pfCNPJPDV);
    texto("CNPJCORBAN", pfCNPJCORBAN);
    texto("RazaoSocial", pfRazaoSocial);
    texto("Fantasia", pfFantasia);
    texto("Municipio", pfMunicipio);
    texto("UF", pfUF);
    // The CPF is sent only when it is positive, padded to eleven digits.
    if (pfCPF > 0)
        acrescenta("CPF", Onze(pfCPF));
    texto("Nome", pfNome);
    texto("Telefone", pfTelefone);
    texto("Email", pfEmail);
    data("DataNascimento", pfDataNascimento);
    data("DataRenovacaoSeguro", pfDataRenovacaoSeguro);
    texto("Chassi", pfChassi);
    texto("Placa", pfPlaca);
    texto("Marca", pfMarca);
    texto("Modelo", pfModelo);
    // A year of 998 is sent as "0998". A zero or negative year is left out.
    if (pfAno > 0)
        acrescenta("Ano", QStringLiteral("%1").arg(pfAno, 4, 10, QLatin1Char('0')));
    // The result is ignored, so a failed open goes unreported.
    ExecutaShell(endereco);
}

bool TdmGeral::ExecutaShell(const QString &pfComando)
{
    // Only a web address reaches the desktop, never a program or a file.
    return TNavegador::Atual().AbreEndereco(pfComando);
}

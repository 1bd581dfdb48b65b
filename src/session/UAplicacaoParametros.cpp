// TAplicacao: the parameter and feature-switch look-ups and their cache.

#include "UAplicacao.h"

#include "CacheParametros.h"
#include "EConvertError.h"
#include "Exception.h"
#include "SqlQuote.h"
#include "TextoInteiro.h"

#include <QStringList>

#include <cmath>

namespace
{

const QString kGrupoParametros = QStringLiteral("PGER");

// The column of a row, its name compared without regard to case (the
// databases differ in the case of the names they give back).
QVariant Coluna(const QVariantMap &linha, const QString &nome)
{
    for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

QString ColunaTexto(const QVariantMap &linha, const QString &nome)
{
    const QVariant v = Coluna(linha, nome);
    return v.isNull() ? QString() : v.toString();
}

bool ColunaSim(const QVariantMap &linha, const QString &nome)
{
    return ColunaTexto(linha, nome) == u"S";
}

double ColunaNumero(const QVariantMap &linha, const QString &nome)
{
    const QVariant v = Coluna(linha, nome);
    return v.isNull() ? 0.0 : v.toDouble();
}

// The items of a comma-separated list column, each trimmed and without
// double quotes.
QStringList ItensLista(const QString &lista)
{
    QStringList itens;
    for (const QString &parte : lista.split(u',')) {
        QString item = parte;
        item.remove(u'"');
        itens << item.trimmed();
    }
    return itens;
}

// A key part that cannot occur in the texts it separates.
const QChar kSeparadorChave(0x1F);

} // namespace

bool LinhaProjetoLiberada(const QString &usuarios, const QString &empresasRevendas,
                          const QString &tiposMarca, const QString &marcas, int usuario,
                          int empresa, int revenda, const QString &tipoMarca, const QString &marca)
{
    if (!usuarios.trimmed().isEmpty() && !ItensLista(usuarios).contains(QString::number(usuario)))
        return false;
    if (!empresasRevendas.trimmed().isEmpty() &&
        !ItensLista(empresasRevendas)
             .contains(QString::number(empresa) + u'.' + QString::number(revenda)))
        return false;
    if (!tiposMarca.trimmed().isEmpty() && !ItensLista(tiposMarca).contains(tipoMarca.trimmed()) &&
        tiposMarca != u"X")
        return false;
    if (!marcas.trimmed().isEmpty() && !ItensLista(marcas).contains(marca.trimmed()))
        return false;
    return true;
}

std::optional<QVariantMap> TAplicacao::Consulta(const QString &sql) const
{
    if (!ConsultaPrimeiraLinha)
        throw Exception(QStringLiteral("Sem conexão com o servidor de aplicação."));
    return ConsultaPrimeiraLinha(sql);
}

bool TAplicacao::RegistraChaveCache(const QString &chave)
{
    TGrupoCache &grupo = CacheParametros()[kGrupoParametros];
    if (grupo.contains(chave))
        return false;
    grupo.insert(chave, std::make_shared<TDataStore>());
    return true;
}

void TAplicacao::RelerParametros_GERProjeto()
{
    LimpaCacheParametros();
}

// A "S"/"N" column of a dealership's parameter row. The answer belongs to
// the company and dealership it was read for, so they are part of the key.
bool TAplicacao::ParametroEmCache(const QString &nome, const QString &sql, const QString &coluna)
{
    const QString chave = nome + kSeparadorChave + QString::number(FEmpresa) + kSeparadorChave +
                          QString::number(FRevenda);
    const bool nova = RegistraChaveCache(chave);
    const std::shared_ptr<IDataStore> entrada = CacheParametros()[kGrupoParametros].value(chave);
    if (!nova && EntradaCacheAtual(*entrada))
        return entrada->GetDataAsBoolean();

    const std::optional<QVariantMap> linha = Consulta(sql);
    const bool resposta = linha && ColunaSim(*linha, coluna);
    entrada->SetData(resposta);
    return resposta;
}

bool TAplicacao::UtilizaAgendaOnline()
{
    return ParametroEmCache(QStringLiteral("UtilizaAgendaOnline"),
                            QStringLiteral("SELECT rn.UTILIZA_AGENDA_ONLINE FROM REN_PARAMETRO rn "
                                           "WHERE rn.EMPRESA = ") +
                                QString::number(FEmpresa) + QStringLiteral(" AND rn.REVENDA = ") +
                                QString::number(FRevenda),
                            QStringLiteral("UTILIZA_AGENDA_ONLINE"));
}

bool TAplicacao::ParOfi_UtilizaGarRecall()
{
    return ParametroEmCache(
        QStringLiteral("ParOfi_UtilizaGarRecall"),
        QStringLiteral("SELECT UTILIZA_GAR_RECALL FROM OFI_PARAMETRO WHERE EMPRESA = ") +
            QString::number(FEmpresa) + QStringLiteral(" AND REVENDA = ") +
            QString::number(FRevenda),
        QStringLiteral("UTILIZA_GAR_RECALL"));
}

bool TAplicacao::ProjetoAtivo_GerProjeto(const QString &AProjeto, const QString &AProcName,
                                         bool AConsideraTodasMarcas, bool ALiberado,
                                         const QString &ATipo, bool ForcaValidacao)
{
    // The answer depends on the question's filters and on the session's
    // user, company, dealership and brand: all of them are in the key.
    const QString chave =
        QStringList{AProcName,
                    QString::number(int(AConsideraTodasMarcas)) + QString::number(int(ALiberado)) +
                        QString::number(int(ForcaValidacao)),
                    ATipo,
                    QString::number(FUsuario),
                    QString::number(FEmpresa),
                    QString::number(FRevenda),
                    FTipoMarca,
                    FMarca}
            .join(kSeparadorChave);

    TGrupoCache &grupo = CacheParametros()[AProjeto];
    bool nova = false;
    if (!grupo.contains(chave)) {
        grupo.insert(chave, std::make_shared<TDataStore>());
        nova = true;
    }
    const std::shared_ptr<IDataStore> entrada = grupo.value(chave);
    if (!nova && EntradaCacheAtual(*entrada))
        return entrada->GetDataAsBoolean();

    QString sql = QStringLiteral("SELECT USUARIO, EMPRESA_REVENDA, TIPO_MARCA, MARCA, SITUACAO, "
                                 "DESCRICAO FROM GER_PROJETOS WHERE      PROJETO = ") +
                  QuotedStr(AProjeto) + QStringLiteral(" AND ATIVO   = 'S' ");
    if (!ForcaValidacao) {
        sql += QStringLiteral(" AND TIPO = ") + QuotedStr(ATipo) + QStringLiteral(" ");
        if (!AConsideraTodasMarcas) {
            const QString marca = QuotedStr(u',' + FMarca.trimmed() + u',');
            if (FBancoDados == u"ORACLE")
                sql += QStringLiteral(" AND (INSTR(',' || MARCA || ',', ") + marca +
                       QStringLiteral(") > 0)");
            else
                sql += QStringLiteral(" AND (CHARINDEX(") + marca +
                       QStringLiteral(", ',' + MARCA + ',') > 0)");
        }
        sql += ALiberado ? QStringLiteral(" AND SITUACAO IN('L')")
                         : QStringLiteral(" AND SITUACAO IN('H','L')");
    }

    // ForcaValidacao asks only whether the project is switched on: an active
    // row decides by itself. Otherwise the first row must also let this
    // session through.
    const std::optional<QVariantMap> linha = Consulta(sql);
    const bool resposta =
        linha && (ForcaValidacao ||
                  LinhaProjetoLiberada(ColunaTexto(*linha, QStringLiteral("USUARIO")),
                                       ColunaTexto(*linha, QStringLiteral("EMPRESA_REVENDA")),
                                       ColunaTexto(*linha, QStringLiteral("TIPO_MARCA")),
                                       ColunaTexto(*linha, QStringLiteral("MARCA")), FUsuario,
                                       FEmpresa, FRevenda, FTipoMarca, FMarca));
    entrada->SetData(resposta);
    return resposta;
}

bool TAplicacao::ProjetoAtivo_GerProjetos(const QString &AProjeto)
{
    return ProjetoAtivo_GerProjeto(AProjeto, QString(), false, false, QString(), true);
}

bool TAplicacao::ProjetoAtivo_StatusGerProjetos(const QString &AProjeto)
{
    const bool ativo = ProjetoAtivo_GerProjetos(AProjeto);
    SetNomeLogXMLPPSo(AProjeto == u"P537" && ativo ? QStringLiteral("ILS_PPSVW_XML_RWIL")
                                                   : QStringLiteral("ILS_PPSVW_XML"));
    return ativo;
}

bool TAplicacao::UtilizaGarantiaRemessaPertencenteTerceiro()
{
    try {
        return ProjetoAtivo_GerProjeto(QStringLiteral("P639"),
                                       QStringLiteral("ProjetoGarRecallAtivo"), false, false,
                                       QStringLiteral("P"), false) &&
               ParOfi_UtilizaGarRecall();
    } catch (...) {
        return false;
    }
}

bool TAplicacao::UtilizaGrupoEconomico()
{
    return ProjetoAtivo_GerProjeto(QStringLiteral("P649"), QString(), false, false,
                                   QStringLiteral("P"), false);
}

bool TAplicacao::UtilizaLeadsNok()
{
    try {
        return ProjetoAtivo_GerProjeto(QStringLiteral("P521"), QString(), false, false,
                                       QStringLiteral("P"), false);
    } catch (...) {
        return false;
    }
}

bool TAplicacao::UtilizaServiceBoxPSA()
{
    return ProjetoAtivo_GerProjeto(QStringLiteral("P027"), QString(), false, false,
                                   QStringLiteral("P"), false);
}

bool TAplicacao::UtilizaReagendamentoRenault()
{
    return ProjetoAtivo_GerProjeto(QStringLiteral("P519"), QString(), false, false,
                                   QStringLiteral("P"), false) &&
           UtilizaAgendaOnline();
}

bool TAplicacao::NaoUsaContabilidade()
{
    // Remembered for the rest of the run, but only for the company and
    // dealership it was read for.
    if (FNaoUsaContabilidadeLido && FNaoUsaContabilidadeEmpresa == FEmpresa &&
        FNaoUsaContabilidadeRevenda == FRevenda)
        return FNaoUsaContabilidade;

    const std::optional<QVariantMap> linha = Consulta(
        QStringLiteral("select NAO_USA_CONTABILIDADE  from GER_REVENDA  where EMPRESA = ") +
        QString::number(FEmpresa) + QStringLiteral(" and REVENDA = ") + QString::number(FRevenda));
    if (linha) {
        FNaoUsaContabilidade = ColunaSim(*linha, QStringLiteral("NAO_USA_CONTABILIDADE"));
        FNaoUsaContabilidadeLido = true;
        FNaoUsaContabilidadeEmpresa = FEmpresa;
        FNaoUsaContabilidadeRevenda = FRevenda;
        return FNaoUsaContabilidade;
    }
    return false;
}

void TAplicacao::VerificaPolitica()
{
    SetUsa_Politica_Preco(false);
    SetPolitica_Unica(QString());

    const std::optional<QVariantMap> usuario =
        Consulta(QStringLiteral("Select POLITICA_VENDAPC  from GER_USUARIO where USUARIO = ") +
                 QString::number(FUsuario));
    if (usuario)
        SetPolitica_Unica(ColunaTexto(*usuario, QStringLiteral("POLITICA_VENDAPC")));

    QStringList colunas;
    for (int i = 1; i <= 4; ++i)
        colunas << QStringLiteral("PCT_POLITICA_%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        colunas << QStringLiteral("PCT_POLITICA%1_GAR").arg(i);
    for (int i = 1; i <= 4; ++i)
        colunas << QStringLiteral("DES_POLITICA_%1").arg(i);
    const std::optional<QVariantMap> parametro = Consulta(
        QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) +
        QStringLiteral(" from PEC_PARAMETRO where EMPRESA = ") + QString::number(FEmpresa) +
        QStringLiteral(" and REVENDA = ") + QString::number(FRevenda));

    // Policies 1 to 4 by number.
    const auto setPolitica = [this](int i, double v) {
        switch (i) {
        case 1:
            SetPolitica_1(v);
            break;
        case 2:
            SetPolitica_2(v);
            break;
        case 3:
            SetPolitica_3(v);
            break;
        default:
            SetPolitica_4(v);
            break;
        }
    };
    const auto setDescricao = [this](int i, const QString &v) {
        switch (i) {
        case 1:
            SetDes_Politica_1(v);
            break;
        case 2:
            SetDes_Politica_2(v);
            break;
        case 3:
            SetDes_Politica_3(v);
            break;
        default:
            SetDes_Politica_4(v);
            break;
        }
    };
    const auto politica = [this](int i) {
        switch (i) {
        case 1:
            return FPolitica_1;
        case 2:
            return FPolitica_2;
        case 3:
            return FPolitica_3;
        default:
            return FPolitica_4;
        }
    };

    if (!parametro) {
        for (int i = 1; i <= 4; ++i) {
            setPolitica(i, 0.0);
            setDescricao(i, QString());
        }
    } else {
        bool usa = false;
        for (int i = 1; i <= 4; ++i) {
            const double pct = ColunaNumero(*parametro, QStringLiteral("PCT_POLITICA_%1").arg(i));
            const double garantia =
                ColunaNumero(*parametro, QStringLiteral("PCT_POLITICA%1_GAR").arg(i));
            setPolitica(i, pct);
            setDescricao(i, ColunaTexto(*parametro, QStringLiteral("DES_POLITICA_%1").arg(i)));
            if (std::fabs(pct) > 0.00001 || std::fabs(garantia) > 0.00001)
                usa = true;
        }
        if (usa)
            SetUsa_Politica_Preco(true);
        for (int i = 1; i <= 4; ++i)
            setPolitica(i, politica(i) / 100.0);
    }

    if (!FUsa_Politica_Preco || FPolitica_Atual < 1 || FPolitica_Atual > 4)
        SetPolitica_Atual(0);

    if (!FPolitica_Unica.trimmed().isEmpty()) {
        bool algumaPolitica = false;
        for (int i = 1; i <= 4; ++i) {
            if (politica(i) > 0.00001)
                algumaPolitica = true;
        }
        if (algumaPolitica) {
            int atual = 0;
            if (!TextoParaInteiro(FPolitica_Unica, atual))
                throw EConvertError(
                    QStringLiteral("'%1' não é um valor inteiro válido").arg(FPolitica_Unica));
            SetPolitica_Atual(atual);
            SetUsa_Politica_Preco(true);
        }
    }
}

void TAplicacao::VerificaParametrosVeiculos()
{
    SetUsa_Preco_Pacote(false);
    SetUsa_Preco_Edicao(false);
    const std::optional<QVariantMap> linha =
        Consulta(QStringLiteral(" select UTILIZA_PRECO_PACOTE, UTILIZA_PRECO_EDICAO    from "
                                "VEI_PARAMETRO   where EMPRESA = ") +
                 QString::number(FEmpresa) + QStringLiteral("    and REVENDA = ") +
                 QString::number(FRevenda));
    if (linha) {
        SetUsa_Preco_Pacote(ColunaSim(*linha, QStringLiteral("UTILIZA_PRECO_PACOTE")));
        SetUsa_Preco_Edicao(ColunaSim(*linha, QStringLiteral("UTILIZA_PRECO_EDICAO")));
    }
}

void TAplicacao::VerificaUsaPPSoJSON()
{
    SetUsaPPSoJSON(false);
    const std::optional<QVariantMap> linha = Consulta(
        QStringLiteral("select gpp.USA_PPSO_JSON from GER_PARAMETRO_PPS gpp where EMPRESA = ") +
        QString::number(FEmpresa) + QStringLiteral(" ") + QStringLiteral("  and REVENDA = ") +
        QString::number(FRevenda));
    if (linha && ColunaSim(*linha, QStringLiteral("USA_PPSO_JSON")))
        SetUsaPPSoJSON(true);
}

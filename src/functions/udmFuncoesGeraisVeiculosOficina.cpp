#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "ListaSqlVeiculos.h"
#include "MessageDialogTypes.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "UFuncoesData.h"
#include "udmConexao.h"

#include <cmath>
#include <memory>
#include <stdexcept>

// Checks and small computations of the vehicle-sales and workshop screens.

namespace
{

// The rows of a query in a dataset of its own; the connection's error as an
// exception when it fails.
std::unique_ptr<TClientDataSet> Consulta(const QString &sql)
{
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, sql))
        throw std::runtime_error(dmConexao->GetMensagemErro().toStdString());
    return std::unique_ptr<TClientDataSet>(cds);
}

} // namespace

bool TdmFuncoesGerais::VerificaTransacoesVinculadas(int iPfEmpresa, const QString &sPfVeiculo,
                                                    const QString &sPfTransacao,
                                                    QString &sPfMensErro)
{
    sPfMensErro.clear();
    const auto vinculadas = Consulta(
        QStringLiteral("SELECT V.TIPO_TRANSACAO, V.TIPO_TRANSACAO_VINCULADA, T.DES_TIPO_TRANSACAO "
                       "FROM FAT_TIPO_TRANSACAO_VINCULADA V, FAT_TIPO_TRANSACAO T "
                       "WHERE V.TIPO_TRANSACAO_VINCULADA = T.TIPO_TRANSACAO "
                       "AND V.TIPO_TRANSACAO = ") +
        QuotedStr(sPfTransacao) + QStringLiteral(" ORDER BY V.TIPO_TRANSACAO_VINCULADA"));
    if (vinculadas->IsEmpty())
        return true;
    const auto notas = Consulta(
        QStringLiteral(
            "SELECT MC.EMPRESA, MC.REVENDA, MC.NUMERO_NOTA_FISCAL, "
            "MC.SERIE_NOTA_FISCAL, MC.TIPO_TRANSACAO, MC.DTA_ENTRADA_SAIDA, "
            "MV.VEICULO, VE.SITUACAO, VE.REVENDA_ORIGEM "
            "FROM FAT_MOVIMENTO_VEICULO MV "
            "JOIN FAT_MOVIMENTO_CAPA MC ON MC.EMPRESA = MV.EMPRESA "
            "AND MC.REVENDA = MV.REVENDA AND MC.NUMERO_NOTA_FISCAL = MV.NUMERO_NOTA_FISCAL "
            "AND MC.SERIE_NOTA_FISCAL = MV.SERIE_NOTA_FISCAL "
            "AND MC.TIPO_TRANSACAO = MV.TIPO_TRANSACAO AND MC.CONTADOR = MV.CONTADOR "
            "JOIN VEI_VEICULO VE ON VE.EMPRESA = MV.EMPRESA AND VE.VEICULO = MV.VEICULO "
            "WHERE MV.EMPRESA = ") +
        QString::number(iPfEmpresa) + QStringLiteral(" AND MV.VEICULO = ") + QuotedStr(sPfVeiculo) +
        QStringLiteral(" AND MC.STATUS = 'F' ORDER BY MC.DTA_PROCESSAMENTO DESC"));
    if (notas->IsEmpty())
        return true;
    notas->First();
    const QString ultimoTipo = notas->FieldByName(QStringLiteral("TIPO_TRANSACAO"))->AsString();
    for (vinculadas->First(); !vinculadas->Eof(); vinculadas->Next())
        if (vinculadas->FieldByName(QStringLiteral("TIPO_TRANSACAO_VINCULADA"))->AsString() ==
            ultimoTipo)
            return true;

    QStringList linhas;
    linhas << QStringLiteral("Nota do tipo [") + sPfTransacao +
                  QStringLiteral("] está vinculada as seguintes transações:")
           << QString();
    for (vinculadas->First(); !vinculadas->Eof(); vinculadas->Next())
        linhas
            << u'[' +
                   vinculadas->FieldByName(QStringLiteral("TIPO_TRANSACAO_VINCULADA"))->AsString() +
                   QStringLiteral("] ") +
                   vinculadas->FieldByName(QStringLiteral("DES_TIPO_TRANSACAO"))->AsString();
    linhas << QString()
           << QStringLiteral("Última nota emitida para o veículo [") + sPfVeiculo +
                  QStringLiteral("]:")
           << QStringLiteral("-Nota: ") +
                  notas->FieldByName(QStringLiteral("NUMERO_NOTA_FISCAL"))->AsString()
           << QStringLiteral("-Série: ") +
                  notas->FieldByName(QStringLiteral("SERIE_NOTA_FISCAL"))->AsString()
           << QStringLiteral("-Transação: ") + ultimoTipo
           << QStringLiteral("-Data: ") +
                  notas->FieldByName(QStringLiteral("DTA_ENTRADA_SAIDA"))->AsString()
           << QString() << QStringLiteral("*VERIFIQUE O CADASTRO DE TIPOS DE TRANSAÇÃO*");
    sPfMensErro = linhas.join(u'\n');
    return false;
}

bool TdmFuncoesGerais::ExisteVeiculosMaisAntigos(int pfEmpresa, int pfRevenda, int pfProposta,
                                                 const QString &pfVeiculo,
                                                 QString &pfVeiculoMaisAntigo)
{
    const QString empresa = QString::number(pfEmpresa);
    const auto r = Consulta(
        QStringLiteral(
            "SELECT V.VEICULO, V.MODELO, V.COR, V.OPCIONAIS, F.ANO_FABRICACAO, F.ANO_MODELO, "
            "F.PACOTE, V.DTA_COMPRA_FABRICA "
            "FROM VEI_VEICULO V JOIN OFI_FICHA_SEGUIMENTO F ON F.CHASSI = V.CHASSI "
            "JOIN VEI_SITUACAO S ON S.EMPRESA = V.EMPRESA AND S.SITUACAO = V.SITUACAO, "
            "VEI_VEICULO O JOIN OFI_FICHA_SEGUIMENTO FO ON FO.CHASSI = O.CHASSI "
            "WHERE O.EMPRESA = %1 AND O.VEICULO = %2 AND V.EMPRESA = O.EMPRESA "
            "AND V.VEICULO <> O.VEICULO AND V.DTA_COMPRA_FABRICA < O.DTA_COMPRA_FABRICA "
            "AND V.MODELO = O.MODELO AND V.COR = O.COR "
            "AND F.ANO_FABRICACAO = FO.ANO_FABRICACAO AND F.ANO_MODELO = FO.ANO_MODELO "
            "AND COALESCE(V.OPCIONAIS, 'X') = COALESCE(O.OPCIONAIS, 'X') "
            "AND COALESCE(F.PACOTE, 'X') = COALESCE(FO.PACOTE, 'X') "
            "AND S.LOCALIZACAO = 'E' "
            "AND NOT EXISTS (SELECT 1 FROM VEI_PROPOSTA VP WHERE VP.EMPRESA = %1 "
            "AND VP.REVENDA = %3 AND VP.PROPOSTA <> %4 AND VP.SITUACAO <> '8' "
            "AND VP.EMPRESA_VEICULO = V.EMPRESA AND VP.VEICULO = V.VEICULO) "
            "ORDER BY V.DTA_COMPRA_FABRICA DESC, V.VEICULO")
            .arg(empresa, QuotedStr(pfVeiculo), QString::number(pfRevenda),
                 QString::number(pfProposta)));
    if (r->IsEmpty()) {
        pfVeiculoMaisAntigo.clear();
        return false;
    }
    r->First();
    pfVeiculoMaisAntigo = r->FieldByName(QStringLiteral("VEICULO"))->AsString();
    return true;
}

bool TdmFuncoesGerais::PortariaLiberada(int pProposta, int pEmpresa, int pRevenda)
{
    QDateTime data;
    return PortariaLiberada(pProposta, pEmpresa, pRevenda, data);
}

bool TdmFuncoesGerais::PortariaLiberada(int pProposta, int pEmpresa, int pRevenda,
                                        QDateTime &pDtLiberacao)
{
    const auto r =
        Consulta(QStringLiteral("SELECT GP.SITUACAO, ENT.DTA_ENTREGA_PREVISTA FROM VEI_PROPOSTA VP "
                                "LEFT JOIN FAT_MOVIMENTO_CAPA FMC ON FMC.EMPRESA = VP.EMPRESA "
                                "AND FMC.REVENDA = VP.REVENDA AND FMC.CONTATO = VP.CONTATO "
                                "LEFT JOIN GER_PORTARIA GP ON GP.EMPRESA = FMC.EMPRESA "
                                "AND GP.REVENDA = FMC.REVENDA AND FMC.FATOPERACAO = GP.OPERACAO "
                                "LEFT JOIN VEI_AGENDA_ENTREGA ENT ON ENT.EMPRESA = VP.EMPRESA "
                                "AND ENT.REVENDA = VP.REVENDA AND ENT.PROPOSTA = VP.PROPOSTA "
                                "WHERE VP.EMPRESA = %1 AND VP.REVENDA = %2 AND VP.PROPOSTA = %3")
                     .arg(pEmpresa)
                     .arg(pRevenda)
                     .arg(pProposta));
    if (r->IsEmpty())
        return false;
    for (r->First(); !r->Eof(); r->Next()) {
        pDtLiberacao = r->FieldByName(QStringLiteral("DTA_ENTREGA_PREVISTA"))->AsDateTime();
        if (r->FieldByName(QStringLiteral("SITUACAO"))->AsString() == QLatin1String("N"))
            return false;
    }
    return true;
}

QString TdmFuncoesGerais::DesconsideraServicos(const QString &pEmpresa,
                                               const QString &pRevenda_Origem,
                                               const QString &pChassi) const
{
    if (!bPvDesconsideraServicos)
        return QStringLiteral("0");
    for (const QString &f : {pEmpresa, pRevenda_Origem, pChassi})
        if (!ListaSqlVeiculos::FragmentoSeguro(f))
            throw std::invalid_argument(
                QStringLiteral("Fragmento SQL inválido: [%1]").arg(f).toStdString());
    // The internal services booked on the chassis since its latest entry: the
    // order counts by its issue date ('E') or its closing date ('N').
    return QStringLiteral(
               "COALESCE((SELECT CAST(SUM(OSO.VAL_SERVICO * OSO.QUANTIDADE) AS NUMERIC(12,2)) "
               "FROM OFI_ATENDIMENTO OFI JOIN OFI_SERVICO_OS OSO ON OSO.EMPRESA = OFI.EMPRESA "
               "AND OSO.REVENDA = OFI.REVENDA AND OSO.CONTATO = OFI.CONTATO "
               "JOIN OFI_TIPO_SERVICO OTS ON OTS.EMPRESA = OSO.EMPRESA "
               "AND OTS.REVENDA = OSO.REVENDA AND OTS.TIPO_SERVICO = OSO.TIPO_SERVICO "
               "JOIN OFI_ORDEM_SERVICO OOS ON OOS.EMPRESA = OSO.EMPRESA "
               "AND OOS.REVENDA = OSO.REVENDA AND OOS.NRO_OS = OSO.NRO_OS "
               "JOIN VEI_PARAMETRO VPA ON VPA.EMPRESA = OFI.EMPRESA AND VPA.REVENDA = OFI.REVENDA "
               "WHERE OFI.EMPRESA = %1 AND OFI.REVENDA = %2 AND OFI.CHASSI = %3 "
               "AND OTS.TIPO_SERVICO_OS = 'I' AND OSO.SITUACAO = 'N' AND OSO.TIPO_REQUISICAO = 1 "
               "AND CASE WHEN VPA.DTA_INVENTARIO_VEICULO = 'E' THEN OOS.DTA_EMISSAO "
               "WHEN VPA.DTA_INVENTARIO_VEICULO = 'N' THEN OOS.DTA_ENCERRAMENTO END >= "
               "(SELECT MAX(VVE.DTA_ENTRADA) FROM VEI_VEICULO VVE WHERE VVE.CHASSI = %3)), 0)")
        .arg(pEmpresa.trimmed(), pRevenda_Origem.trimmed(), pChassi.trimmed());
}

int TdmFuncoesGerais::CalculaKmMedia(const QDateTime &DtaVenda, int KmAtual)
{
    return MediaKmMes(KmAtual, DtaVenda, Aplicacao->DataProcessamento());
}

void TdmFuncoesGerais::CalculaTempo(const QDateTime &PDtaInclusao, const QDateTime &PDtaExclusao,
                                    bool BAlteraPeriodicidade, QString &SPeriodicidade,
                                    QString &SQtdPeriodicidade, QDateTime &PDtaExclusaoAlt)
{
    if (BAlteraPeriodicidade) {
        // The period on the clock: across a change of summer time ten days
        // stay ten days, not nine days and 23 hours.
        const double dias = MilissegundosNoRelogio(PDtaInclusao, PDtaExclusao) / 86400000.0;
        double quantidade;
        if (dias <= 1) {
            SPeriodicidade = QStringLiteral("H");
            quantidade = std::round(dias * 24 * 100) / 100;
        } else if (dias > 30) {
            SPeriodicidade = QStringLiteral("M");
            quantidade = dias / 30;
        } else {
            SPeriodicidade = QStringLiteral("D");
            quantidade = dias;
        }
        // Written with the program's decimal comma; the whole part is kept.
        const QString texto = QString::number(quantidade, 'g', 15).replace(u'.', u',');
        const qsizetype virgula = texto.indexOf(u',');
        SQtdPeriodicidade = virgula < 0 ? texto : texto.left(virgula);
        if (SPeriodicidade == QLatin1String("H") && SQtdPeriodicidade == QLatin1String("24")) {
            SPeriodicidade = QStringLiteral("D");
            SQtdPeriodicidade = QStringLiteral("1");
        }
    }
    if (SPeriodicidade != QLatin1String("H") && SPeriodicidade != QLatin1String("D") &&
        SPeriodicidade != QLatin1String("M"))
        return;
    bool inteiro = false;
    const int qtd = SQtdPeriodicidade.trimmed().toInt(&inteiro);
    if (!inteiro)
        throw EConvertError(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(SQtdPeriodicidade));
    // Hours and days are added on the clock too, as months are.
    if (SPeriodicidade == QLatin1String("H"))
        PDtaExclusaoAlt = SomaSegundosNoRelogio(PDtaInclusao, qint64(qtd) * 60 * 60);
    else if (SPeriodicidade == QLatin1String("D"))
        PDtaExclusaoAlt = SomaSegundosNoRelogio(PDtaInclusao, qint64(qtd) * 24 * 60 * 60);
    else
        PDtaExclusaoAlt = PDtaInclusao.addMonths(qtd);
}

bool TdmFuncoesGerais::GravaCheckListInspecao(int pNrOS, const QString &Impressao_Externa,
                                              const QString &Impressao_Interna,
                                              const QString &Impressao_Garantia,
                                              const QString &Impressao_Revisao)
{
    QString tipos;
    if (Impressao_Externa != QLatin1String("N"))
        tipos += QStringLiteral("'E',");
    if (Impressao_Interna != QLatin1String("N"))
        tipos += QStringLiteral("'I',");
    if (Impressao_Garantia != QLatin1String("N")) {
        tipos += QStringLiteral("'G',");
        if (Aplicacao->Marca().trimmed().toUpper() != QLatin1String("SCA"))
            tipos += QStringLiteral("'C',");
    }
    if (Impressao_Revisao != QLatin1String("N"))
        tipos += QStringLiteral("'R',");
    tipos += QStringLiteral("'X'");

    const QString empresa = QString::number(Aplicacao->Empresa());
    const QString revenda = QString::number(Aplicacao->Revenda());
    const QString os = QString::number(pNrOS);
    const QString kits =
        QStringLiteral("SELECT PO.KIT FROM OFI_PECA_OS PO JOIN OFI_TIPO_SERVICO TS "
                       "ON TS.EMPRESA = PO.EMPRESA AND TS.REVENDA = PO.REVENDA "
                       "AND TS.TIPO_SERVICO = PO.TIPO_SERVICO WHERE PO.EMPRESA = %1 "
                       "AND PO.REVENDA = %2 AND PO.NRO_OS = %3 AND PO.KIT IS NOT NULL "
                       "AND TS.TIPO_SERVICO_OS IN (%4) "
                       "UNION SELECT SO.KIT FROM OFI_SERVICO_OS SO JOIN OFI_TIPO_SERVICO TS "
                       "ON TS.EMPRESA = SO.EMPRESA AND TS.REVENDA = SO.REVENDA "
                       "AND TS.TIPO_SERVICO = SO.TIPO_SERVICO WHERE SO.EMPRESA = %1 "
                       "AND SO.REVENDA = %2 AND SO.NRO_OS = %3 AND SO.KIT IS NOT NULL "
                       "AND TS.TIPO_SERVICO_OS IN (%4)")
            .arg(empresa, revenda, os, tipos);
    auto r = Consulta(
        QStringLiteral(
            "SELECT K.KIT, P.DES_KIT, C.TIPO, K.ORDEM, K.CHECKLIST, C.DES_CHECKLIST, "
            "P.VERSAO_CHECKLIST, CASE C.TIPO WHEN '0' THEN 'INSPEÇÃO INTERNA' "
            "WHEN '1' THEN 'INSPEÇÃO EXTERNA' WHEN '2' THEN 'VEÍCULO ELEVADO' "
            "WHEN '3' THEN 'VEÍCULO NO SOLO' WHEN '4' THEN 'VIAGEM DE TESTE' END DES_TIPO, "
            "%1 NRO_OS FROM PEC_KIT_CHECKLIST K, PEC_CHECKLIST C, PEC_KIT P "
            "WHERE K.EMPRESA = %2 AND C.EMPRESA = K.EMPRESA AND C.CHECKLIST = K.CHECKLIST "
            "AND P.EMPRESA = K.EMPRESA AND P.KIT = K.KIT AND K.KIT IN (%3) "
            "ORDER BY K.KIT, C.TIPO, K.ORDEM")
            .arg(os, empresa, kits));
    // The query's rows and columns replace the dataset: the two fields it
    // was created with cannot hold them.
    cdsRelCheckListInspecao->Close();
    cdsRelCheckListInspecao->ClearFields();
    cdsRelCheckListInspecao->SetData(r->TakeData());
    cdsRelCheckListInspecao->First();
    return !cdsRelCheckListInspecao->IsEmpty();
}

int TdmFuncoesGerais::BuscaProximoNroLancamento(int Contato)
{
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(
            cds, QStringLiteral("SELECT MAX(NRO_LANCAMENTO) ULTIMO FROM OFI_PECA_SOLICITADA "
                                "WHERE EMPRESA = %1 AND REVENDA = %2 AND CONTATO = %3")
                     .arg(Aplicacao->Empresa())
                     .arg(Aplicacao->Revenda())
                     .arg(Contato))) {
        MensagemDlg(dmConexao->GetMensagemErro(), mtError, mbOK, 0);
        return 1;
    }
    const std::unique_ptr<TClientDataSet> dono(cds);
    return cds->FieldByName(QStringLiteral("ULTIMO"))->AsInteger() + 1;
}

#include "udmFuncoesGerais.h"

#include "ChaveComposta.h"
#include "EConvertError.h"
#include "TRegistry.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "UFuncoesData.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QRegularExpression>

#include <stdexcept>

namespace
{

// A whole number as it may stand in SQL: an optional minus and ASCII digits.
bool EhInteiro(const QString &texto)
{
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    return inteiro.match(texto).hasMatch();
}

// Delphi-style StrToIntDef over a short piece: blanks around and a sign
// allowed, anything else gives the default.
int InteiroOu(const QString &texto, int padrao)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : padrao;
}

} // namespace

QString TdmFuncoesGerais::DateTimeToSQLDateTime(const QDateTime &ADateTime, TDateOpc AOpc)
{
    // The boundary is added, not set: a date-time that already carries a
    // time of day moves past it (10:00 with the end of day is 09:59:59 of
    // the next day). It is added on the clock, so the day on which summer
    // time begins or ends still ends at 23:59:59; the literal carries the
    // clock's date and time.
    QDateTime valor = RelogioSemFuso(ADateTime);
    if (AOpc == doEndDay)
        valor = valor.addSecs(23 * 3600 + 59 * 60 + 59);
    return DataHoraPSql(Aplicacao->BancoDados(), valor);
}

QString TdmFuncoesGerais::SQLEmpresaRevenda(const QString &PListaEmpresas,
                                            const QString &PCampoEmpresa,
                                            const QString &PCampoRevenda, int Opcao,
                                            const QString &Separador)
{
    QString lista = PListaEmpresas;
    QString resultado;
    while (!lista.isEmpty()) {
        const qsizetype p = Separador.isEmpty() ? -1 : lista.indexOf(Separador);
        const QString entrada = p < 0 ? lista : lista.left(p);
        lista = p < 0 ? QString() : lista.mid(p + Separador.size());
        const qsizetype ponto = entrada.indexOf(u'.');
        const QString empresa = ponto < 0 ? entrada : entrada.left(ponto);
        const QString revenda = ponto < 0 ? QString() : entrada.mid(ponto + 1);
        // Both parts go into SQL as they stand, so only whole numbers pass.
        if (!EhInteiro(empresa) || (Opcao == 0 && !EhInteiro(revenda)))
            throw std::invalid_argument(
                QStringLiteral("Empresa e revenda inválidas em filtro SQL: [%1]")
                    .arg(entrada)
                    .toStdString());
        if (!resultado.isEmpty())
            resultado += Opcao != 0 ? QStringLiteral(",") : QStringLiteral(" or ");
        if (Opcao == 0)
            resultado += u'(' + PCampoEmpresa + QStringLiteral(" = ") + empresa +
                         QStringLiteral(" and ") + PCampoRevenda + QStringLiteral(" = ") + revenda +
                         u')';
        else
            resultado += empresa;
    }
    if (Opcao == 1)
        resultado = PCampoEmpresa + QStringLiteral(" in (") + resultado + u')';
    return resultado;
}

QString TdmFuncoesGerais::SQLChaveComposta(const QString &PLista, const QString &PCampos,
                                           const QString &SeparadorCampos,
                                           const QString &SeparadorRegistros,
                                           const QString &PFormato)
{
    return MontaSQLChaveComposta(PLista, PCampos, SeparadorCampos, SeparadorRegistros, PFormato);
}

QStringList TdmFuncoesGerais::SeparaCamposChave(const QString &XStr,
                                                const QString &SeparadorRegistros,
                                                bool aspasSimples, const QString &SeparadorCampos)
{
    return ::SeparaCamposChave(XStr, SeparadorRegistros, SeparadorCampos, aspasSimples);
}

QString TdmFuncoesGerais::AgrupaCamposChave(const QStringList &XStrs,
                                            const QString &separadorRegistros, bool entreAspas,
                                            const QString &separadorCampos)
{
    return ::AgrupaCamposChave(XStrs, separadorRegistros, entreAspas, separadorCampos);
}

QDate TdmFuncoesGerais::StrParaData(const QString &pTexto)
{
    const int ano = InteiroOu(pTexto.mid(0, 4), 1980);
    const int mes = InteiroOu(pTexto.mid(5, 2), 1);
    const int dia = InteiroOu(pTexto.mid(8, 2), 1);
    const QDate data(ano, mes, dia);
    if (!data.isValid() || ano < 1 || ano > 9999)
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(pTexto));
    return data;
}

QByteArray TdmFuncoesGerais::ReplaceString(const QByteArray &Value, const QByteArray &Search,
                                           const QByteArray &Replace)
{
    if (Value.isEmpty())
        return QByteArray();
    if (Search.isEmpty())
        return Value;
    QByteArray r;
    qsizetype de = 0;
    for (qsizetype p; (p = Value.indexOf(Search, de)) >= 0; de = p + Search.size())
        r += Value.mid(de, p - de) + Replace;
    return r + Value.mid(de);
}

void TdmFuncoesGerais::SeparaListaPontoVirgula(const QString &texto, QStringList &lista)
{
    lista.clear();
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return;
    lista = t.split(u';');
}

int TdmFuncoesGerais::BuscaFusoHorarioRevenda()
{
    // The aggregate always answers one row, so a dealership without a row
    // reads as 0 (and takes the machine's bias) instead of the scalar
    // query's no-row answer, which would pass for an offset of -1 minute.
    int fuso = dmConexao->ExecutaSQLInteger(
        QStringLiteral("select coalesce(max(coalesce(FUSO_HORARIO, 0)), 0) from GER_REVENDA "
                       "where EMPRESA = %1 and REVENDA = %2")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda()));
    if (fuso == 0)
        BuscaBiasFusoHorario(fuso);
    return fuso;
}

void TdmFuncoesGerais::BuscaBiasFusoHorario(int &pBias)
{
    TRegistry reg(TRegistry::KEY_READ);
    if (reg.OpenKeyReadOnly(
            QStringLiteral("\\SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation")))
        pBias = reg.ReadInteger(QStringLiteral("ActiveTimeBias"));
}

bool TdmFuncoesGerais::VerificaMenuWeb(int iPfMenu, bool bPfAbreNavegador, int iPfMenuPai)
{
    return dmGeral->VerificaMenuWebEAbreNavegador(iPfMenu, bPfAbreNavegador, iPfMenuPai);
}

/*
 * Wraps a numbering call so that its failures reach the client through the call's dialog callback.
 * Numera runs the given function in a loop. On a database error it sends a JSON error report and,
 * only for a busy lock, asks the user through TDialogoCliente whether to repeat. A server error is
 * reported and rethrown. Without a callback, every error is rethrown untouched.
 */
#include "TNumeradorComDialogo.h"

#include "ESqliteError.h"
#include "SqlQuote.h"
#include "TDialogoCliente.h"
#include "TServerCall.h"

#include <QJsonDocument>
#include <QJsonObject>

TNumeradorComDialogo::TNumeradorComDialogo(TServerCall &call, int ordinalCallback,
                                           const QString &form, const TNumerador &numerador,
                                           const TSessao &sessao)
    : m_call(call), m_ordinalCallback(ordinalCallback), m_form(form), m_numerador(numerador),
      m_sessao(sessao)
{
}

QString TNumeradorComDialogo::MensagemFalha(const TNumerador &numerador)
{
    return QStringLiteral("Não foi possível obter o próximo número de %1.%2 (empresa %3, "
                          "revenda %4).")
        .arg(numerador.Tabela, numerador.Campo)
        .arg(numerador.Empresa)
        .arg(numerador.Revenda);
}

QString TNumeradorComDialogo::PerguntaBloqueio(const TNumerador &numerador)
{
    return QStringLiteral("O numerador de %1.%2 está em uso por outra estação.\r\nDeseja tentar "
                          "novamente?")
        .arg(numerador.Tabela, numerador.Campo);
}

qint32 TNumeradorComDialogo::Numera(const std::function<qint32()> &numera)
{
    // Decided once: a null or any other kind in the callback slot means no reports and no
    // questions.
    const bool comDialogo = m_call.Arg(m_ordinalCallback).Kind() == TWireKind::CallbackId;
    // Each Yes starts another attempt; the loop ends only with a number or a thrown error.
    for (;;) {
        try {
            return numera();
        } catch (const ESqliteError &e) {
            if (!comDialogo)
                throw;
            EnviaRelatorio(e.Message());
            // A non-busy error is rethrown after its report; a busy one is reported again on every
            // attempt, before the question.
            if (!e.IsBusy() || !PerguntaSeTentaDeNovo())
                throw;
        } catch (const EServerError &e) {
            if (!comDialogo)
                throw;
            EnviaRelatorio(e.Message());
            throw;
        }
    }
}

void TNumeradorComDialogo::EnviaRelatorio(const QString &erro)
{
    // Every value travels as a JSON string, as the client reads them.
    QJsonObject relatorio;
    relatorio.insert(QStringLiteral("PForm"), m_form);
    relatorio.insert(QStringLiteral("PMens"), MensagemFalha(m_numerador));
    // The SQL only names the numerator's row in the report and is not run here; QuotedStr quotes
    // the field and table names as text.
    relatorio.insert(
        QStringLiteral("PSQL"),
        QStringLiteral("select PROXIMO_NUMERO from GER_NUMERADOR where EMPRESA = %1 and REVENDA "
                       "= %2 and NUMERADOR = %3 and TABELA = %4")
            .arg(QString::number(m_numerador.Empresa), QString::number(m_numerador.Revenda),
                 QuotedStr(m_numerador.Campo), QuotedStr(m_numerador.Tabela)));
    relatorio.insert(QStringLiteral("PEmesage"), erro);
    relatorio.insert(QStringLiteral("PUsuario"), QString::number(m_sessao.Usuario));
    relatorio.insert(QStringLiteral("PEmpresa"), QString::number(m_sessao.Empresa));
    relatorio.insert(QStringLiteral("PRevenda"), QString::number(m_sessao.Revenda));
    m_call.CallBack(m_call.Arg(m_ordinalCallback).AsCallbackId(),
                    TWireValue::FromJsonValue(QString::fromUtf8(
                        QJsonDocument(relatorio).toJson(QJsonDocument::Compact))));
}

bool TNumeradorComDialogo::PerguntaSeTentaDeNovo()
{
    TDialogoCliente dialogo(m_call, m_ordinalCallback);
    return dialogo.Confirma(PerguntaBloqueio(m_numerador));
}

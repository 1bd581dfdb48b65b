#include "PassoTransacao.h"

#include "EDatabaseError.h"
#include "udmConexao.h"

TPassoTransacao::TPassoTransacao(const QString &ponto) : m_ponto(ponto)
{
    m_propria = !dmConexao->EmTransacao();
    const bool iniciou = m_propria ? dmConexao->IniciaTransacao()
                                   : dmConexao->ExecutaDML(QStringLiteral("SAVEPOINT ") + m_ponto);
    if (!iniciou)
        throw EDatabaseError(dmConexao->GetMensagemErro());
    m_aberto = true;
}

TPassoTransacao::~TPassoTransacao()
{
    Desfaz();
}

void TPassoTransacao::Confirma()
{
    if (!m_aberto)
        return;
    const bool feito = m_propria
                           ? dmConexao->ComitaTransacao()
                           : dmConexao->ExecutaDML(QStringLiteral("RELEASE SAVEPOINT ") + m_ponto);
    if (!feito) {
        const QString motivo = dmConexao->GetMensagemErro();
        Desfaz();
        throw EDatabaseError(motivo);
    }
    m_aberto = false;
}

void TPassoTransacao::Desfaz()
{
    if (!m_aberto)
        return;
    m_aberto = false;
    // The step's own failure is what the caller hears of; a lost channel
    // has taken the transaction with it.
    try {
        if (m_propria) {
            if (dmConexao->EmTransacao())
                dmConexao->RollbackTransacao();
        } else if (dmConexao->ExecutaDML(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_ponto)) {
            dmConexao->ExecutaDML(QStringLiteral("RELEASE SAVEPOINT ") + m_ponto);
        }
    } catch (...) {
    }
}

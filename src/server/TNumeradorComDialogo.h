#pragma once

#include <QString>

#include <functional>

class TServerCall;

// The general numerator's conversation with the user of the client that
// asked for a number, through the dialog callback the client passed with the
// call. Every failure to take the number goes to the client as an error
// report (which the client shows and logs in GER_LOG_ERRO once the call is
// over); when the failure came from another session holding the database's
// write lock past the busy timeout, the user is asked whether to try again,
// and Yes tries again. Any other failure, or No, ends the call with the
// error. Without a callback in the call the failure just ends the call.
class TNumeradorComDialogo
{
public:
    // Which numerator the call asked for.
    struct TNumerador {
        qint32 Empresa = 0;
        qint32 Revenda = 0;
        QString Tabela;
        QString Campo;
    };
    // Whom the error reports name: the session's signed-in user, company
    // and dealership (0 before the sign-in).
    struct TSessao {
        qint32 Usuario = 0;
        qint32 Empresa = 0;
        qint32 Revenda = 0;
    };

    // ordinalCallback: the call's slot that holds the dialog callback (or a
    // null); form: the routine the reports name.
    TNumeradorComDialogo(TServerCall &call, int ordinalCallback, const QString &form,
                         const TNumerador &numerador, const TSessao &sessao);

    // The number `numera` gives, trying again as the user asks when it
    // raised ESqliteError for another session's lock.
    qint32 Numera(const std::function<qint32()> &numera);

    // The texts the client receives.
    static QString MensagemFalha(const TNumerador &numerador);
    static QString PerguntaBloqueio(const TNumerador &numerador);

private:
    void EnviaRelatorio(const QString &erro);
    bool PerguntaSeTentaDeNovo();

    TServerCall &m_call;
    int m_ordinalCallback;
    QString m_form;
    TNumerador m_numerador;
    TSessao m_sessao;
};

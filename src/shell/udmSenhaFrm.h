#pragma once

#include "uClasseGenerica.h"

#include <QObject>
#include <QString>

#include <memory>

class TDataSource;

// The installation's password policy as the password change reads it.
class TPreparaSenhaResposta : public TResposta
{
    Q_OBJECT
public:
    using TResposta::TResposta;
    // 0 none, 1 at least medium, 2 strong.
    double ForcaSenha = 0;
    QString UsaControleSenhas = QStringLiteral("N");
    double NroSenhas = 0;
    double LimiteSenhas = 0;
};

class TTrocaSenhaResposta : public TResposta
{
    Q_OBJECT
public:
    using TResposta::TResposta;
    bool Ok = false;
};

// A change request: the policy and the two passwords as typed.
class TTrocaSenha : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    double ForcaSenha = 0;
    double NroSenhas = 0;
    QString UsaControleSenhas;
    QString SenhaAtual;
    QString SenhaNova;
};

// The rules of the password change: reads the policy, checks the current
// password (on the server, which alone holds the stored form), the new
// one's strength and history, and has the server store it (with its date
// and history row; a client's statement cannot write a stored password).
// UI thread only.
class TdmSenhaFrm : public QObject
{
    Q_OBJECT
public:
    explicit TdmSenhaFrm(QObject *AOwner = nullptr);
    ~TdmSenhaFrm() override;

    // The policy of company 1, dealership 1; the user dataset opened for
    // changes. A failed policy query is carried in MensagemErro.
    std::unique_ptr<TPreparaSenhaResposta> PreparaSenha();
    // Checks and stores. On success the message is "Senha alterada com
    // sucesso." and Ok is set; a refusal asks to retry; a failure of the
    // server's store changes nothing and raises its error.
    std::unique_ptr<TTrocaSenhaResposta> TrocaSenha(const TTrocaSenha &pTroca);
    // 0, 1 or 2 by the utility rule.
    int ForcadaSenhaFrm(const QString &pSenha) const;
    // The user dataset back to its read-only query.
    void FinalizaMntSenha();

    TDataSource *dtsUsuario = nullptr;
};

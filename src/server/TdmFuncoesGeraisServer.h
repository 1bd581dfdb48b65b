#pragma once

#include "TServerTableModule.h"
#include "TSqlResult.h"

#include <QString>
#include <QVariantList>

#include <map>
#include <memory>

class TServerDesignProvider;

// The server side of the client's general-function module, one per client
// connection: its creation with the version check, the check of the
// program's version, the installation's four-decimal-places setting, a
// statement run for the client, the user's group, function descriptions and
// released menus, and the providers of its general datasets. The other methods of its table
// answer that they are not available on this server.
class TdmFuncoesGeraisServer : public TServerTableModule
{
public:
    explicit TdmFuncoesGeraisServer(TServerSession &session);
    ~TdmFuncoesGeraisServer() override;

    QString ClassName() const override { return QStringLiteral("TdmFuncoesGeraisServer"); }
    TServerProvider *FindProvider(const QString &name) override;

    // False when the database is newer than this server serves;
    // pVersaoDll gets the server's version either way.
    bool CriadmServer(QString &pVersaoDll);
    // Throws EServerError with the reason when the installation does not
    // accept that build of the program.
    void VerificaVersao(const QString &pPrograma, const QString &pVersao);
    // Reads whether the installation prices with four decimal places into
    // the session (the answer of Usa4CasasDecimais).
    void PovoaUsa4CasasDecimais();
    bool Usa4CasasDecimais() const { return m_usa4CasasDecimais; }
    void FechaSds(const QString &pNomeSds);

    // Runs a statement on the session's connection (inside its transaction
    // when one is open). False on failure, with the reason kept as the
    // session's error text (the connection module's GetMensagemErro).
    bool ExecutaDML(const QString &sPfComando);
    // The user's group; 0 for a user without one and an unknown user.
    qint32 BuscaGrupo(qint32 PUsuario);
    // The function's description; "" when the function is unknown.
    QString BuscaDescricaoFuncao(qint32 pfFuncao);
    // True when the user, or the user's group, may open the menu in some
    // company and dealership.
    bool BuscaMenuLiberado(qint32 PMenu, qint32 PUsuario);

private:
    // One statement on the session's database, told to the monitor.
    TSqlResult Run(const QString &sql, const QVariantList &params);

    bool m_usa4CasasDecimais = false;
    std::map<QString, std::unique_ptr<TServerDesignProvider>> m_providers;
};

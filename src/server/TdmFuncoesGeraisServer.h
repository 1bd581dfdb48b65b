#pragma once

#include "TServerTableModule.h"

#include <QString>

#include <map>
#include <memory>

class TServerDesignProvider;

// The server side of the client's general-function module, one per client
// connection: its creation with the version check, the check of the
// program's version, the installation's four-decimal-places setting and
// the providers of its general datasets. The other methods of its table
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

private:
    bool m_usa4CasasDecimais = false;
    std::map<QString, std::unique_ptr<TServerDesignProvider>> m_providers;
};

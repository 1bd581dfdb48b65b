#pragma once

// The start every client-side benchmark shares: the application server in
// process over a temporary database that the benchmark fills first, with
// the filters of its settings, and the program's session connected to it
// as the program connects (AtribuiConexao). Erro() says what failed.
#include "ESqliteError.h"
#include "Exception.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bench
{

class TBenchSessao
{
public:
    // `prepara` fills the database file before the server opens it; false
    // when it could not.
    explicit TBenchSessao(const std::function<bool(const QString &arquivo)> &prepara)
    {
        Options = TServerOptions::FromSettings();
        Options.DatabaseFile = m_dir.filePath(QStringLiteral("bench.db"));
        Options.Port = 0;
        if (!prepara(Options.DatabaseFile)) {
            m_erro = QStringLiteral("could not build the table");
            return;
        }
        Server = std::make_unique<TOmbrilServer>(Options);
        QString error;
        if (!Server->Start(&error)) {
            m_erro = QStringLiteral("server: ") + error;
            return;
        }
        Aplicacao = &Sessao;
        Sessao.SetBancoDados(QStringLiteral("DATASNAP"));
        Sessao.SetRedirecionador(QStringLiteral("N"));
        Sessao.SetDataBase(QStringLiteral("127.0.0.1"));
        Sessao.SetPorta(QString::number(Server->Port()));
        Dm = std::make_unique<TdmConexao>();
        try {
            Dm->AtribuiConexao();
        } catch (const std::exception &e) {
            m_erro = QStringLiteral("AtribuiConexao: ") + TextoDoErro(e);
        }
    }
    ~TBenchSessao()
    {
        Dm.reset();
        if (Aplicacao == &Sessao)
            Aplicacao = nullptr;
    }
    TBenchSessao(const TBenchSessao &) = delete;
    TBenchSessao &operator=(const TBenchSessao &) = delete;

    const QString &Erro() const { return m_erro; }

    TServerOptions Options;
    std::unique_ptr<TOmbrilServer> Server;
    TAplicacao Sessao;
    std::unique_ptr<TdmConexao> Dm;

private:
    QTemporaryDir m_dir;
    QString m_erro;
};

// A table made by `criacao` and `linhas` rows inserted by `insercao` with
// the values `valores(i)` gives for i = 1..linhas, in one transaction.
inline bool PreparaTabela(const QString &arquivo, const QString &criacao, const QString &insercao,
                          int linhas, const std::function<QVariantList(int)> &valores)
{
    try {
        TSqliteDatabase db;
        db.Open(arquivo);
        db.ExecuteScript(criacao);
        db.ExecuteNative(QStringLiteral("BEGIN"));
        for (int i = 1; i <= linhas; ++i)
            db.ExecuteNative(insercao, valores(i));
        db.ExecuteNative(QStringLiteral("COMMIT"));
        return true;
    } catch (const ESqliteError &) {
        return false;
    }
}

inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench

#include "TdmConexaoServer.h"

#include "AssinaturasMetodos.h"
#include "DataPacketCodec.h"
#include "EDatabaseError.h"
#include "EServerError.h"
#include "ESqliteError.h"
#include "KeyList.h"
#include "RelogioParede.h"
#include "TChavesEstrangeiras.h"
#include "TDeclaredTypes.h"
#include "TParams.h"
#include "TServerCall.h"
#include "TServerCatalog.h"
#include "TServerDeltaApplier.h"
#include "TServerScalar.h"
#include "TServerSession.h"
#include "TServerSqlDataSet.h"
#include "TServerSqlProvider.h"
#include "TServerSqlTrace.h"
#include "TServerValues.h"
#include "TSessionConfinement.h"
#include "TSqliteDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace
{

// A text of the JSON message read as a date: "yyyy-MM-dd", with a time
// after a blank or a "T"; the message's own format, whatever the server's
// settings.
std::optional<QDateTime> JsonDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  m.captured(7).leftJustified(3, u'0').toInt());
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

// The value a JSON member puts into a column, by the column's type: a date
// column takes the message's date texts as dates (the form is the
// message's own, whatever the server's settings); other columns take the
// value as it comes.
QVariant JsonColumnValue(const QJsonValue &v, const TCatalogColumn &column)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return qint64(v.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::abs(d) < 9.0e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String: {
        const QString s = v.toString();
        if (TSqliteDatabase::TypeOfDeclared(column.DeclaredType) != TSqlType::DateTime ||
            s.isEmpty())
            return s;
        if (const auto dt = JsonDate(s))
            return *dt;
        throw EServerError(QStringLiteral("GravaBanco: o valor \"%1\" não é uma data válida para "
                                          "o campo %2 (formato aaaa-mm-dd).")
                               .arg(s, column.Name));
    }
    default:
        throw EServerError(QStringLiteral("GravaBanco: o campo %1 traz um valor que não cabe em "
                                          "uma coluna.")
                               .arg(column.Name));
    }
}

} // namespace

TdmConexaoServer::TdmConexaoServer(TServerSession &session) : TServerTableModule(session)
{
    for (const char *name : {"Consulta", "Aux", "Transacao", "ExecutaDMLParamDS", "DBGridTrevask",
                             "EditSelRegistro", "BuscaInativo", "TipoTela"}) {
        const QString provider = QStringLiteral("dsp") + QLatin1String(name);
        m_providers.emplace(provider,
                            std::make_unique<TServerSqlProvider>(
                                session, provider, QStringLiteral("sds") + QLatin1String(name)));
    }
    DeclaraTabela(AssinaturasConexaoServer());
    RegisterMethods();
}

TServerProvider *TdmConexaoServer::FindProvider(const QString &name)
{
    const auto it = m_providers.find(name);
    return it == m_providers.end() ? nullptr : it->second.get();
}

TServerSqlDataSet *TdmConexaoServer::DataSetByName(const QString &name)
{
    for (auto &[providerName, provider] : m_providers)
        if (provider->DataSet().Name() == name)
            return &provider->DataSet();
    return nullptr;
}

// The user's session row goes with the connection, however the program
// ended: a crashed or killed program leaves no open session behind to
// refuse the user's next sign-in.
TdmConexaoServer::~TdmConexaoServer()
{
    try {
        RemoveSessaoAtiva();
    } catch (const std::exception &) {
        // The database is gone or locked; the row's validity runs out.
    }
}

void TdmConexaoServer::RegisterMethods()
{
    // Handlers of the module's own events run inside the server, never at
    // a client's request.
    for (const char *handler :
         {"DSServerModuleCreate", "sdsPadraoBeforeOpen", "DSServerModuleDestroy",
          "dspGravaRegistroGetTableName", "tmrSessoesTimer", "SQLConnection1BeforeDisconnect",
          "SQLConnectionAfterConnect", "sdsPadraoAfterOpen", "sdsConsultaAfterOpen",
          "sdsAgendaAfterOpen", "dspExecutaDMLParamDSAfterExecute", "cdsPadraoAfterPost",
          "cdsPadraoAfterCancel", "cdsPadraoAfterDelete", "tmrMemoriaTimer"})
        Recusa(QLatin1String(handler),
               QStringLiteral("%1.%2 é um tratador de evento interno do servidor e não pode "
                              "ser chamado pelo cliente.")
                   .arg(ClassName(), QLatin1String(handler)));
    // The provider interface is reached by provider requests, not calls.
    for (const char *as : {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest",
                           "AS_GetProviderNames", "AS_GetParams", "AS_RowRequest", "AS_Execute"})
        Recusa(QLatin1String(as),
               QStringLiteral("%1.%2 não é chamado como método: os provedores deste servidor "
                              "atendem as requisições de provedor.")
                   .arg(ClassName(), QLatin1String(as)));
    // RemoveListaConexao, SQLConnection, SetaConexao, RetornaIDBD and
    // RetornaIDGeralBD stay refused as the table declared them: a
    // connection object or a component cannot cross to a client, and the
    // connection list and database identifiers belong to the production
    // server's administration.

    Serve(QStringLiteral("AtribuiConexao"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromText(AtribuiConexao())); });
    Serve(QStringLiteral("ConectaBanco"), [this](TServerCall &c) {
        QString banco = c.Text(1), driver = c.Text(2), base = c.Text(3), espelho = c.Text(4);
        const bool ok = ConectaBanco(c.Boolean(0), banco, driver, base, espelho);
        c.SetSlot(1, TWireValue::FromText(banco));
        c.SetSlot(2, TWireValue::FromText(driver));
        c.SetSlot(3, TWireValue::FromText(base));
        c.SetSlot(4, TWireValue::FromText(espelho));
        c.SetResult(TWireValue::FromBoolean(ok));
    });
    Serve(QStringLiteral("HabilitaMonitor"),
          [this](TServerCall &c) { HabilitaMonitor(c.Boolean(0)); });
    Serve(QStringLiteral("MostraMonitor"), [this](TServerCall &c) {
        c.SetSlot(1, TWireValue::FromStream(MostraMonitor(c.Text(0))));
        c.SetResult(TWireValue::FromBoolean(true));
    });
    Serve(QStringLiteral("EmTransacao"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(EmTransacao())); });
    Serve(QStringLiteral("SetMensagemErro"),
          [this](TServerCall &c) { SetMensagemErro(c.Text(0)); });
    Serve(QStringLiteral("IncluiSessaoUsuario"),
          [this](TServerCall &c) { IncluiSessaoUsuario(c.Int32(0), c.Text(1)); });
    Serve(QStringLiteral("RemoveSessaoAtiva"), [this](TServerCall &) { RemoveSessaoAtiva(); });
    Serve(QStringLiteral("RetornaIDSessaoUsuario"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromDouble(RetornaIDSessaoUsuario()));
    });
    Serve(QStringLiteral("ExecutaDML"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromBoolean(ExecutaDML(c.Text(0), c.Boolean(1))));
    });
    Serve(QStringLiteral("ExecutaSQLString"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromText(ExecutaSQLString(c.Text(0))));
    });
    Serve(QStringLiteral("ExecutaSQLInteger"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromInt32(ExecutaSQLInteger(c.Text(0))));
    });
    Serve(QStringLiteral("ExecutaSQLFloat"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromDouble(ExecutaSQLFloat(c.Text(0))));
    });
    Serve(QStringLiteral("IniciaTransacao"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(IniciaTransacao())); });
    Serve(QStringLiteral("ComitaTransacao"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(ComitaTransacao())); });
    Serve(QStringLiteral("RollbackTransacao"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(RollbackTransacao())); });
    Serve(QStringLiteral("GetMensagemErro"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromText(GetMensagemErro())); });
    Serve(QStringLiteral("VerificaAtividadeCliente"),
          [this](TServerCall &) { VerificaAtividadeCliente(); });
    Serve(QStringLiteral("CriadmServer"), [this](TServerCall &) { CriadmServer(); });
    Serve(QStringLiteral("ExecutaDireto"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromBoolean(ExecutaDireto(c.Text(0))));
    });
    Serve(QStringLiteral("GravaBanco"), [this](TServerCall &c) { GravaBanco(c.Text(0)); });
    Serve(QStringLiteral("FechaSds"), [this](TServerCall &c) { FechaSds(c.Text(0)); });
    Serve(QStringLiteral("SetChaveSdsConsulta"),
          [this](TServerCall &c) { SetChaveSdsConsulta(c.Text(0)); });
    Serve(QStringLiteral("ApplyUpdatesMem"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromBoolean(
            ApplyUpdatesMem(c.DataPacket(0), c.Text(1), c.Int32(2), c.Text(3))));
    });
    Serve(QStringLiteral("ExecutaDMLParam"), [this](TServerCall &c) {
        // The dataset goes back as it came: the statement has no output
        // parameters to fill.
        c.SetResult(TWireValue::FromBoolean(ExecutaDMLParam(c.Json(0))));
    });
}

bool TdmConexaoServer::Falha(const QString &texto)
{
    m_mensagemErro = texto;
    return false;
}

bool TdmConexaoServer::Executa(TSqliteDatabase &db, const QString &sql, TSqlResult *result,
                               const QVariantList &params)
{
    Session().Trace().Add(sql);
    try {
        db.Execute(sql, params, result);
        return true;
    } catch (const ESqliteError &e) {
        // SQLite does not say which reference a foreign key missed: the
        // user is told the table and columns.
        if (e.Code() == SQLITE_CONSTRAINT_FOREIGNKEY)
            if (const QString detalhe = TChavesEstrangeiras::Descreve(db, sql, params);
                !detalhe.isEmpty())
                return Falha(e.Message() + QStringLiteral(": ") + detalhe);
        return Falha(e.Message());
    }
}

void TdmConexaoServer::SessionEnding()
{
    if (!Session().DatabaseOpen())
        return;
    TSqliteDatabase &db = Session().Database();
    // A stop interrupted the session's statements; its work has returned,
    // and what the session owes as it ends still runs.
    db.ResumeAfterInterrupt();
    if (db.InTransaction()) {
        Session().Log(QStringLiteral("a conexão terminou com uma transação aberta: desfeita."));
        try {
            db.Rollback();
        } catch (const ESqliteError &e) {
            // Closing the connection undoes it all the same.
            Session().Log(QStringLiteral("a transação não foi desfeita: %1").arg(e.Message()));
        }
    }
    if (m_idSessao > 0) {
        // The user's session ends with its connection.
        try {
            db.Execute(QStringLiteral("delete from GER_SESSAO_USUARIO where ID = ?"), {m_idSessao});
        } catch (const ESqliteError &e) {
            Session().Log(QStringLiteral("a sessão do usuário (ID %1) não foi removida: %2")
                              .arg(m_idSessao)
                              .arg(e.Message()));
        }
        m_idSessao = 0;
    }
}

QString TdmConexaoServer::AtribuiConexao()
{
    try {
        Session().Database();
        return QString();
    } catch (const EServerError &e) {
        Falha(e.Message());
        return e.Message();
    }
}

bool TdmConexaoServer::ConectaBanco(bool bPfConecta, QString &pBancoDados, QString &pDriverBanco,
                                    QString &pDataBase, QString &pEspelhado)
{
    if (!bPfConecta) {
        Session().CloseDatabase();
        return true;
    }
    try {
        TSqliteDatabase &db = Session().Database();
        // The client writes its statements in the Oracle form; the dialect
        // layer runs them on this database.
        pBancoDados = QStringLiteral("ORACLE");
        pDriverBanco = QStringLiteral("SQLite %1").arg(QLatin1String(sqlite3_libversion()));
        pDataBase = QFileInfo(db.Path()).fileName();
        pEspelhado = QString(); // no mirror database
        return true;
    } catch (const EServerError &e) {
        return Falha(e.Message());
    }
}

void TdmConexaoServer::HabilitaMonitor(bool pAtivar)
{
    QString erro;
    if (!Session().Trace().SetActive(pAtivar, &erro))
        throw EServerError(erro);
    Session().Log(
        pAtivar ? QStringLiteral("monitor SQL ligado em \"%1\".").arg(Session().Trace().FilePath())
                : QStringLiteral("monitor SQL desligado."));
}

QByteArray TdmConexaoServer::MostraMonitor(const QString &pID)
{
    // A session reads its own trace and no other: `pID` may name this
    // session (or be empty); any other value is refused, never looked up.
    const QString id = pID.trimmed();
    if (!id.isEmpty() && id != QString::number(Session().Number()))
        throw EServerError(QStringLiteral("O monitor SQL \"%1\" não é desta sessão: cada sessão "
                                          "lê apenas o seu próprio monitor.")
                               .arg(pID));
    const QString path = Session().Trace().FilePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw EServerError(QStringLiteral("Não há monitor SQL nesta sessão."));
    return file.readAll();
}

bool TdmConexaoServer::EmTransacao()
{
    return Session().DatabaseOpen() && Session().Database().InTransaction();
}

QDateTime TdmConexaoServer::ValidadeSessao() const
{
    // The client compares the validity with the server's wall clock, so the
    // period is counted on that clock, also across a change of summer time.
    return SomaSegundosNoRelogio(QDateTime::currentDateTime(),
                                 qint64(Session().Options().SessionValidityMinutes) * 60);
}

void TdmConexaoServer::IncluiSessaoUsuario(qint32 Usuario, const QString &pExeName)
{
    TSqliteDatabase &db = Session().Database();
    // One row per running program: a second sign-in on the same
    // connection replaces the first.
    RemoveSessaoAtiva();
    TSqlResult r;
    if (!Executa(db,
                 QStringLiteral("insert into GER_SESSAO_USUARIO (USUARIO, NOME_APLICATIVO, "
                                "DTA_VALIDADE, ACERTA_ESTOQUE) values (?, ?, ?, 'N')"),
                 &r, {Usuario, pExeName, ValidadeSessao()}))
        throw EServerError(m_mensagemErro);
    m_idSessao = r.LastInsertId;
    Session().Log(QStringLiteral("usuário %1 entrou (%2), sessão de usuário %3.")
                      .arg(Usuario)
                      .arg(pExeName)
                      .arg(m_idSessao));
}

void TdmConexaoServer::RemoveSessaoAtiva()
{
    if (m_idSessao <= 0)
        return;
    if (!Executa(Session().Database(),
                 QStringLiteral("delete from GER_SESSAO_USUARIO where ID = ?"), nullptr,
                 {m_idSessao}))
        throw EServerError(m_mensagemErro);
    m_idSessao = 0;
}

bool TdmConexaoServer::ExecutaDML(const QString &sPfComando, bool pClonaConexao)
{
    try {
        if (!pClonaConexao)
            return Executa(Session().Database(), sPfComando);
        // A connection of its own: the statement commits by itself, outside
        // the session's transaction.
        TSqliteDatabase clone;
        TSqliteDatabase::Options o;
        o.BusyTimeoutMs = Session().Options().BusyTimeoutMs;
        o.CreateSchema = false;
        clone.Open(Session().Options().DatabaseFile, o);
        QString why;
        if (!TDeclaredTypes::Apply(clone, &why) || !TSessionConfinement::Apply(clone, &why))
            return Falha(why);
        Session().WatchConnection(clone);
        return Executa(clone, sPfComando);
    } catch (const EServerError &e) {
        return Falha(e.Message());
    }
}

bool TdmConexaoServer::ExecutaDireto(const QString &sPfComando)
{
    return ExecutaDML(sPfComando, false);
}

std::optional<QVariant> TdmConexaoServer::PrimeiroValor(const QString &sql)
{
    TSqlResult r;
    if (!Executa(Session().Database(), sql, &r))
        throw EServerError(m_mensagemErro);
    if (r.Rows.isEmpty() || r.Rows.first().isEmpty())
        return std::nullopt;
    return r.Rows.first().first();
}

QString TdmConexaoServer::ExecutaSQLString(const QString &sPfComando)
{
    const auto v = PrimeiroValor(sPfComando);
    return v ? TServerScalar::AsText(*v) : QString();
}

qint32 TdmConexaoServer::ExecutaSQLInteger(const QString &sPfComando)
{
    const auto v = PrimeiroValor(sPfComando);
    return v ? TServerScalar::AsInteger(*v) : -1;
}

double TdmConexaoServer::ExecutaSQLFloat(const QString &sPfComando)
{
    const auto v = PrimeiroValor(sPfComando);
    return v ? TServerScalar::AsFloat(*v) : 0.0;
}

bool TdmConexaoServer::IniciaTransacao()
{
    try {
        TSqliteDatabase &db = Session().Database();
        Session().Trace().Add(QStringLiteral("BEGIN TRANSACTION"));
        db.BeginTransaction();
        return true;
    } catch (const EServerError &e) {
        return Falha(e.Message());
    }
}

bool TdmConexaoServer::ComitaTransacao()
{
    if (!Session().DatabaseOpen())
        return Falha(QStringLiteral("Não há transação aberta nesta sessão."));
    TSqliteDatabase &db = Session().Database();
    Session().Trace().Add(QStringLiteral("COMMIT"));
    try {
        db.Commit();
        return true;
    } catch (const ESqliteError &e) {
        return Falha(e.Message());
    }
}

bool TdmConexaoServer::RollbackTransacao()
{
    if (!Session().DatabaseOpen())
        return Falha(QStringLiteral("Não há transação aberta nesta sessão."));
    TSqliteDatabase &db = Session().Database();
    Session().Trace().Add(QStringLiteral("ROLLBACK"));
    try {
        db.Rollback();
        return true;
    } catch (const ESqliteError &e) {
        return Falha(e.Message());
    }
}

void TdmConexaoServer::VerificaAtividadeCliente()
{
    // The call itself is the sign of life; a signed-in user's session row
    // stays valid for another period. A row that cannot be renewed now (the
    // database busy past the wait) is renewed by the next call, so it is
    // logged and not thrown at the client's timer.
    if (m_idSessao <= 0)
        return;
    TSqliteDatabase &db = Session().Database();
    if (!Executa(db, QStringLiteral("update GER_SESSAO_USUARIO set DTA_VALIDADE = ? where ID = ?"),
                 nullptr, {ValidadeSessao(), m_idSessao}))
        Session().Log(
            QStringLiteral("validade da sessão do usuário não renovada: %1").arg(m_mensagemErro));
}

void TdmConexaoServer::CriadmServer()
{
    // The instance exists from the first call of the connection on; what is
    // left to prepare is a clean error text.
    m_mensagemErro.clear();
}

void TdmConexaoServer::GravaBanco(const QString &pJson)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(pJson.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        throw EServerError(QStringLiteral("GravaBanco: a mensagem não é um objeto JSON: %1")
                               .arg(parseError.errorString()));
    const QJsonObject message = doc.object();
    if (!message.value(QLatin1String("tabela")).isString())
        throw EServerError(QStringLiteral("GravaBanco: a mensagem não informa a \"tabela\"."));
    if (!message.value(QLatin1String("dataset")).isArray())
        throw EServerError(QStringLiteral("GravaBanco: a mensagem não traz o \"dataset\"."));
    const QString tabela = message.value(QLatin1String("tabela")).toString();
    const QString acao = message.value(QLatin1String("acao")).toString();
    const QJsonArray linhas = message.value(QLatin1String("dataset")).toArray();

    TSqliteDatabase &db = Session().Database();
    const std::optional<TCatalogTable> table = TServerCatalog::FindTable(db, tabela);
    if (!table)
        throw EServerError(QStringLiteral("GravaBanco: a tabela \"%1\" não existe.").arg(tabela));
    // No row: nothing to write, and no write lock to wait for.
    if (linhas.isEmpty())
        return;
    QStringList chaves = SplitKeyList(message.value(QLatin1String("where")).toString());
    if (chaves.isEmpty())
        for (const QString &k : table->PrimaryKey())
            chaves << k.toUpper();

    // Every row or none: inside the session's transaction a savepoint
    // undoes this message's rows alone.
    const bool dentro = db.InTransaction();
    const auto nativo = [&](const QString &sql) {
        Session().Trace().Add(sql);
        db.ExecuteNative(sql);
    };
    nativo(dentro ? QStringLiteral("SAVEPOINT GRAVA_BANCO") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const QJsonValue &linhaValor : linhas) {
            if (!linhaValor.isObject())
                throw EServerError(
                    QStringLiteral("GravaBanco: cada linha do \"dataset\" deve ser um objeto."));
            const QJsonObject linha = linhaValor.toObject();
            QStringList colunas;
            QVariantList valores;
            QStringList condicoes;
            QVariantList valoresChave;
            for (auto it = linha.begin(); it != linha.end(); ++it) {
                const TCatalogColumn *col = table->Find(it.key());
                if (!col)
                    throw EServerError(QStringLiteral("GravaBanco: o campo \"%1\" não existe na "
                                                      "tabela %2.")
                                           .arg(it.key(), table->Name));
                const QVariant valor = JsonColumnValue(it.value(), *col);
                colunas << col->Name;
                valores << valor;
                if (chaves.contains(it.key().toUpper())) {
                    condicoes << col->Name + QStringLiteral(" = ?");
                    valoresChave << valor;
                }
            }
            const QString onde = condicoes.isEmpty() ? QStringLiteral("1 = 0")
                                                     : condicoes.join(QStringLiteral(" and "));
            TSqlResult achado;
            if (!Executa(db, QStringLiteral("select rowid from %1 where %2").arg(table->Name, onde),
                         &achado, valoresChave))
                throw EServerError(m_mensagemErro);
            const bool existe = !achado.Rows.isEmpty();
            if (acao == QLatin1String("E")) {
                if (existe &&
                    !Executa(db, QStringLiteral("delete from %1 where rowid = ?").arg(table->Name),
                             nullptr, {achado.Rows.first().first()}))
                    throw EServerError(m_mensagemErro);
                continue;
            }
            if (colunas.isEmpty())
                continue;
            if (existe) {
                QStringList sets;
                for (const QString &c : std::as_const(colunas))
                    sets << c + QStringLiteral(" = ?");
                QVariantList params = valores;
                params << achado.Rows.first().first();
                if (!Executa(db,
                             QStringLiteral("update %1 set %2 where rowid = ?")
                                 .arg(table->Name, sets.join(QStringLiteral(", "))),
                             nullptr, params))
                    throw EServerError(m_mensagemErro);
            } else {
                const QString marcas =
                    QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
                if (!Executa(db,
                             QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(table->Name, colunas.join(QStringLiteral(", ")), marcas),
                             nullptr, valores))
                    throw EServerError(m_mensagemErro);
            }
        }
    } catch (...) {
        // The failure that ended the message is the one reported.
        try {
            if (dentro) {
                db.ExecuteNative(QStringLiteral("ROLLBACK TO GRAVA_BANCO"));
                db.ExecuteNative(QStringLiteral("RELEASE GRAVA_BANCO"));
            } else {
                db.ExecuteNative(QStringLiteral("ROLLBACK"));
            }
        } catch (const ESqliteError &) {
        }
        throw;
    }
    nativo(dentro ? QStringLiteral("RELEASE GRAVA_BANCO") : QStringLiteral("COMMIT"));
}

void TdmConexaoServer::FechaSds(const QString &pNomeSds)
{
    TServerSqlDataSet *ds = DataSetByName(pNomeSds);
    if (!ds)
        throw EServerError(QStringLiteral("O conjunto de dados \"%1\" não existe em %2.")
                               .arg(pNomeSds, ClassName()));
    ds->Close();
    ds->SetKeyFields({});
}

void TdmConexaoServer::SetChaveSdsConsulta(const QString &pChave)
{
    DataSetByName(QStringLiteral("sdsConsulta"))->SetKeyFields(SplitKeyList(pChave));
}

bool TdmConexaoServer::ApplyUpdatesMem(const QByteArray &pDelta, const QString &pTabela,
                                       qint32 pMaxErro, const QString &pChave)
{
    try {
        TDataPacket delta;
        try {
            delta = DataPacketCodec::Decode(pDelta);
        } catch (const EDatabaseError &e) {
            return Falha(e.Message());
        }
        // The key list names the fields that find each row; without one,
        // the flags the change log carries or the table's primary key do.
        const QStringList chaves = SplitKeyList(pChave);
        bool algumaChave = false;
        for (TDataPacket::Field &f : delta.Fields) {
            if (!chaves.isEmpty()) {
                f.ProviderFlags.setFlag(pfInKey, chaves.contains(f.Name.toUpper()));
            }
            algumaChave = algumaChave || f.ProviderFlags.testFlag(pfInKey);
        }
        if (!algumaChave) {
            const auto table = TServerCatalog::FindTable(Session().Database(), pTabela);
            algumaChave = table && !table->PrimaryKey().isEmpty();
        }
        // The answer is a Boolean, so the client can only keep or drop the
        // whole change log: a refused row undoes every row of the call, and
        // false always means the database is as it was (good rows committed
        // under a false answer would be written again by the next call).
        // pMaxErro only says how many refused rows are reported.
        const TApplyResult result = TServerDeltaApplier::Apply(
            Session(), pTabela, delta, algumaChave ? upWhereKeyOnly : upWhereAll, pMaxErro, true);
        if (result.ErrorCount == 0)
            return true;
        return Falha(TServerDeltaApplier::ErrorText(result));
    } catch (const EServerError &e) {
        return Falha(e.Message());
    }
}

bool TdmConexaoServer::ExecutaDMLParam(const std::optional<QString> &sdsPfDataset)
{
    try {
        if (!sdsPfDataset)
            return Falha(QStringLiteral("ExecutaDMLParam: nenhum conjunto de dados informado."));
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(sdsPfDataset->toUtf8(), &parseError);
        const QJsonObject fields = doc.object().value(QLatin1String("fields")).toObject();
        if (parseError.error != QJsonParseError::NoError ||
            !fields.value(QLatin1String("CommandText")).isString())
            return Falha(QStringLiteral("ExecutaDMLParam: o conjunto de dados recebido não traz "
                                        "o comando."));
        const QString sql = fields.value(QLatin1String("CommandText")).toString();
        TServerValues::TNamedValues params;
        for (const QJsonValue &pv : fields.value(QLatin1String("Params")).toArray()) {
            const QJsonObject p = pv.toObject();
            const QString nome = p.value(QLatin1String("Name")).toString();
            params.append({nome, TServerValues::FromJsonParam(
                                     p.value(QLatin1String("Value")),
                                     TServerValues::FieldTypeByName(
                                         p.value(QLatin1String("DataType")).toString()),
                                     nome)});
        }
        const QVariantList valores = TServerValues::Bind(sql, params);
        return Executa(Session().Database(), sql, nullptr, valores);
    } catch (const EServerError &e) {
        return Falha(e.Message());
    }
}

/*
 * Serves the client's general data module for one session. The constructor builds one provider per
 * dataset from its own table and from ProvedoresCadastrosGerais, then binds each callable name to
 * a lambda that unpacks the call's slots, runs the method and writes out-parameters and the result
 * back. Queries go through Run, which first adds each one to the session's SQL monitor. The module
 * keeps per-session state: the user, company and dealership that AtualizaVarLogin records, which
 * the numerator dialog and the clock offset read, plus plain values the client gets and sets.
 * Numbers come from GER_NUMERADOR, taken either inside the session's transaction or in a short
 * transaction of their own.
 */
#include "TdmGeralServer.h"

#include "AssinaturasMetodos.h"
#include "DataPacketCodec.h"
#include "EServerError.h"
#include "ESqliteError.h"
#include "ProvedoresCadastrosGerais.h"
#include "RelogioParede.h"
#include "TAplicacaoServer.h"
#include "TNumeradorComDialogo.h"
#include "TServerCall.h"
#include "TServerCatalog.h"
#include "TServerDesignProvider.h"
#include "TServerPacket.h"
#include "TServerScalar.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TSqliteDatabase.h"
#include "ZDUtils01.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace
{

// The providers of the general data module's datasets: the dataset's name
// without its prefix, and its own query (empty: the client always sends
// the command, as for the general query datasets).
struct TProviderDef {
    const char *Name;
    const char *Query;
};

const TProviderDef kProviders[] = {
    {"Aux", ""},
    {"Consulta", ""},
    {"AuxMenu", ""},
    {"PreparaCampos", ""},
    {"MensagemRec", ""},
    {"VerAprovacoes", ""},
    {"AAux", ""},
    {"LogMenu", ""},
    {"DBVersao", "select VERSAO, ATUALIZADO from GER_DBVERSAO"},
    {"Usuario", "select * from GER_USUARIO where LOGIN = :LOGIN"},
    {"UsuarioCon", "select * from GER_USUARIO order by USUARIO"},
    {"UsuarioConAlt", "select * from GER_USUARIO order by USUARIO"},
    {"UsuarioConUsuLog", "select USUARIO, LOGIN from GER_USUARIO order by LOGIN"},
    {"UsuarioRevendaCon", "select EMPRESA, REVENDA, USUARIO, CAIXA from GER_USUARIO_REVENDA "
                          "where USUARIO = :USUARIO order by EMPRESA, REVENDA"},
    {"GrupoCon", "select GRUPO, DES_GRUPO from GER_GRUPO order by GRUPO"},
    {"RevendaCon", "select EMPRESA, REVENDA, NOME_FANTASIA from GER_REVENDA "
                   "order by EMPRESA, REVENDA"},
    {"Empresa", "select * from GER_EMPRESA order by EMPRESA"},
    {"Revenda", "select * from GER_REVENDA where EMPRESA = :EMPRESA order by REVENDA"},
    {"Menu", "select * from GER_MENU order by MENU"},
    {"MntMenu", "select * from GER_MENU order by MENU"},
    {"Agenda", "select * from GER_AGENDAMENTO where MENU = :Menu and CONTADOR = :Contador"},
    {"Default", "select * from GER_DEFAULT where EMPRESA = :Empresa and REVENDA = :Revenda "
                "and FORMULARIO = :Formulario and USUARIO = :Usuario "
                "and (CONTADOR = :Contador or CONTADOR = :Contador1)"},
    {"LogErro", "select * from GER_LOG_ERRO where USUARIO = -1"},
    {"MntNumerador", "select * from GER_NUMERADOR where EMPRESA = :Empresa "
                     "and REVENDA = :Revenda order by TABELA, NUMERADOR"},
};

QString TextOf(const QVariant &v)
{
    // An invalid value, such as the value(0) of a missing row or column, reads as empty text, so
    // callers can index past the end of a result without checking first.
    return v.isValid() ? v.toString() : QString();
}

qint32 IntOf(const QVariant &v)
{
    // An invalid value reads as 0, for the same reason as TextOf.
    return v.isValid() ? qint32(v.toLongLong()) : 0;
}

// The day of a session value: a date-time as it came in a session packet,
// or the client's text of one ("dd/MM/yyyy", a time of day after it).
QDate DiaDoValor(const QVariant &valor)
{
    // An invalid date makes MomentoBD keep the database's own day.
    if (!valor.isValid())
        return QDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    const QString texto = valor.toString().trimmed();
    // Only the first ten characters are parsed, so any time of day after the date is ignored. Text
    // that does not match the pattern gives an invalid date.
    return QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TdmGeralServer::TdmGeralServer(TServerSession &session) : TServerTableModule(session)
{
    // Providers from this table are placed first. map::emplace never replaces a key, so a repeated
    // name from ProvedoresCadastrosGerais leaves this table's provider in place.
    for (const TProviderDef &p : kProviders) {
        const QString name = QStringLiteral("dsp") + QLatin1String(p.Name);
        m_providers.emplace(name, std::make_unique<TServerDesignProvider>(
                                      session, name, QStringLiteral("sds") + QLatin1String(p.Name),
                                      QString::fromUtf8(p.Query)));
    }
    for (const auto &[nome, consulta] : ProvedoresCadastrosGerais()) {
        const QString name = QStringLiteral("dsp") + nome;
        m_providers.emplace(name, std::make_unique<TServerDesignProvider>(
                                      session, name, QStringLiteral("sds") + nome, consulta));
    }
    DeclaraTabela(AssinaturasGeralServer());
    RegisterMethods();
    RegisterSessionValues();
    RegisterServiceMethods();
    RegisterCampaignMethods();
    RegisterMailMethods();
    RegisterPasswordMethods();
}

TdmGeralServer::~TdmGeralServer() = default;

TServerProvider *TdmGeralServer::FindProvider(const QString &name)
{
    const auto it = m_providers.find(name);
    return it == m_providers.end() ? nullptr : it->second.get();
}

void TdmGeralServer::RegisterMethods()
{
    // Slot 0 is both in and out: it carries the client's version text in and whatever CriadmServer
    // left in it back, and the Boolean is the result.
    Serve(QStringLiteral("CriadmServer"), [this](TServerCall &c) {
        QString versao = c.Text(0);
        const bool ok = CriadmServer(versao);
        c.SetSlot(0, TWireValue::FromText(versao));
        c.SetResult(TWireValue::FromBoolean(ok));
    });
    Serve(QStringLiteral("FechaSds"), [this](TServerCall &c) { FechaSds(c.Text(0)); });
    Serve(QStringLiteral("AtualizaVarLogin"), [this](TServerCall &c) {
        // Slots 4 to 9 are read, filled by AtualizaVarLogin and written back, so the client's
        // variables receive the extension, modality, brand type, salesperson, department and
        // mechanic. Slots 0 to 3 (user, company, dealership, station address) are only inputs.
        QString ramal = c.Text(4), modalidade = c.Text(5), tipoMarca = c.Text(6);
        qint32 vendedor = c.Int32(7), departamento = c.Int32(8), mecanico = c.Int32(9);
        AtualizaVarLogin(c.Int32(0), c.Int32(1), c.Int32(2), c.Text(3), ramal, modalidade,
                         tipoMarca, vendedor, departamento, mecanico);
        c.SetSlot(4, TWireValue::FromText(ramal));
        c.SetSlot(5, TWireValue::FromText(modalidade));
        c.SetSlot(6, TWireValue::FromText(tipoMarca));
        c.SetSlot(7, TWireValue::FromInt32(vendedor));
        c.SetSlot(8, TWireValue::FromInt32(departamento));
        c.SetSlot(9, TWireValue::FromInt32(mecanico));
    });
    // The callback (slot 4) is the client's dialog channel: a failure is
    // reported there, and a numerator another session holds is offered
    // again while the user asks for it.
    Serve(QStringLiteral("BuscaProximoNumero"), [this](TServerCall &c) {
        // The dialog gets the requested key (company, dealership, table, field) and the signed-in
        // user, company and dealership. Numera runs the lambda, which reads the slots again on
        // each run; slot 5 is the increment.
        TNumeradorComDialogo numerador(c, 4, QStringLiteral("TdmGeralServer.BuscaProximoNumero"),
                                       {c.Int32(0), c.Int32(1), c.Text(2), c.Text(3)},
                                       {m_usuario, m_empresa, m_revenda});
        c.SetResult(TWireValue::FromInt32(numerador.Numera([&] {
            return BuscaProximoNumero(c.Int32(0), c.Int32(1), c.Text(2), c.Text(3), c.Int32(5));
        })));
    });
    // The connection object (slot 0) always comes as null: the session's
    // own connection is the one in the transaction.
    Serve(QStringLiteral("BuscaProximoNumeroTran"), [this](TServerCall &c) {
        // Slots 1 to 5 carry company, dealership, table, field and increment, in that order.
        c.SetResult(TWireValue::FromInt32(
            BuscaProximoNumeroTran(c.Int32(1), c.Int32(2), c.Text(3), c.Text(4), c.Int32(5))));
    });
    Serve(QStringLiteral("DataBD"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromText(DataBD())); });
    Serve(QStringLiteral("DataHoraBD"), [this](TServerCall &c) {
        // Slot 0 is DataBanco and slot 1 is FusoHorario.
        c.SetResult(TWireValue::FromText(DataHoraBD(c.Boolean(0), c.Boolean(1))));
    });
    Serve(QStringLiteral("PermissaoMenuA"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromDataPacket(PermissaoMenuA(c.Int32(0))));
    });
    Serve(QStringLiteral("PermissaoFuncaoA"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromDataPacket(PermissaoFuncaoA(c.Int32(0))));
    });
    Serve(QStringLiteral("MonitorAtivo"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(MonitorAtivo())); });
    Serve(QStringLiteral("RegistraMonitor"),
          [this](TServerCall &c) { RegistraMonitor(c.Text(0)); });
}

void TdmGeralServer::RegisterSessionValues()
{
    // Each helper registers a Get and a Set method for one member, e.g. "AtendeLigacao" gives
    // GetAtendeLigacao, which answers m_atendeLigacao, and SetAtendeLigacao, which stores slot 0
    // into it. The lambdas hold a pointer to the member, so they depend on the module staying
    // alive.
    const auto logico = [this](const char *nome, bool *valor) {
        Serve(QStringLiteral("Get") + QLatin1String(nome),
              [valor](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(*valor)); });
        Serve(QStringLiteral("Set") + QLatin1String(nome),
              [valor](TServerCall &c) { *valor = c.Boolean(0); });
    };
    const auto inteiro = [this](const char *nome, qint32 *valor) {
        Serve(QStringLiteral("Get") + QLatin1String(nome),
              [valor](TServerCall &c) { c.SetResult(TWireValue::FromInt32(*valor)); });
        Serve(QStringLiteral("Set") + QLatin1String(nome),
              [valor](TServerCall &c) { *valor = c.Int32(0); });
    };
    const auto texto = [this](const char *nome, QString *valor) {
        Serve(QStringLiteral("Get") + QLatin1String(nome),
              [valor](TServerCall &c) { c.SetResult(TWireValue::FromText(*valor)); });
        Serve(QStringLiteral("Set") + QLatin1String(nome),
              [valor](TServerCall &c) { *valor = c.Text(0); });
    };
    logico("AtendeLigacao", &m_atendeLigacao);
    logico("bPbFormularioEhNFe", &m_formularioEhNFe);
    inteiro("DDDLigacaoTelefonica", &m_dddLigacao);
    inteiro("NroLigacaoTelefonica", &m_nroLigacao);
    texto("sPbSerieNFe", &m_serieNFe);
    texto("sPbSerieNFeContingencia", &m_serieNFeContingencia);
    texto("sPbDepartamentoPromocao", &m_departamentoPromocao);
}

TSqlResult TdmGeralServer::Run(const QString &sql, const QVariantList &params)
{
    TSqliteDatabase &db = Session().Database();
    // The statement reaches the monitor before it runs, so a failing one still shows there.
    // Database errors are not caught here.
    Session().Trace().Add(sql);
    TSqlResult r;
    db.Execute(sql, params, &r);
    return r;
}

bool TdmGeralServer::CriadmServer(QString &pVersaoDll)
{
    return ConfereVersaoBanco(pVersaoDll);
}

void TdmGeralServer::FechaSds(const QString &pNomeSds)
{
    TServerDesignProvider::CloseDataSet(m_providers, pNomeSds, ClassName());
}

void TdmGeralServer::AtualizaVarLogin(qint32 pUsuario, qint32 pEmpresa, qint32 pRevenda,
                                      const QString &pIP, QString &pRamalUsuario,
                                      QString &pModalidade, QString &pTipoMarca,
                                      qint32 &pVendedorUsuario, qint32 &pDepartamentoUsuario,
                                      qint32 &pMecanicoUsuario)
{
    // An unknown user throws before any out-parameter is set and before the session's user,
    // company and dealership change.
    const TSqlResult usuario = Run(
        QStringLiteral("select RAMAL, MODALIDADE from GER_USUARIO where USUARIO = ?"), {pUsuario});
    if (usuario.Rows.isEmpty())
        throw EServerError(QStringLiteral("O usuário %1 não está cadastrado.").arg(pUsuario));
    pRamalUsuario = TextOf(usuario.Rows.first().value(0));
    pModalidade = TextOf(usuario.Rows.first().value(1));

    const TSqlResult marca = Run(QStringLiteral("select M.TIPO_MARCA from GER_REVENDA R "
                                                "left join GER_MARCA M on M.MARCA = R.MARCA "
                                                "where R.EMPRESA = ? and R.REVENDA = ?"),
                                 {pEmpresa, pRevenda});
    // With no dealership row the brand type is empty. The left join still returns the dealership's
    // row when it has no matching brand.
    pTipoMarca = marca.Rows.isEmpty() ? QString() : TextOf(marca.Rows.first().value(0));

    const TSqlResult revenda =
        Run(QStringLiteral("select VENDEDOR, DEPARTAMENTO, MECANICO from GER_USUARIO_REVENDA "
                           "where EMPRESA = ? and REVENDA = ? and USUARIO = ?"),
            {pEmpresa, pRevenda, pUsuario});
    // With no user-dealership row the list is empty, and salesperson, department and mechanic all
    // come out 0.
    const QVariantList valores = revenda.Rows.value(0);
    pVendedorUsuario = IntOf(valores.value(0));
    pDepartamentoUsuario = IntOf(valores.value(1));
    pMecanicoUsuario = IntOf(valores.value(2));

    // The station the user is signed in from; cleared again when the
    // program ends. A scheduled run signs in from no station: the address
    // of a person signed in elsewhere stays, and with it the one-session
    // check that names it.
    if (pIP != QLatin1String("999.999.999.999"))
        Run(QStringLiteral("update GER_USUARIO set IP = ? where USUARIO = ?"), {pIP, pUsuario});

    // These are kept for the numerator dialog and for MomentoBD's fallback lookup of the
    // dealership's hours; FinalizaGeral01 sets them back to 0.
    m_usuario = pUsuario;
    m_empresa = pEmpresa;
    m_revenda = pRevenda;
}

qint64 TdmGeralServer::FirstNumber(TSqliteDatabase &db, qint32 empresa, qint32 revenda,
                                   const QString &tabela, const QString &campo)
{
    // Names come from the catalog, never from the call.
    const auto table = TServerCatalog::FindTable(db, tabela);
    // A table or column unknown to the catalog makes numbering start at 1.
    const TCatalogColumn *column = table ? table->Find(campo) : nullptr;
    if (!column)
        return 1;
    QString sql = QStringLiteral("SELECT max(%1) FROM %2").arg(column->Name, table->Name);
    QVariantList params;
    // The numbers of one company (and dealership) are apart from the
    // others' only when the key says so: the column is part of the primary
    // key together with EMPRESA (and REVENDA). A key of its own (the audit
    // trail's LOG_CADASTROS, numbered as company 1 for every company) must
    // start above every row of the table, or the first insert of another
    // company's number would repeat a key.
    const auto naChave = [&](const TCatalogColumn *c) {
        // A company or dealership column counts as a filter only when both it and the numbered
        // column have a position in the primary key.
        return c && column->KeyPosition > 0 && c->KeyPosition > 0;
    };
    const TCatalogColumn *colEmpresa = table->Find(QStringLiteral("EMPRESA"));
    const TCatalogColumn *colRevenda = table->Find(QStringLiteral("REVENDA"));
    if (!naChave(colEmpresa))
        colEmpresa = nullptr;
    if (!naChave(colRevenda))
        colRevenda = nullptr;
    // Example: with key (EMPRESA, REVENDA, NUMERO), company 2 dealership 3 whose highest number is
    // 41 starts at 42. Key (EMPRESA, NUMERO) filters by company only. REVENDA in the key without
    // EMPRESA adds no filter at all.
    if (colEmpresa && colRevenda) {
        sql += QStringLiteral(" WHERE %1 = ? AND %2 = ?").arg(colEmpresa->Name, colRevenda->Name);
        params << empresa << revenda;
    } else if (colEmpresa) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(colEmpresa->Name);
        params << empresa;
    }
    TSqlResult r;
    Session().Trace().Add(sql);
    db.ExecuteNative(sql, params, &r);
    const QVariant highest = r.Rows.value(0).value(0);
    bool ok = false;
    const qint64 n = highest.toLongLong(&ok);
    // A maximum below 1, or one that does not read as a number, gives 1; otherwise the result is
    // the maximum plus one.
    return highest.isValid() && ok && n >= 1 ? n + 1 : 1;
}

qint32 TdmGeralServer::NextNumber(TSqliteDatabase &db, qint32 empresa, qint32 revenda,
                                  const QString &tabela, const QString &campo, qint32 incremento)
{
    // Both checks come before any statement runs, so a rejected call touches no table.
    if (incremento <= 0)
        throw EServerError(
            QStringLiteral("O incremento do numerador deve ser maior que zero (veio %1).")
                .arg(incremento));
    if (tabela.trimmed().isEmpty() || campo.trimmed().isEmpty())
        throw EServerError(QStringLiteral("O numerador precisa da tabela e do campo."));
    // The order matches the four placeholders of where: campo fills NUMERADOR and tabela fills
    // TABELA.
    const QVariantList key{empresa, revenda, campo, tabela};
    const QString where =
        QStringLiteral(" WHERE EMPRESA = ? AND REVENDA = ? AND NUMERADOR = ? AND TABELA = ?");

    TSqlResult r;
    const QString select = QStringLiteral("SELECT PROXIMO_NUMERO FROM GER_NUMERADOR") + where;
    Session().Trace().Add(select);
    db.ExecuteNative(select, key, &r);
    qint64 numero = 0;
    // On the key's first use the row is seeded from FirstNumber and inserted. The update below
    // then advances it, so the seeded value is the one handed out.
    if (r.Rows.isEmpty()) {
        numero = FirstNumber(db, empresa, revenda, tabela, campo);
        const QString insert =
            QStringLiteral("INSERT INTO GER_NUMERADOR (EMPRESA, REVENDA, TABELA, NUMERADOR, "
                           "PROXIMO_NUMERO) VALUES (?, ?, ?, ?, ?)");
        Session().Trace().Add(insert);
        db.ExecuteNative(insert, {empresa, revenda, tabela, campo, numero});
    } else {
        numero = r.Rows.first().value(0).toLongLong();
    }
    // Example: stored 2147483647 with increment 1 gives 2147483648, which is not above the limit.
    // It returns 2147483647 and stores 2147483648, and the next call then throws. Because the
    // increment is at least 1, every number returned fits qint32.
    if (numero + incremento > std::numeric_limits<qint32>::max() + qint64(1))
        throw EServerError(QStringLiteral("O numerador %1 de %2 (empresa %3, revenda %4) chegou ao "
                                          "maior número que o sistema aceita.")
                               .arg(campo, tabela)
                               .arg(empresa)
                               .arg(revenda));
    const QString update = QStringLiteral("UPDATE GER_NUMERADOR SET PROXIMO_NUMERO = ?") + where;
    Session().Trace().Add(update);
    // The new value comes first in the parameters because SET comes before WHERE. The number
    // returned is the one read, e.g. stored 10 with increment 5 returns 10 and leaves 15.
    db.ExecuteNative(update, QVariantList{numero + incremento} + key);
    return qint32(numero);
}

qint32 TdmGeralServer::InOwnTransaction(qint32 empresa, qint32 revenda, const QString &tabela,
                                        const QString &campo, qint32 incremento)
{
    TSqliteDatabase &db = Session().Database();
    try {
        db.BeginTransaction();
    } catch (const ESqliteError &e) {
        // Still a database failure: a lock held past the wait is offered
        // again to the user.
        throw e.WithContext(QStringLiteral("O numerador não conseguiu abrir sua transação"));
    }
    try {
        // The number is returned only after Commit succeeds, so a failed commit hands out nothing.
        const qint32 numero = NextNumber(db, empresa, revenda, tabela, campo, incremento);
        db.Commit();
        return numero;
    } catch (...) {
        // The failure that ended the numbering is the one reported.
        try {
            // The rollback runs only while a transaction is still open. Its own database error is
            // dropped so that throw; rethrows the failure that came first.
            if (db.InTransaction())
                db.Rollback();
        } catch (const ESqliteError &) {
        }
        throw;
    }
}

qint32 TdmGeralServer::BuscaProximoNumero(qint32 PEmpresa, qint32 PRevenda, const QString &PTabela,
                                          const QString &PCampo, qint32 PIncremento)
{
    // InOwnTransaction begins and commits its own transaction on the session's connection, so it
    // is refused while the session already has one open.
    if (Session().Database().InTransaction())
        throw EServerError(QStringLiteral(
            "BuscaProximoNumero não pode tomar um número fora da transação enquanto esta sessão "
            "tem uma transação aberta: use BuscaProximoNumeroTran."));
    return InOwnTransaction(PEmpresa, PRevenda, PTabela, PCampo, PIncremento);
}

qint32 TdmGeralServer::BuscaProximoNumeroTran(qint32 PEmpresa, qint32 PRevenda,
                                              const QString &PTabela, const QString &PCampo,
                                              qint32 PIncremento)
{
    TSqliteDatabase &db = Session().Database();
    // With no open transaction this behaves like BuscaProximoNumero. With one open, the counter's
    // update joins that transaction and is committed or rolled back with the caller's work.
    if (!db.InTransaction())
        return InOwnTransaction(PEmpresa, PRevenda, PTabela, PCampo, PIncremento);
    return NextNumber(db, PEmpresa, PRevenda, PTabela, PCampo, PIncremento);
}

QDateTime TdmGeralServer::DatabaseNow()
{
    const TSqlResult r = Run(QStringLiteral("select SYSDATE from DUAL"));
    const QDateTime agora = r.Rows.value(0).value(0).toDateTime();
    // A missing row or a value that does not read as a date-time ends the call with an error
    // rather than an invalid moment.
    if (!agora.isValid())
        throw EServerError(QStringLiteral("O banco de dados não informou a data e a hora."));
    return agora;
}

QString TdmGeralServer::DataBD()
{
    // Midnight of the database's day, as text.
    return TServerScalar::AsText(QDateTime(DatabaseNow().date(), QTime(0, 0)));
}

QString TdmGeralServer::DataHoraBD(bool DataBanco, bool FusoHorario)
{
    return TServerScalar::AsText(MomentoBD(DataBanco, FusoHorario));
}

QDateTime TdmGeralServer::MomentoBD(bool DataBanco, bool FusoHorario)
{
    const QDateTime agora = DatabaseNow();
    // Seconds are the finest the text carries.
    QDateTime resultado(agora.date(),
                        QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    // The session's own values, from the server's copy of the session; the
    // signed-in dealership's hours and the database's day until the
    // session has sent them.
    const auto *sessao = dynamic_cast<const TAplicacaoServer *>(
        Session().ExistingModule(QStringLiteral("TAplicacaoServer")));
    if (FusoHorario) {
        const QVariant horas =
            sessao ? sessao->Valor(QStringLiteral("QtdHorasDifServidor")) : QVariant();
        // The dealership's hours move the hands of the clock: on the day
        // summer time changes, elapsed time would land an hour off.
        if (horas.isValid()) {
            // The hours are rounded to whole hours before the shift, e.g. 2.6 becomes 3, which is
            // 10800 seconds moved on the clock.
            resultado =
                SomaSegundosNoRelogio(resultado, qint64(std::lround(horas.toDouble())) * 3600);
        } else if (m_empresa > 0) {
            const TSqlResult r =
                Run(QStringLiteral("select QDT_HORAS_DIF_SERVIDOR from GER_REVENDA "
                                   "where EMPRESA = ? and REVENDA = ?"),
                    {m_empresa, m_revenda});
            resultado =
                SomaSegundosNoRelogio(resultado, qint64(IntOf(r.Rows.value(0).value(0))) * 3600);
        }
    }
    // Only the day is replaced and the time of day is kept. An absent or unreadable
    // DataProcessamento leaves the database's day.
    if (!DataBanco) {
        QDate dia = agora.date();
        const QVariant processamento =
            sessao ? sessao->Valor(QStringLiteral("DataProcessamento")) : QVariant();
        if (const QDate lida = DiaDoValor(processamento); lida.isValid())
            dia = lida;
        resultado.setDate(dia);
    }
    return resultado;
}

QByteArray TdmGeralServer::Packet(const QString &sql, const QVariantList &params)
{
    const TSqlResult r = Run(sql, params);
    // The rows and columns of the result are encoded as the data packet the client receives.
    return DataPacketCodec::Encode(TServerPacket::FromResult(r, {}));
}

QByteArray TdmGeralServer::PermissaoMenuA(qint32 pUsuario)
{
    // union rather than union all drops a menu granted both directly and through the group for the
    // same company and dealership. Rows are ordered by menu, company and dealership.
    return Packet(QStringLiteral("select MENU, EMPRESA, REVENDA from GER_USUARIO_MENU "
                                 "where USUARIO = ? "
                                 "union "
                                 "select GM.MENU, GM.EMPRESA, GM.REVENDA from GER_GRUPO_MENU GM "
                                 "join GER_USUARIO U on U.GRUPO = GM.GRUPO "
                                 "where U.USUARIO = ? "
                                 "order by 1, 2, 3"),
                  {pUsuario, pUsuario});
}

QByteArray TdmGeralServer::PermissaoFuncaoA(qint32 PUsuario)
{
    return Packet(QStringLiteral("select FUNCAO from GER_FUNCAO_USUARIO where USUARIO = ? "
                                 "order by FUNCAO"),
                  {PUsuario});
}

bool TdmGeralServer::MonitorAtivo()
{
    // Answers whether the session's SQL monitor is on.
    return Session().Trace().Active();
}

void TdmGeralServer::RegistraMonitor(const QString &sPfRegistro)
{
    // The client's text is added to the session's monitor as a line of its own.
    Session().Trace().Add(sPfRegistro);
}

void TdmGeralServer::RegisterServiceMethods()
{
    Serve(QStringLiteral("SelQueryStr"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromText(SelQueryStr(c.Text(0)))); });
    Serve(QStringLiteral("SelQueryInt"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromInt32(SelQueryInt(c.Text(0)))); });
    Serve(QStringLiteral("ListaDLL"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromText(ListaDLL())); });
    Serve(QStringLiteral("FinalizaGeral01"), [this](TServerCall &) { FinalizaGeral01(); });
    Serve(QStringLiteral("SetsdsMenuAfterOpen"),
          [this](TServerCall &c) { SetsdsMenuAfterOpen(c.Boolean(0)); });
    // Both names run the same check with the same slots.
    for (const char *nome : {"PermissaoFuncao", "PermissaoFuncaoServer"})
        Serve(QLatin1String(nome), [this](TServerCall &c) {
            c.SetResult(TWireValue::FromBoolean(PermissaoFuncao(c.Int32(0), c.Int32(1))));
        });
    Serve(QStringLiteral("BuscaVendedorPorUsuario"), [this](TServerCall &c) {
        // Slot 3 is both in and out: it comes back with the department found, and the salesperson
        // is the result.
        qint32 departamento = c.Int32(3);
        const qint32 vendedor =
            BuscaVendedorPorUsuario(c.Int32(0), c.Int32(1), c.Int32(2), departamento);
        c.SetSlot(3, TWireValue::FromInt32(departamento));
        c.SetResult(TWireValue::FromInt32(vendedor));
    });
    Serve(QStringLiteral("BuscaUsuarioPorVendedor"), [this](TServerCall &c) {
        c.SetResult(
            TWireValue::FromInt32(BuscaUsuarioPorVendedor(c.Int32(0), c.Int32(1), c.Int32(2))));
    });
    // The callback (slot 8) has nothing to ask: the row is written or the
    // call fails.
    Serve(QStringLiteral("MensagemErro"), [this](TServerCall &c) {
        // Slots 0 to 7 are read; slot 8 is never read.
        MensagemErro(c.Text(0), c.Text(1), c.Text(2), c.Text(3), c.Int32(4), c.Int32(5), c.Int32(6),
                     c.Text(7));
    });
    Serve(QStringLiteral("SetaLigacaoTelefonica"),
          [this](TServerCall &c) { SetaLigacaoTelefonica(c.Int32(0), c.Int32(1)); });
}

QString TdmGeralServer::SelQueryStr(const QString &pCmd)
{
    const TSqlResult r = Run(pCmd);
    // With no row, or a row with no column, the answer is empty text; otherwise the first value is
    // converted to text.
    if (r.Rows.isEmpty() || r.Rows.first().isEmpty())
        return QString();
    return TServerScalar::AsText(r.Rows.first().first());
}

qint32 TdmGeralServer::SelQueryInt(const QString &pCmd)
{
    const TSqlResult r = Run(pCmd);
    // With no row or no column the answer is -1; otherwise the first value is converted to an
    // integer.
    if (r.Rows.isEmpty() || r.Rows.first().isEmpty())
        return -1;
    return TServerScalar::AsInteger(r.Rows.first().first());
}

QString TdmGeralServer::ListaDLL()
{
    // The server's libraries are the shared objects beside its program.
    const QDir pasta(QCoreApplication::applicationDirPath());
    // The first line names the server's folder, with a separator after it.
    QString lista = QStringLiteral("DLL pasta Server ") + QDir::toNativeSeparators(pasta.path()) +
                    QDir::separator() + u'\n';
    const QFileInfoList arquivos =
        pasta.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &arquivo : arquivos) {
        const QString nome = arquivo.fileName();
        // Hidden files are skipped. Kept names either end in ".so" or contain ".so.", as versioned
        // library names like "libx.so.1" do.
        if (nome.startsWith(u'.') || !(nome.endsWith(u".so") || nome.contains(u".so.")))
            continue;
        // The file system's time as it stands, without a change of zone.
        const QDateTime quando = arquivo.lastModified().toUTC();
        // Each line is the file name, a bar, and its modification time as text.
        lista +=
            nome + u'|' + TServerScalar::AsText(QDateTime(quando.date(), quando.time())) + u'\n';
    }
    return lista;
}

void TdmGeralServer::FinalizaGeral01()
{
    // Every dataset is closed and every session value of this module goes back to its starting
    // value, including the campaign values and the set of passwords already checked.
    for (auto &[nome, provider] : m_providers)
        provider->DataSet().Close();
    m_usuario = m_empresa = m_revenda = 0;
    m_atendeLigacao = m_formularioEhNFe = m_pbNulo = false;
    m_dddLigacao = m_nroLigacao = 0;
    m_serieNFe.clear();
    m_serieNFeContingencia.clear();
    m_departamentoPromocao.clear();
    m_nroCampanha = 0;
    m_tipoCampanha.clear();
    m_senhasConferidas.clear();
}

void TdmGeralServer::SetsdsMenuAfterOpen(bool pbNulo)
{
    m_pbNulo = pbNulo;
}

bool TdmGeralServer::PermissaoFuncao(qint32 PUsuario, qint32 PFuncao)
{
    // User 0 passes every function check without a query.
    if (PUsuario == 0)
        return true;
    return !Run(QStringLiteral("select 1 from GER_FUNCAO_USUARIO where USUARIO = ? and FUNCAO = ?"),
                {PUsuario, PFuncao})
                .Rows.isEmpty();
}

qint32 TdmGeralServer::BuscaVendedorPorUsuario(qint32 Empresa, qint32 Revenda, qint32 Usuario,
                                               qint32 &Departamento)
{
    const TSqlResult r =
        Run(QStringLiteral("select VENDEDOR, DEPARTAMENTO from GER_USUARIO_REVENDA "
                           "where EMPRESA = ? and REVENDA = ? and USUARIO = ?"),
            {Empresa, Revenda, Usuario});
    // With no row both the department and the salesperson come out 0.
    const QVariantList linha = r.Rows.value(0);
    Departamento = IntOf(linha.value(1));
    return IntOf(linha.value(0));
}

qint32 TdmGeralServer::BuscaUsuarioPorVendedor(qint32 Empresa, qint32 Revenda, qint32 Vendedor)
{
    // When several users share the salesperson the smallest user is returned; when none match the
    // answer is 0.
    const TSqlResult r = Run(QStringLiteral("select min(USUARIO) from GER_USUARIO_REVENDA "
                                            "where EMPRESA = ? and REVENDA = ? and VENDEDOR = ?"),
                             {Empresa, Revenda, Vendedor});
    return IntOf(r.Rows.value(0).value(0));
}

void TdmGeralServer::MensagemErro(const QString &PForm, const QString &PMens, const QString &PSQL,
                                  const QString &PEmesage, qint32 PUsuario, qint32 PEmpresa,
                                  qint32 PRevenda, const QString &PDataHora)
{
    const QString texto = PDataHora.trimmed();
    QDateTime quando;
    // The formats are tried from the longest down and the first that parses wins, so text with
    // only a date is stored at midnight.
    for (const char *forma : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        quando = QDateTime::fromString(texto, QLatin1String(forma));
        if (quando.isValid())
            break;
    }
    if (!quando.isValid())
        throw EServerError(QStringLiteral("A data e hora do erro \"%1\" não é válida (esperado "
                                          "dd/mm/aaaa hh:mm:ss).")
                               .arg(PDataHora));
    // The parameters follow the column order; VORN_DMS is always written as the constant 'N'.
    Run(QStringLiteral(
            "insert into GER_LOG_ERRO (USUARIO, DTA_ERRO, FORMULARIO, MENSAGEM, SQL, "
            "EMESSAGE, EMPRESA, REVENDA, VORN_DMS) values (?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
        {PUsuario, quando, PForm, PMens, PSQL, PEmesage, PEmpresa, PRevenda});
}

void TdmGeralServer::SetaLigacaoTelefonica(qint32 DDD, qint32 Numero)
{
    // These are the same values that GetDDDLigacaoTelefonica and GetNroLigacaoTelefonica answer.
    m_dddLigacao = DDD;
    m_nroLigacao = Numero;
}

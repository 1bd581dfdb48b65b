#include "TBancoRedirecionador.h"

#include "EServerError.h"
#include "ESqliteError.h"

namespace
{

// Sizes and types as the client's server list declares its fields.
const QString kCriaTabela = QStringLiteral("CREATE TABLE IF NOT EXISTS REDIRECIONA_SERVIDOR ("
                                           " PROGRAM VARCHAR2(30) NOT NULL,"
                                           " HOSTNAME VARCHAR2(100) NOT NULL,"
                                           " PORT VARCHAR2(10) NOT NULL,"
                                           " STATUS VARCHAR2(1) NOT NULL,"
                                           " MEM_USAGE FLOAT,"
                                           " MEM_PROGRAM INTEGER,"
                                           " LAST_UPDATE DATE,"
                                           " PRIMARY KEY (PROGRAM, HOSTNAME, PORT))");

const QString kColunas =
    QStringLiteral("PROGRAM, HOSTNAME, PORT, STATUS, MEM_USAGE, MEM_PROGRAM, LAST_UPDATE");

} // namespace

TBancoRedirecionador::TBancoRedirecionador(const QString &arquivo, int busyTimeoutMs)
{
    TSqliteDatabase::Options o;
    o.BusyTimeoutMs = busyTimeoutMs;
    o.OracleDialect = false;
    o.CreateSchema = false;
    m_db.Open(arquivo, o);
    Executa(kCriaTabela);
}

void TBancoRedirecionador::Executa(const QString &sql, const QVariantList &params,
                                   TSqlResult *result)
{
    try {
        m_db.Execute(sql, params, result);
    } catch (const ESqliteError &e) {
        throw e.WithContext(QStringLiteral("Lista de servidores"));
    }
}

void TBancoRedirecionador::Registra(const TServidorRegistrado &s)
{
    bool portaOk = false;
    const int porta = s.Porta.trimmed().toInt(&portaOk);
    if (s.Programa.trimmed().isEmpty() || s.Programa.size() > 30)
        throw EServerError(QStringLiteral("Registro de servidor: programa inválido."));
    if (s.Host.trimmed().isEmpty() || s.Host.size() > 100)
        throw EServerError(QStringLiteral("Registro de servidor: nome de máquina inválido."));
    if (!portaOk || porta < 1 || porta > 65535)
        throw EServerError(
            QStringLiteral("Registro de servidor: porta inválida: \"%1\".").arg(s.Porta));
    if (s.Status != QLatin1String("A") && s.Status != QLatin1String("I"))
        throw EServerError(
            QStringLiteral("Registro de servidor: situação inválida: \"%1\".").arg(s.Status));
    Executa(QStringLiteral("INSERT INTO REDIRECIONA_SERVIDOR (") + kColunas +
                QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?) "
                               "ON CONFLICT (PROGRAM, HOSTNAME, PORT) DO UPDATE SET "
                               "STATUS = excluded.STATUS, MEM_USAGE = excluded.MEM_USAGE, "
                               "MEM_PROGRAM = excluded.MEM_PROGRAM, "
                               "LAST_UPDATE = excluded.LAST_UPDATE"),
            {s.Programa.trimmed(), s.Host.trimmed(), QString::number(porta), s.Status, s.MemUso,
             s.MemPrograma,
             s.Atualizacao.isValid() ? s.Atualizacao : QDateTime::currentDateTime()});
}

TSqlResult TBancoRedirecionador::Lista()
{
    TSqlResult r;
    Executa(QStringLiteral("SELECT ") + kColunas +
                QStringLiteral(" FROM REDIRECIONA_SERVIDOR ORDER BY PROGRAM, HOSTNAME, PORT"),
            {}, &r);
    return r;
}

QList<TServidorRegistrado> TBancoRedirecionador::Servidores()
{
    QList<TServidorRegistrado> lista;
    const TSqlResult r = Lista();
    for (const QVariantList &row : r.Rows) {
        TServidorRegistrado s;
        s.Programa = row.value(0).toString();
        s.Host = row.value(1).toString();
        s.Porta = row.value(2).toString();
        s.Status = row.value(3).toString();
        s.MemUso = row.value(4).toDouble();
        s.MemPrograma = row.value(5).toLongLong();
        s.Atualizacao = row.value(6).toDateTime();
        lista.append(s);
    }
    return lista;
}

void TBancoRedirecionador::MarcaInativo(const TServidorRegistrado &s)
{
    Executa(QStringLiteral("UPDATE REDIRECIONA_SERVIDOR SET STATUS = 'I' "
                           "WHERE PROGRAM = ? AND HOSTNAME = ? AND PORT = ?"),
            {s.Programa, s.Host, s.Porta});
}

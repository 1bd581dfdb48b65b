/*
 * Fills the demo mail window: where GER_USUARIO has the interval column, users 1 to 3 get it set,
 * then five messages among users 1, 2 and 3 are written through the insere callback, each dated a
 * few days back from today.
 */
#include "TDemoData.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

void TDemoData::FillCorreio(TSqliteDatabase &db, const TInsere &insere)
{
    // Every everyday user looks for new mail every 5 minutes (where the
    // schema keeps the interval).
    const auto usuarios = TServerCatalog::FindTable(db, QStringLiteral("GER_USUARIO"));
    // Without the table or the column only this update is skipped; the messages below are still
    // inserted.
    if (usuarios && usuarios->Find(QStringLiteral("INTERVALO_MSG")))
        db.ExecuteNative(QStringLiteral("UPDATE GER_USUARIO SET INTERVALO_MSG = 5 "
                                        "WHERE USUARIO IN (1, 2, 3)"));
    // Recent days, so that the mail window's last-30-days view shows them.
    const QDate hoje = QDate::currentDate();
    // DiasAtras is subtracted from today and Hora is parsed as HH:mm:ss, so the first entry
    // becomes three days ago at 09:15; the oldest message, five days back, stays well inside the
    // 30-day view.
    const struct {
        int DiasAtras;
        const char *Hora;
        int Origem, Destino;
        const char *Situacao, *Assunto, *Mensagem;
    } mensagens[] = {
        {3, "09:15:00", 3, 2, "L", "Fechamento do mês",
         "Bom dia,\n\nLembre de conferir as notas da filial antes do fechamento.\n\nGerente da "
         "Filial"},
        {1, "14:30:00", 1, 2, "N", "Troca de série",
         "A nota 1001 precisa ir para a série correta. Pode verificar hoje?\n\nAdministrador"},
        {0, "08:05:00", 3, 2, "N", "Contato do cliente",
         "O contato 2 ligou pedindo a segunda via da nota.\n\nGerente da Filial"},
        {2, "16:45:00", 2, 3, "N", "RESPOSTA: Fechamento do mês",
         "Conferido. As notas da filial estão certas.\n\nFaturista da Matriz"},
        {5, "11:00:00", 2, 1, "L", "Acesso ao sistema",
         "Preciso de acesso à troca de contato da nota.\n\nFaturista da Matriz"},
    };
    // Subject and body are read as UTF-8 because they hold accented text; the status letters are
    // read as Latin-1.
    for (const auto &m : mensagens)
        insere(QStringLiteral("GER_MENSAGEM"),
               {{QStringLiteral("DTA_MENSAGEM"),
                 QDateTime(hoje.addDays(-m.DiasAtras),
                           QTime::fromString(QLatin1String(m.Hora), QStringLiteral("HH:mm:ss")))},
                {QStringLiteral("USUARIO_ORIGEM"), m.Origem},
                {QStringLiteral("USUARIO_DESTINO"), m.Destino},
                {QStringLiteral("ASSUNTO"), QString::fromUtf8(m.Assunto)},
                {QStringLiteral("MENSAGEM"), QString::fromUtf8(m.Mensagem)},
                {QStringLiteral("SITUACAO"), QLatin1String(m.Situacao)}});
}

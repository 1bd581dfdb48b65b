#include "TServerVersion.h"

#include "EServerError.h"
#include "ESqliteError.h"
#include "TMigracoes.h"
#include "TSqliteDatabase.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#ifndef OMBRIL_VERSAO_SERVIDOR
#error "OMBRIL_VERSAO_SERVIDOR (the build version) must be defined by the build"
#endif

namespace
{

// The build stamp of a program: "dd/mm/yyyy - hh:nn" (the blanks and the
// dash around it may vary, seconds may follow); invalid when it is none.
QDateTime BuildStamp(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*(?:-\s*)?(\d{1,2}):(\d{2})(?::(\d{2}))?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

} // namespace

QString TServerVersion::ServerVersion()
{
    return QStringLiteral(OMBRIL_VERSAO_SERVIDOR);
}

QString TServerVersion::SupportedDatabaseVersion()
{
    // Every step of the schema records its number in GER_DBVERSAO.
    return QString::number(TMigracoes::DoServidor().VersaoFinal());
}

int TServerVersion::CompareVersions(const QString &a, const QString &b)
{
    const QStringList x = a.trimmed().split(u'.');
    const QStringList y = b.trimmed().split(u'.');
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i) {
        const QString p = i < x.size() ? x[i].trimmed() : QStringLiteral("0");
        const QString q = i < y.size() ? y[i].trimmed() : QStringLiteral("0");
        bool okP = false, okQ = false;
        const qlonglong np = p.toLongLong(&okP);
        const qlonglong nq = q.toLongLong(&okQ);
        int c = 0;
        if (okP && okQ)
            c = np < nq ? -1 : (np > nq ? 1 : 0);
        else
            c = QString::compare(p, q);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

QString TServerVersion::DatabaseVersion(TSqliteDatabase &db)
{
    TSqlResult r;
    try {
        db.ExecuteNative(QStringLiteral("SELECT VERSAO FROM GER_DBVERSAO"), {}, &r);
    } catch (const ESqliteError &e) {
        throw e.WithContext(QStringLiteral("A versão do banco de dados não pôde ser lida"));
    }
    QString highest;
    for (const QVariantList &row : r.Rows) {
        const QString v = row.value(0).toString().trimmed();
        if (highest.isEmpty() || CompareVersions(v, highest) > 0)
            highest = v;
    }
    return highest;
}

bool TServerVersion::DatabaseSupported(TSqliteDatabase &db)
{
    return CompareVersions(DatabaseVersion(db), SupportedDatabaseVersion()) <= 0;
}

void TServerVersion::CheckProgram(TSqliteDatabase &db, const QString &program, const QString &build)
{
    TSqlResult r;
    try {
        db.ExecuteNative(
            QStringLiteral("SELECT VERSAO_MINIMA FROM GER_VERSAO_PROGRAMA WHERE PROGRAMA = ?"),
            {program.trimmed().toUpper()}, &r);
    } catch (const ESqliteError &e) {
        throw e.WithContext(QStringLiteral("As versões aceitas dos programas não puderam ser "
                                           "lidas"));
    }
    if (r.Rows.isEmpty())
        return;
    const QString minimumText = r.Rows.first().value(0).toString();
    const QDateTime minimum = BuildStamp(minimumText);
    const QDateTime stamp = BuildStamp(build);
    if (!minimum.isValid())
        throw EServerError(QStringLiteral("A versão mínima \"%1\" cadastrada para o programa %2 "
                                          "não é válida (esperado dd/mm/aaaa - hh:mm).")
                               .arg(minimumText, program));
    if (!stamp.isValid())
        throw EServerError(QStringLiteral("A versão \"%1\" do programa %2 não é reconhecida por "
                                          "este servidor de aplicação.")
                               .arg(build, program));
    if (stamp < minimum)
        throw EServerError(QStringLiteral("A versão %1 do programa %2 está desatualizada: este "
                                          "servidor de aplicação aceita a versão %3 ou mais "
                                          "nova. Atualize o programa.")
                               .arg(build.trimmed(), program, minimumText.trimmed()));
}

#include "TDemoData.h"

#include "ESqliteError.h"

#include "EServerError.h"
#include "TServerCatalog.h"
#include "TSqliteDatabase.h"
#include "ZDUtils01.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace
{

using TLinha = QList<QPair<QString, QVariant>>;

// Sets the columns of one row that the table has; nothing when it has
// none of them.
void Atualiza(TSqliteDatabase &db, const QString &tabela, const TLinha &valores,
              const QString &onde)
{
    const auto t = TServerCatalog::FindTable(db, tabela);
    if (!t)
        return;
    QStringList sets;
    QVariantList params;
    for (const auto &[coluna, valor] : valores)
        if (const TCatalogColumn *c = t->Find(coluna)) {
            sets << c->Name + QStringLiteral(" = ?");
            params << valor;
        }
    if (sets.isEmpty())
        return;
    try {
        db.ExecuteNative(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(t->Name, sets.join(QStringLiteral(", ")), onde),
                         params);
    } catch (const ESqliteError &e) {
        throw e.WithContext(tabela);
    }
}

// One demo user with the demo password, in its own state.
struct TUsuarioDemo {
    int Usuario;
    const char *Login, *Nome, *Ativo, *Bloqueado, *PrimeiroAcesso, *SessaoUnica;
    int DiasDesdeTroca;
};

} // namespace

void TDemoData::FillLogin(TSqliteDatabase &db, const TInsere &insere)
{
    const QDate hoje = QDate::currentDate();
    const auto dia = [](const QDate &d) { return QDateTime(d, QTime(0, 0)); };
    // The password policy of the installation: periodic change every 90
    // days (warned 5 days before), new users change the password at first
    // access, the last 3 passwords may not come back; case does not count.
    Atualiza(db, QStringLiteral("GER_REVENDA"),
             {{QStringLiteral("TROCA_SENHA_PERIODICA"), QStringLiteral("S")},
              {QStringLiteral("QTDE_DIAS_TROCA_SENHA"), 90},
              {QStringLiteral("QTDE_DIAS_AVISA_TROCA"), 5},
              {QStringLiteral("TROCA_SENHA_USR_NOVO"), QStringLiteral("S")},
              {QStringLiteral("CRITERIO_SEGURANCA_SENHA"), QStringLiteral("0")},
              {QStringLiteral("USA_CONTROLE_SENHAS"), QStringLiteral("S")},
              {QStringLiteral("NRO_SENHAS_UTILIZADAS"), 3}},
             QStringLiteral("EMPRESA = 1 AND REVENDA = 1"));
    // The stock was closed at the end of last month, so this month is the
    // one the processing date may be in.
    const QDate encerramento = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    for (const auto &[empresa, revenda] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}})
        insere(QStringLiteral("PEC_PARAMETRO"),
               {{QStringLiteral("EMPRESA"), empresa},
                {QStringLiteral("REVENDA"), revenda},
                {QStringLiteral("DATA_ENCERRAMENTO"), dia(encerramento)}});
    // Function 247: a processing date other than the server's day.
    insere(QStringLiteral("GER_FUNCAO"),
           {{QStringLiteral("FUNCAO"), 247},
            {QStringLiteral("DES_FUNCAO"), QStringLiteral("Alterar a data de processamento")}});
    insere(QStringLiteral("GER_FUNCAO_USUARIO"),
           {{QStringLiteral("FUNCAO"), 247}, {QStringLiteral("USUARIO"), 1}});

    const QString senha = DLL_Cript(QString::fromLatin1(SenhaDemo));
    const TUsuarioDemo usuarios[] = {
        {10, "BLOQUEADO", "Usuário bloqueado", "S", "S", "N", "N", 0},
        {11, "INATIVO", "Usuário inativo", "N", "N", "N", "N", 0},
        {12, "EXPIRADO", "Senha expirada", "S", "N", "N", "N", 120},
        {13, "NOVO", "Primeiro acesso", "S", "N", "S", "N", 0},
        {14, "VARIAS", "Várias revendas", "S", "N", "N", "N", 0},
        {15, "UNICA", "Sessão única já aberta", "S", "N", "N", "S", 0},
        {16, "SEMREVENDA", "Sem revenda", "S", "N", "N", "N", 0},
    };
    for (const TUsuarioDemo &u : usuarios) {
        insere(QStringLiteral("GER_USUARIO"),
               {{QStringLiteral("USUARIO"), u.Usuario},
                {QStringLiteral("LOGIN"), QLatin1String(u.Login)},
                {QStringLiteral("NOME"), QString::fromUtf8(u.Nome)},
                {QStringLiteral("SENHA"), senha},
                {QStringLiteral("ATIVO"), QLatin1String(u.Ativo)},
                {QStringLiteral("BLOQUEADO"), QLatin1String(u.Bloqueado)},
                {QStringLiteral("GERENTE"), QStringLiteral("N")},
                {QStringLiteral("STATUS"), QStringLiteral("A")},
                {QStringLiteral("DTA_ULT_TROCA_SENHA"), dia(hoje.addDays(-u.DiasDesdeTroca))},
                {QStringLiteral("ALTERA_SENHA_PRIMEIRO_ACESSO"), QLatin1String(u.PrimeiroAcesso)},
                {QStringLiteral("UTILIZAR_SESSAO_UNICA"), QLatin1String(u.SessaoUnica)},
                // The single-session user is signed in on another station.
                {QStringLiteral("IP"),
                 u.Usuario == 15 ? QVariant(QStringLiteral("10.0.0.20")) : QVariant()}});
        if (u.Usuario == 16)
            continue;
        insere(QStringLiteral("GER_USUARIO_REVENDA"),
               {{QStringLiteral("EMPRESA"), 1},
                {QStringLiteral("REVENDA"), 1},
                {QStringLiteral("USUARIO"), u.Usuario},
                {QStringLiteral("PADRAO"), QStringLiteral("S")}});
    }
    // The user of several dealerships also works at the branch and at the
    // other company.
    for (const auto &[empresa, revenda] : {std::pair{1, 2}, std::pair{2, 1}})
        insere(QStringLiteral("GER_USUARIO_REVENDA"),
               {{QStringLiteral("EMPRESA"), empresa},
                {QStringLiteral("REVENDA"), revenda},
                {QStringLiteral("USUARIO"), 14},
                {QStringLiteral("PADRAO"), QStringLiteral("N")}});
    // ... whose session there lasts until tomorrow.
    insere(QStringLiteral("GER_SESSAO_USUARIO"),
           {{QStringLiteral("USUARIO"), 15},
            {QStringLiteral("EMPRESA"), 1},
            {QStringLiteral("REVENDA"), 1},
            {QStringLiteral("NOME_APLICATIVO"), QStringLiteral("ombril")},
            {QStringLiteral("DTA_VALIDADE"), QDateTime(hoje.addDays(1), QTime(12, 0))},
            {QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("N")}});
}

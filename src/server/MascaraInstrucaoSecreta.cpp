#include "MascaraInstrucaoSecreta.h"

#include "MascaraSegredos.h"
#include "SqlTokenizer.h"

#include <algorithm>

namespace
{

// A name as the statement writes it, bare or in any of its quotes, or a
// parameter's name, without its quotes or colon.
QString NomeDoToken(const SqlToken &t)
{
    if (t.kind == SqlToken::Parameter)
        return t.text.startsWith(u':') ? t.text.mid(1) : t.text;
    return t.name();
}

} // namespace

QString MascaraInstrucaoSecreta(const QString &sql,
                                const std::function<bool(const QString &tabela)> &tabelaSecreta)
{
    std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    bool secreta = false;
    for (const SqlToken &t : tokens) {
        const QString nome = NomeDoToken(t);
        if (!nome.isEmpty() && NomeSecreto(nome)) {
            secreta = true;
            break;
        }
    }
    if (!secreta && tabelaSecreta) {
        const QStringList escritas = SqlTokenizer::writtenTables(sql);
        secreta = std::any_of(escritas.begin(), escritas.end(), tabelaSecreta);
    }
    if (!secreta)
        return MascaraSegredos(sql);
    for (SqlToken &t : tokens) {
        if (t.kind == SqlToken::String)
            t.text = QStringLiteral("'*****'");
        else if (t.kind == SqlToken::Number)
            t.text = QStringLiteral("*****");
    }
    return MascaraSegredos(SqlTokenizer::join(tokens));
}

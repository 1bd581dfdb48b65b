#include "MascaraInstrucaoSecreta.h"

#include "MascaraSegredos.h"
#include "SqlTokenizer.h"

#include <algorithm>

namespace
{

// A name as the statement writes it, bare or in any of its quotes (or as
// a 'text' in a name's place), or a parameter's name, without its quotes
// or colon.
QString NomeDoToken(const SqlToken &t, bool lugarDeNome)
{
    if (t.kind == SqlToken::Parameter)
        return t.text.startsWith(u':') ? t.text.mid(1) : t.text;
    return lugarDeNome ? t.tableName() : t.name();
}

} // namespace

QString MascaraInstrucaoSecreta(const QString &sql,
                                const std::function<bool(const QString &tabela)> &tabelaSecreta)
{
    std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    // Which tokens stand in a table's place, where a 'text' is the table's
    // name and no value: it stays in the trace. Only outside parentheses
    // (the statement's own table, a schema before it), so that no text a
    // function takes after a FROM can pass for one.
    std::vector<bool> lugarDeNome(tokens.size(), false);
    int profundidade = 0;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const SqlToken &antes = tokens[i - 1];
        if (antes.kind == SqlToken::OpenParen)
            ++profundidade;
        else if (antes.kind == SqlToken::CloseParen)
            --profundidade;
        if (profundidade != 0)
            continue;
        lugarDeNome[i] = antes.kind == SqlToken::Dot
                             ? i >= 2 && lugarDeNome[i - 2]
                             : SqlTokenizer::beforeName(antes.kind, antes.text);
    }
    bool secreta = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const QString nome = NomeDoToken(tokens[i], lugarDeNome[i]);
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
    for (size_t i = 0; i < tokens.size(); ++i) {
        SqlToken &t = tokens[i];
        if (t.kind == SqlToken::String && !lugarDeNome[i])
            t.text = QStringLiteral("'*****'");
        else if (t.kind == SqlToken::Number)
            t.text = QStringLiteral("*****");
    }
    return MascaraSegredos(SqlTokenizer::join(tokens));
}

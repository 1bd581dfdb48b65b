#include "MascaraInstrucaoSecreta.h"

#include "MascaraSegredos.h"
#include "SqlTokenizer.h"

#include <algorithm>

namespace
{

// A name as the statement writes it, bare or quoted, without its quotes.
QString NomeDoToken(const SqlToken &t)
{
    if (t.kind == SqlToken::Word || t.kind == SqlToken::Parameter) {
        QString nome = t.text;
        if (nome.startsWith(u':'))
            nome.remove(0, 1);
        return nome;
    }
    if (t.kind == SqlToken::QuotedName && t.text.size() >= 2) {
        QString nome = t.text.mid(1, t.text.endsWith(u'"') ? t.text.size() - 2 : -1);
        return nome.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return QString();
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

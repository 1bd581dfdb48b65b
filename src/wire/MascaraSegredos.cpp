#include "MascaraSegredos.h"

#include <QRegularExpression>
#include <QStringList>

namespace
{

const QString kMascara = QStringLiteral("'*****'");

// Parts of a name that make it secret (see NomeSecreto), compared with the
// name upper-cased and without "_" and "-".
const char *const kPartesSecretas[] = {"SENHA",  "PASSWORD",     "PASSWD",       "TOKEN",
                                       "SECRET", "SEGREDO",      "CHAVEPRIVADA", "PRIVATEKEY",
                                       "APIKEY", "AUTHORIZATION"};

// Columns whose values are secrets in clear (see ColunaSecreta).
const char *const kColunasSecretas[] = {"SENHA_EMAIL", "SENHA_SMS", "NFE_SENHA_EMAIL",
                                        "NFS_SENHA_EMAIL"};

// A quoted SQL literal with its doubled inner quotes.
const QString kLiteral = QStringLiteral("'(?:[^']|'')*'");

// Splits a parenthesised list at its top-level commas, minding literals and
// nested parentheses. `inicio` is just after the "("; `fim` gets the
// position of the matching ")" (-1 when it does not close).
QList<QPair<qsizetype, qsizetype>> ItensLista(const QString &t, qsizetype inicio, qsizetype &fim)
{
    QList<QPair<qsizetype, qsizetype>> itens;
    int nivel = 0;
    bool aspas = false;
    qsizetype comeco = inicio;
    for (qsizetype i = inicio; i < t.size(); ++i) {
        const QChar c = t[i];
        if (aspas) {
            if (c == u'\'') {
                if (i + 1 < t.size() && t[i + 1] == u'\'')
                    ++i;
                else
                    aspas = false;
            }
            continue;
        }
        if (c == u'\'') {
            aspas = true;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            if (nivel == 0) {
                itens.append({comeco, i});
                fim = i;
                return itens;
            }
            --nivel;
        } else if (c == u',' && nivel == 0) {
            itens.append({comeco, i});
            comeco = i + 1;
        }
    }
    fim = -1;
    return {};
}

// INSERT INTO t (c1, SENHA, ...) VALUES (v1, 'x', ...): the values in the
// places of secret columns.
QString MascaraInsert(QString t)
{
    static const QRegularExpression insert(QStringLiteral(R"(\binsert\s+into\s+[\w$#."]+\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral(R"(^\s*values\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    qsizetype desde = 0;
    for (;;) {
        const auto m = insert.match(t, desde);
        if (!m.hasMatch())
            return t;
        desde = m.capturedEnd();
        qsizetype fimColunas = -1;
        const auto colunas = ItensLista(t, m.capturedEnd(), fimColunas);
        if (fimColunas < 0)
            return t;
        const auto v = values.match(t.mid(fimColunas + 1));
        if (!v.hasMatch())
            continue;
        const qsizetype inicioValores = fimColunas + 1 + v.capturedEnd();
        qsizetype fimValores = -1;
        const auto valores = ItensLista(t, inicioValores, fimValores);
        if (fimValores < 0 || valores.size() != colunas.size())
            continue;
        // From the last, so that earlier positions stay good.
        for (qsizetype i = colunas.size() - 1; i >= 0; --i) {
            QString coluna = t.mid(colunas[i].first, colunas[i].second - colunas[i].first);
            coluna.remove(u'"');
            if (!NomeSecreto(coluna.trimmed()))
                continue;
            const QString valor = t.mid(valores[i].first, valores[i].second - valores[i].first);
            static const QRegularExpression literal(kLiteral);
            QString mascarado = valor;
            mascarado.replace(literal, kMascara);
            t.replace(valores[i].first, valores[i].second - valores[i].first, mascarado);
        }
        desde = inicioValores;
    }
}

// The arguments of a traced call "Class.Method(a, b, ...)": texts are
// single-quoted with doubled inner quotes, JSON values written as they are;
// split at the commas outside texts, JSON strings and brackets.
QStringList ArgumentosChamada(const QString &lista, bool &ok)
{
    QStringList args;
    QString atual;
    int nivel = 0;
    QChar aspas; // the quote of the text or JSON string we are in, if any
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QChar c = lista[i];
        atual.append(c);
        if (aspas == u'\'') {
            if (c == u'\'') {
                if (i + 1 < lista.size() && lista[i + 1] == u'\'')
                    atual.append(lista[++i]);
                else
                    aspas = QChar();
            }
            continue;
        }
        if (aspas == u'"') {
            if (c == u'\\' && i + 1 < lista.size())
                atual.append(lista[++i]);
            else if (c == u'"')
                aspas = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspas = c;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++nivel;
        } else if (c == u')' || c == u']' || c == u'}') {
            --nivel;
        } else if (c == u',' && nivel == 0) {
            atual.chop(1);
            args << atual.trimmed();
            atual.clear();
        }
    }
    ok = aspas.isNull() && nivel == 0;
    if (!atual.trimmed().isEmpty() || !args.isEmpty())
        args << atual.trimmed();
    return args;
}

// Name('x', ...) where Name is secret, inside a longer text (a log line
// that quotes a call): every literal among its arguments.
QString MascaraChamadasSecretas(QString t)
{
    static const QRegularExpression chamada(QStringLiteral(R"(\b(\w+)\s*\()"));
    static const QRegularExpression literal(kLiteral);
    qsizetype desde = 0;
    for (;;) {
        const auto m = chamada.match(t, desde);
        if (!m.hasMatch())
            return t;
        desde = m.capturedEnd();
        if (!NomeSecreto(m.captured(1)))
            continue;
        qsizetype fim = -1;
        ItensLista(t, m.capturedEnd(), fim);
        if (fim < 0)
            continue;
        QString argumentos = t.mid(m.capturedEnd(), fim - m.capturedEnd());
        argumentos.replace(literal, kMascara);
        t.replace(m.capturedEnd(), fim - m.capturedEnd(), argumentos);
        desde = m.capturedEnd() + argumentos.size();
    }
}

// Every match of `padrao` in `texto` whose capture `nome` is a secret name
// has its capture `valor` replaced by `mascara`.
QString MascaraOnde(const QString &texto, const QRegularExpression &padrao, int nome, int valor,
                    const QString &mascara)
{
    QString saida;
    qsizetype desde = 0;
    auto it = padrao.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!NomeSecreto(m.captured(nome)))
            continue;
        saida += QStringView(texto).mid(desde, m.capturedStart(valor) - desde);
        saida += mascara;
        desde = m.capturedEnd(valor);
    }
    saida += QStringView(texto).mid(desde);
    return saida;
}

// A statement's text, or any text that is not a traced call.
QString MascaraSQL(const QString &texto)
{
    // name = 'x', name <> 'x', name = FUNCTION('x')
    static const QRegularExpression depois(
        QStringLiteral(R"(\b(\w+)\s*(?:=|<>|!=|:=)\s*(?:\w+\s*\(\s*)?()") + kLiteral + u')',
        QRegularExpression::CaseInsensitiveOption);
    // 'x' = name
    static const QRegularExpression antes(u'(' + kLiteral +
                                          QStringLiteral(R"()\s*(?:=|<>|!=)\s*(\w+)\b)"));
    // "name": "x"
    static const QRegularExpression json(
        QStringLiteral(R"re("([\w-]+)"\s*:\s*("(?:[^"\\]|\\.)*"))re"));
    // name=x, unquoted, up to a blank, ";" or "," (not a function's name)
    static const QRegularExpression par(QStringLiteral(R"(\b([\w-]+)=([^;,\s'"()]++)(?!\())"));

    QString t = MascaraChamadasSecretas(MascaraInsert(texto));
    t = MascaraOnde(t, depois, 1, 2, kMascara);
    t = MascaraOnde(t, antes, 2, 1, kMascara);
    t = MascaraOnde(t, json, 1, 2, QStringLiteral("\"*****\""));
    t = MascaraOnde(t, par, 1, 2, QStringLiteral("*****"));
    return t;
}

} // namespace

bool NomeSecreto(const QString &nome)
{
    QString n = nome.toUpper();
    n.remove(u'_');
    n.remove(u'-');
    // AutenticacaoTalmora answers the payment gateway's token itself.
    if (n == QLatin1String("KEY") || n == QLatin1String("AUTENTICACAOTALMORA"))
        return true;
    for (const char *parte : kPartesSecretas)
        if (n.contains(QLatin1String(parte)))
            return true;
    return false;
}

QString MascaraSegredos(const QString &texto)
{
    static const QRegularExpression chamada(QStringLiteral(R"(^(\w+\.(\w+))\((.*)\)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto m = chamada.match(texto);
    if (!m.hasMatch())
        return MascaraSQL(texto);
    bool ok = false;
    QStringList args = ArgumentosChamada(m.captured(3), ok);
    if (!ok)
        return MascaraSQL(texto);
    // A method about a secret: none of its texts is shown.
    const bool metodoSenha = NomeSecreto(m.captured(2));
    for (QString &a : args) {
        if (a.size() >= 2 && a.startsWith(u'\'') && a.endsWith(u'\'')) {
            if (metodoSenha) {
                a = kMascara;
                continue;
            }
            // The statement inside the text, masked as it was sent.
            QString interno = a.mid(1, a.size() - 2);
            interno.replace(QStringLiteral("''"), QStringLiteral("'"));
            interno = MascaraSQL(interno);
            interno.replace(u'\'', QStringLiteral("''"));
            a = u'\'' + interno + u'\'';
        } else {
            a = MascaraSQL(a);
        }
    }
    return m.captured(1) + u'(' + args.join(QStringLiteral(", ")) + u')';
}

bool ColunaSecreta(const QString &coluna)
{
    for (const char *c : kColunasSecretas)
        if (coluna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

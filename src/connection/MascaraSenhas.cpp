#include "MascaraSenhas.h"

#include <QRegularExpression>
#include <QStringList>

namespace
{

const QString kMascara = QStringLiteral("'*****'");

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
// places of password columns.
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
            const QString coluna = t.mid(colunas[i].first, colunas[i].second - colunas[i].first);
            if (!coluna.contains(QLatin1String("SENHA"), Qt::CaseInsensitive))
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

// Server.MetodoComSenha(args): every literal among the arguments.
QString MascaraChamada(QString t)
{
    static const QRegularExpression metodo(QStringLiteral(R"(\.\w*SENHA\w*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression literal(kLiteral);
    qsizetype desde = 0;
    for (;;) {
        const auto m = metodo.match(t, desde);
        if (!m.hasMatch())
            return t;
        qsizetype fim = -1;
        ItensLista(t, m.capturedEnd(), fim);
        if (fim < 0)
            fim = t.size();
        QString args = t.mid(m.capturedEnd(), fim - m.capturedEnd());
        args.replace(literal, kMascara);
        t.replace(m.capturedEnd(), fim - m.capturedEnd(), args);
        desde = m.capturedEnd() + args.size();
    }
}

} // namespace

QString MascaraSenhas(const QString &texto)
{
    static const QRegularExpression depois(
        QStringLiteral(R"((\b\w*SENHA\w*\s*(?:=|<>|!=|:=)\s*(?:\w+\s*\(\s*)?))") + kLiteral,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression antes(kLiteral +
                                              QStringLiteral(R"((\s*(?:=|<>|!=)\s*\w*SENHA\w*\b))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression json(
        QStringLiteral(R"re(("\w*SENHA\w*"\s*:\s*)"(?:[^"\\]|\\.)*")re"),
        QRegularExpression::CaseInsensitiveOption);

    QString t = MascaraInsert(texto);
    t = MascaraChamada(t);
    t.replace(depois, QStringLiteral("\\1") + kMascara);
    t.replace(antes, kMascara + QStringLiteral("\\1"));
    t.replace(json, QStringLiteral("\\1\"*****\""));
    return t;
}

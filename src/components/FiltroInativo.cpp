#include "FiltroInativo.h"

#include "SqlQuote.h"

#include <QList>

namespace
{

const QLatin1String kColuna("INATIVO_CONSULTAS");

// Upper case for a to z only, so that every position of the copy is the
// same character position of the statement.
QString Maiusculas(const QString &texto)
{
    QString u = texto;
    for (QChar &c : u)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return u;
}

bool CaractereDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The first occurrence of the upper-case word in u as a whole word outside
// text between single or double quotes (a doubled quote inside such text
// reads as leaving and entering it again, which keeps the state right);
// -1 when there is none.
qsizetype Palavra(const QString &u, QLatin1String palavra)
{
    QChar aspa;
    const qsizetype n = u.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = u.at(i);
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspa = c;
            continue;
        }
        if (i > 0 && CaractereDePalavra(u.at(i - 1)))
            continue;
        if (u.mid(i, palavra.size()) != palavra)
            continue;
        const qsizetype fim = i + palavra.size();
        if (fim < n && CaractereDePalavra(u.at(fim)))
            continue;
        return i;
    }
    return -1;
}

bool Branco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

qsizetype PrimeiroBranco(const QString &t)
{
    for (qsizetype i = 0; i < t.size(); ++i)
        if (Branco(t.at(i)))
            return i;
    return -1;
}

// The FROM list in its two forms, upper-cased (where words are looked for)
// and as written (what goes into the statement), cut alike.
struct TLista {
    QString u, s;

    void Corta(qsizetype inicio)
    {
        u = u.mid(inicio);
        s = s.mid(inicio);
    }
    void Remove(qsizetype pos, qsizetype tamanho)
    {
        u.remove(pos, tamanho);
        s.remove(pos, tamanho);
    }
    void AparaEsquerda()
    {
        qsizetype i = 0;
        while (i < u.size() && Branco(u.at(i)))
            ++i;
        Corta(i);
    }
    // Removes the first occurrence of a text taken from s.
    void RemovePrimeira(const QString &texto)
    {
        if (texto.isEmpty())
            return;
        const qsizetype p = u.indexOf(Maiusculas(texto));
        if (p >= 0)
            Remove(p, texto.size());
    }
    bool EmBranco() const { return u.trimmed().isEmpty(); }
};

struct TEntrada {
    QString tabela, alias;
};

bool Identificador(const QString &nome)
{
    if (nome.isEmpty())
        return false;
    for (const QChar c : nome)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'.') ||
            c.unicode() > 0x7f)
            return false;
    return true;
}

} // namespace

TFiltroInativo::TFamilia TFiltroInativo::Familia(const QString &BancoDados)
{
    for (const char *k : {"Firebird", "DevartInterBase", "INTERBASE"})
        if (BancoDados == QLatin1String(k))
            return fbFirebird;
    for (const char *k : {"ORACLE", "DevartOracle"})
        if (BancoDados == QLatin1String(k))
            return fbOracle;
    for (const char *k : {"MSSQL", "SQLSERVER", "DevartSQLServer"})
        if (BancoDados == QLatin1String(k))
            return fbSqlServer;
    return fbNenhuma;
}

QString TFiltroInativo::ConsultaCatalogo(const QString &BancoDados, const QString &tabela)
{
    if (!Identificador(tabela))
        return QString();
    const QString t = QuotedStr(tabela);
    const QString coluna = QuotedStr(kColuna);
    switch (Familia(BancoDados)) {
    case fbFirebird:
        return QStringLiteral(" select r.rdb$field_name nome_campo    from rdb$relation_fields r   "
                              "    join rdb$fields f on f.rdb$field_name = r.rdb$field_source      "
                              " join rdb$types t  on f.rdb$field_type = t.rdb$type          where "
                              "r.rdb$relation_name = ") +
               t +
               QStringLiteral(" and   t.rdb$field_name = 'RDB$FIELD_TYPE'                     ") +
               QStringLiteral(" and   r.rdb$field_name = ") + coluna;
    case fbOracle:
        return QStringLiteral(" select column_name nome_campo    from user_tab_columns   where "
                              "table_name =   ") +
               t + QStringLiteral("   and column_name = ") + coluna;
    case fbSqlServer:
        return QStringLiteral(" select column_name nome_campo   from INFORMATION_SCHEMA.COLUMNS   "
                              "where table_name = ") +
               t + QStringLiteral("   and table_schema = 'dbo' ") +
               QStringLiteral("   and column_name = ") + coluna;
    case fbNenhuma:
        break;
    }
    return QString();
}

QString TFiltroInativo::ConsultaTipoTela(int menu)
{
    return QStringLiteral(" select TIPO_TELA  from GER_MENU   where MENU = ") +
           QString::number(menu);
}

QString TFiltroInativo::Aplica(const QString &sql, const QString &BancoDados, TForma forma,
                               const TTemLinha &temLinha)
{
    const QString u = Maiusculas(sql);
    const qsizetype n = u.size();
    const qsizetype where = Palavra(u, QLatin1String("WHERE"));
    const QString abertura = where >= 0 ? QStringLiteral(" AND ( ") : QStringLiteral("WHERE (");
    qsizetype insercao = Palavra(u, QLatin1String("GROUP"));
    if (insercao < 0)
        insercao = Palavra(u, QLatin1String("ORDER"));
    if (insercao < 0)
        insercao = n;
    const qsizetype from = Palavra(u, QLatin1String("FROM"));
    if (from < 0)
        return sql;

    // The list ends two characters before WHERE (or the insertion point):
    // the blank in front of the keyword is not part of it.
    const qsizetype inicio = from + 4;
    qsizetype fim = where >= 0 ? where - 1 : (insercao < n ? insercao - 1 : n);
    TLista lista;
    if (fim > inicio) {
        lista.u = u.mid(inicio, fim - inicio);
        lista.s = sql.mid(inicio, fim - inicio);
    }
    lista.AparaEsquerda();

    QList<TEntrada> entradas;
    while (!lista.EmBranco() || lista.u.contains(u',')) {
        const qsizetype virgula = lista.u.indexOf(u',');
        if (virgula >= 0) {
            // The table ends at its first blank, or at the "," of an entry
            // without an alias; the alias is what lies between.
            const qsizetype branco = PrimeiroBranco(lista.u);
            const bool comAlias = branco >= 0 && branco < virgula;
            TEntrada e;
            e.tabela = lista.s.left(comAlias ? branco : virgula);
            if (comAlias)
                e.alias = lista.s.mid(branco + 1, virgula - branco - 1).trimmed();
            lista.RemovePrimeira(e.tabela);
            lista.AparaEsquerda();
            const qsizetype v = lista.u.indexOf(u',');
            qsizetype seguinte = v >= 0 ? v + 1 : lista.u.size();
            if (forma == fiLocalizador) {
                const qsizetype uniao = Palavra(lista.u, QLatin1String("UNION"));
                if (uniao >= 0 && (v < 0 || uniao < v)) {
                    const qsizetype proximo = Palavra(lista.u.mid(uniao), QLatin1String("FROM"));
                    if (proximo >= 0)
                        seguinte = uniao + proximo + 4;
                }
            }
            lista.Corta(seguinte);
            lista.AparaEsquerda();
            entradas << e;
        } else {
            const qsizetype branco = PrimeiroBranco(lista.s);
            TEntrada e;
            if (branco >= 0) {
                e.alias = lista.s.mid(branco).trimmed();
                e.tabela = lista.s.left(branco);
            } else {
                e.tabela = lista.s.trimmed();
            }
            entradas << e;
            break; // the last entry
        }
    }

    QString condicoes;
    for (const TEntrada &e : entradas) {
        const QString tabela = e.tabela.trimmed();
        if (tabela.isEmpty())
            continue;
        const QString consulta = ConsultaCatalogo(BancoDados, Maiusculas(tabela));
        if (consulta.isEmpty() || !temLinha(consulta))
            continue;
        const QString condicao = QStringLiteral("coalesce(") +
                                 (e.alias.isEmpty() ? tabela : e.alias) +
                                 QStringLiteral(".INATIVO_CONSULTAS,'N') <> 'S') ");
        if (condicoes.isEmpty())
            condicoes = abertura + condicao;
        else
            condicoes +=
                (forma == fiLocalizador ? QStringLiteral(" AND (") : QStringLiteral(" AND ( ")) +
                condicao;
    }
    if (condicoes.isEmpty())
        return sql;
    // The statement's own condition goes in parentheses, so that the
    // conditions added hold for all of it (an OR in it would otherwise
    // bind them to its last term only). A UNION after the WHERE is left
    // as it is: its parts are whole statements.
    const qsizetype uniao = Palavra(u, QLatin1String("UNION"));
    if (where >= 0 && where + 5 <= insercao && (uniao < 0 || uniao < where || uniao > insercao)) {
        const qsizetype inicio = where + 5;
        const QString condicao = sql.mid(inicio, insercao - inicio);
        qsizetype a = 0, b = condicao.size();
        while (a < b && Branco(condicao.at(a)))
            ++a;
        while (b > a && Branco(condicao.at(b - 1)))
            --b;
        if (a < b)
            return sql.left(inicio) + condicao.left(a) + u'(' + condicao.mid(a, b - a) + u')' +
                   condicao.mid(b) + QLatin1Char(' ') + condicoes + sql.mid(insercao);
    }
    return sql.left(insercao) + QLatin1Char(' ') + condicoes + sql.mid(insercao);
}

#include "ConverteSQLBanco.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>

namespace
{

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

int IndexCI(const QString &s, const QString &padrao, int de = 0)
{
    return int(s.indexOf(padrao, de, CI));
}

bool ContemCI(const QString &s, const QString &padrao)
{
    return s.contains(padrao, CI);
}

// Replaces every occurrence of `de` (any case) by `para`, left to right; the
// search goes on after the text put in, so `para` may contain `de`.
QString TrocaTodosCI(const QString &s, const QString &de, const QString &para)
{
    if (de.isEmpty())
        return s;
    QString r;
    int inicio = 0;
    int p;
    while ((p = IndexCI(s, de, inicio)) >= 0) {
        r += QStringView(s).mid(inicio, p - inicio);
        r += para;
        inicio = p + int(de.size());
    }
    r += QStringView(s).mid(inicio);
    return r;
}

// The ")" that closes the "(" at `abre`, or -1.
int FechaParenteses(const QString &s, int abre)
{
    int nivel = 0;
    for (int i = abre; i < s.size(); ++i) {
        if (s[i] == u'(') {
            ++nivel;
        } else if (s[i] == u')') {
            if (--nivel == 0)
                return i;
        }
    }
    return -1;
}

// The "(" that the ")" at `fecha` closes, or -1.
int AbreParenteses(const QString &s, int fecha)
{
    int nivel = 0;
    for (int i = fecha; i >= 0; --i) {
        if (s[i] == u')') {
            ++nivel;
        } else if (s[i] == u'(') {
            if (--nivel == 0)
                return i;
        }
    }
    return -1;
}

// From `de`, the first ")" that closes a parenthesis opened before `de`.
int FechaDoAberto(const QString &s, int de)
{
    int nivel = 0;
    for (int i = de; i < s.size(); ++i) {
        if (s[i] == u'(') {
            ++nivel;
        } else if (s[i] == u')') {
            if (nivel == 0)
                return i;
            --nivel;
        }
    }
    return -1;
}

bool CaractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// ---------------------------------------------------------------------------
// Price columns

const std::array<QString, 4> kColunasPreco = {
    QStringLiteral("PRECO_PUBLICO_ATUAL"), QStringLiteral("PRECO_GARANTIA"),
    QStringLiteral("PRECO_ALTERNATIVO"), QStringLiteral("PRECO_A_VISTA")};

const QString kGarantia = QStringLiteral("PRECO_GARANTIA");
// Tag of a look-up whose alias is not settled yet.
const QString kPendente = QStringLiteral("XXX");
// Marks a price column name used as the alias of an expression, so that it
// is not taken for a column.
const QString kProtegido = QStringLiteral("$$$");

void SubstituiColuna(QString &sql, const QString &nome, int revenda)
{
    // Qualified uses: the alias is read from the four characters before the
    // first "." + name, so aliases of up to four characters are recognised.
    const QString pontoNome = u'.' + nome;
    const bool qualificado = nome == kGarantia ? ContemCI(sql, QStringLiteral(".PRECO_GARANTIA,"))
                                               : ContemCI(sql, pontoNome);
    if (qualificado) {
        const int p = IndexCI(sql, pontoNome);
        const int inicio = std::max(0, p - 4);
        QString alias = sql.mid(inicio, p - inicio).trimmed();
        while (alias.contains(u' ') || alias.contains(u'('))
            alias.remove(0, 1);
        const QString consulta = SubSelectPreco(nome, alias, revenda);
        if (nome == kGarantia) {
            sql = TrocaTodosCI(sql, alias + pontoNome + u' ', consulta + kPendente + u' ');
            sql = TrocaTodosCI(sql, alias + pontoNome + u',', consulta + kPendente + u',');
        } else {
            sql = TrocaTodosCI(sql, alias + pontoNome, consulta + kPendente);
        }
    }

    // Bare uses, unless the first qualified look-up is followed by the name
    // itself (then that name is the look-up's own alias, not a column).
    const QString pendente = nome + kPendente;
    if (ContemCI(sql, u' ' + nome + u' ') || ContemCI(sql, u' ' + nome + u',')) {
        const int x = IndexCI(sql, u' ' + pendente);
        const bool reescreve =
            x < 0 || !sql.mid(x + 1 + pendente.size()).trimmed().startsWith(nome, CI);
        if (reescreve) {
            const QString consulta = SubSelectPreco(nome, QString(), revenda);
            sql = TrocaTodosCI(sql, u' ' + nome + u' ', consulta + kPendente + u' ');
            sql = TrocaTodosCI(sql, u' ' + nome + u',', consulta + kPendente + u',');
        }
    }

    // Settle the tags: a look-up followed by "," or FROM keeps the column's
    // name as its alias; otherwise the statement gives it its own alias or
    // goes on with the expression, and the name goes.
    int x;
    while ((x = IndexCI(sql, u' ' + pendente)) >= 0) {
        const QString depois = sql.mid(x + 1 + pendente.size()).trimmed();
        const int primeiro = IndexCI(sql, pendente);
        if (depois.startsWith(u',') || depois.startsWith(QStringLiteral("FROM"), CI))
            sql.replace(primeiro, pendente.size(), nome);
        else
            sql.remove(primeiro, pendente.size());
    }
}

// ---------------------------------------------------------------------------
// SQL Server: aggregate calls and join conditions

QString JuntaAgregados(QString s)
{
    static const QStringList padroes = {QStringLiteral(" SUM ("),   QStringLiteral(",SUM ("),
                                        QStringLiteral(" COUNT ("), QStringLiteral(",COUNT ("),
                                        QStringLiteral(" MIN ("),   QStringLiteral(",MIN ("),
                                        QStringLiteral(" MAX ("),   QStringLiteral(",MAX ("),
                                        QStringLiteral(" AVG ("),   QStringLiteral(",AVG (")};
    bool mudou;
    do {
        mudou = false;
        for (const QString &padrao : padroes) {
            int i;
            while ((i = IndexCI(s, padrao)) >= 0) {
                s.remove(i + int(padrao.size()) - 2, 1); // the blank before "("
                mudou = true;
            }
        }
    } while (mudou);
    return s;
}

QString CondicoesDeJuncao(QString s)
{
    static const QStringList seguintes = {QStringLiteral("LEFT "), QStringLiteral("RIGHT "),
                                          QStringLiteral("INNER "), QStringLiteral("FULL "),
                                          QStringLiteral("WHERE ")};
    static const QStringList fins = {QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),
                                     QStringLiteral("INNER"), QStringLiteral("FULL"),
                                     QStringLiteral("WHERE"), QStringLiteral(",")};
    int de = 0;
    int p;
    while ((p = IndexCI(s, QStringLiteral(" ON "), de)) >= 0) {
        const int aposOn = p + 3;
        const QString resto = s.mid(aposOn);
        const bool temSeguinte = std::any_of(seguintes.begin(), seguintes.end(),
                                             [&](const QString &k) { return ContemCI(resto, k); });
        if (!resto.trimmed().startsWith(u'(') && temSeguinte) {
            int fim = -1;
            for (const QString &k : fins) {
                const int i = IndexCI(resto, k);
                if (i >= 0 && (fim < 0 || i < fim))
                    fim = i;
            }
            if (fim < 0)
                fim = int(resto.size());
            s = s.left(aposOn) + QStringLiteral(" (") + resto.left(fim).trimmed() +
                QStringLiteral(") ") + resto.mid(fim);
        }
        de = p + 1;
    }
    return s;
}

// ---------------------------------------------------------------------------
// SQL Server: aggregates over correlated subselects
//
// SQL Server refuses an aggregate over an expression that holds a subquery.
// The subselect S of such a call is moved into a derived table
//   left outer join (S') Tn on (correlations)
// whose VALOR column takes the subselect's place in the call, S' being S
// with its value aliased VALOR, its correlated conditions moved into the
// join and their inner columns selected (and grouped when S aggregates).

struct Agregado {
    QString nome;
    QString marca; // what a call looks like while it is set aside in a pass
};

const std::array<Agregado, 5> kAgregados = {{
    {QStringLiteral("MAX"), QStringLiteral("SUBSTITUIMA")},
    {QStringLiteral("SUM"), QStringLiteral("SUBSTITUISU")},
    {QStringLiteral("AVG"), QStringLiteral("SUBSTITUIAV")},
    {QStringLiteral("MIN"), QStringLiteral("SUBSTITUIMI")},
    {QStringLiteral("COUNT"), QStringLiteral("SUBSTITUICO")},
}};

const QString kLugarDoValor = QStringLiteral("PONTO_DE_SUBSTITUICAO");

// A call qualifies when the SELECT after it opens inside its argument: before
// the first ")", or after at least two more "(" than ")" with no FROM.
bool Qualifica(const QString &depois)
{
    const int sel = IndexCI(depois, QStringLiteral("SELECT"));
    if (sel < 0)
        return false;
    const int fecha = int(depois.indexOf(u')'));
    if (fecha < 0 || sel < fecha)
        return true;
    const QString antes = depois.left(sel);
    return antes.count(u'(') - antes.count(u')') >= 2 && !ContemCI(antes, QStringLiteral("FROM"));
}

bool EhPalavraChaveDeJuncao(const QString &w)
{
    static const QStringList chaves = {QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),
                                       QStringLiteral("INNER"), QStringLiteral("FULL"),
                                       QStringLiteral("OUTER"), QStringLiteral("CROSS"),
                                       QStringLiteral("JOIN")};
    return chaves.contains(w, CI);
}

// The names a FROM list gives its tables: the alias, or the table's name
// when it has none. Tables are separated by commas or joined with
// LEFT/RIGHT/INNER/FULL ... JOIN ... ON (condition); conditions are skipped.
QStringList TabelasDoFrom(const QString &lista)
{
    constexpr int kMaxTabelas = 20;
    QStringList tabelas;
    QStringList atual;
    auto fecha = [&] {
        if (!atual.isEmpty() && tabelas.size() < kMaxTabelas) {
            int i = 0;
            if (atual.size() > 2 && atual.at(1).compare(QStringLiteral("AS"), CI) == 0)
                i = 1;
            tabelas << (atual.size() > 1 ? atual.at(i + 1) : atual.at(0));
        }
        atual.clear();
    };
    const int n = int(lista.size());
    int i = 0;
    while (i < n) {
        const QChar c = lista[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u',') {
            fecha();
            ++i;
        } else if (c == u'(') {
            // A derived table: the group stands as its name.
            const int f = FechaParenteses(lista, i);
            const int fim = f < 0 ? n : f + 1;
            atual << lista.mid(i, fim - i);
            i = fim;
        } else {
            int j = i;
            while (j < n && !lista[j].isSpace() && lista[j] != u',' && lista[j] != u'(')
                ++j;
            const QString palavra = lista.mid(i, j - i);
            i = j;
            if (palavra.compare(QStringLiteral("ON"), CI) == 0) {
                fecha();
                while (i < n && lista[i].isSpace())
                    ++i;
                if (i < n && lista[i] == u'(') {
                    const int f = FechaParenteses(lista, i);
                    i = f < 0 ? n : f + 1;
                } else {
                    // An unparenthesised condition runs to the next table.
                    while (i < n && lista[i] != u',') {
                        int k = i;
                        while (k < n && !lista[k].isSpace() && lista[k] != u',')
                            ++k;
                        if (EhPalavraChaveDeJuncao(lista.mid(i, k - i)))
                            break;
                        i = k;
                        while (i < n && lista[i].isSpace())
                            ++i;
                    }
                }
            } else if (EhPalavraChaveDeJuncao(palavra)) {
                fecha();
            } else {
                atual << palavra;
            }
        }
    }
    fecha();
    return tabelas;
}

// Column references "alias.column" of a condition, in text order.
QStringList AliasesReferidos(const QString &condicao)
{
    QStringList aliases;
    const int n = int(condicao.size());
    int i = 0;
    while (i < n) {
        if (!condicao[i].isLetter() && condicao[i] != u'_') {
            ++i;
            continue;
        }
        const bool inicioDeNome =
            i == 0 || (!CaractereDeNome(condicao[i - 1]) && condicao[i - 1] != u'.');
        int j = i;
        while (j < n && CaractereDeNome(condicao[j]))
            ++j;
        if (inicioDeNome && j + 1 < n && condicao[j] == u'.' && CaractereDeNome(condicao[j + 1]))
            aliases << condicao.mid(i, j - i);
        i = j;
    }
    return aliases;
}

struct Condicao {
    QString separador; // the " AND " before it, as written; empty for the first
    QString texto;
};

QList<Condicao> SeparaCondicoes(const QString &corpo)
{
    const QString e = QStringLiteral(" AND ");
    QList<Condicao> condicoes;
    QString separador;
    int inicio = 0;
    int p;
    while ((p = IndexCI(corpo, e, inicio)) >= 0) {
        condicoes.append({separador, corpo.mid(inicio, p - inicio)});
        separador = corpo.mid(p, e.size());
        inicio = p + int(e.size());
    }
    condicoes.append({separador, corpo.mid(inicio)});
    return condicoes;
}

bool MencionaAlias(const QString &condicao, const QString &alias)
{
    const QString ref = alias + u'.';
    return ContemCI(u' ' + condicao, u' ' + ref) || ContemCI(condicao, u'=' + ref);
}

struct Derivada {
    QString juncao;       // " left outer join (S') Tn on (...)"
    QString aliasExterno; // the outer query's table that S correlates with
};

// Builds the derived table of subselect S (which begins with SELECT); false
// when S has no correlated equality to move into a join.
bool MontaDerivada(const QString &s, int n, Derivada &saida)
{
    constexpr int kAposSelect = 7; // "select "
    const int from = IndexCI(s, QStringLiteral(" FROM"));
    if (from < kAposSelect)
        return false;

    // The value is aliased VALOR: after the select list, or, when the list
    // holds parentheses, where they first balance.
    int fimLista = from;
    const QString lista = s.mid(kAposSelect, from - kAposSelect);
    if (lista.contains(u'(') || lista.contains(u')')) {
        int nivel = 0;
        for (int i = kAposSelect; i < from; ++i) {
            if (s[i] == u'(') {
                ++nivel;
            } else if (s[i] == u')') {
                if (--nivel == 0) {
                    fimLista = i + 1;
                    break;
                }
            }
        }
    }
    const QString comValor = s.left(fimLista) + QStringLiteral(" VALOR ") + s.mid(fimLista);

    static const QStringList formasAgregado = {
        QStringLiteral(" MAX"),         QStringLiteral(" MIN"),
        QStringLiteral(" SUM"),         QStringLiteral(" AVG"),
        QStringLiteral(" COUNT"),       QStringLiteral("(MAX"),
        QStringLiteral("(MIN"),         QStringLiteral("(SUM"),
        QStringLiteral("(AVG"),         QStringLiteral("(COUNT"),
        QStringLiteral(" SUBSTITUIMA"), QStringLiteral(" SUBSTITUIMI"),
        QStringLiteral(" SUBSTITUISU"), QStringLiteral(" SUBSTITUIAV"),
        QStringLiteral(" SUBSTITUICO"), QStringLiteral("(SUBSTITUIMA"),
        QStringLiteral("(SUBSTITUIMI"), QStringLiteral("(SUBSTITUISU"),
        QStringLiteral("(SUBSTITUIAV"), QStringLiteral("(SUBSTITUICO")};
    const QString listaOriginal = s.left(from);
    const bool agrega = std::any_of(formasAgregado.begin(), formasAgregado.end(),
                                    [&](const QString &f) { return ContemCI(listaOriginal, f); });

    const int inicioFrom = IndexCI(comValor, QStringLiteral(" FROM")) + 5;
    const int where = IndexCI(comValor, QStringLiteral(" WHERE "), inicioFrom);
    if (where < 0)
        return false;
    const QStringList tabelas = TabelasDoFrom(comValor.mid(inicioFrom, where - inicioFrom));

    const int inicioCorpo = where + 7;
    int grupo = IndexCI(comValor, QStringLiteral(" GROUP BY"), inicioCorpo);
    if (grupo < 0)
        grupo = int(comValor.size());
    const QList<Condicao> condicoes =
        SeparaCondicoes(comValor.mid(inicioCorpo, grupo - inicioCorpo));

    // The outer alias: the first referenced table that is not S's own.
    // Conditions holding a nested SELECT belong to that subselect.
    QString alias;
    for (const Condicao &c : condicoes) {
        if (ContemCI(c.texto, QStringLiteral("SELECT")))
            continue;
        for (const QString &a : AliasesReferidos(c.texto)) {
            if (!tabelas.contains(a, CI)) {
                alias = a;
                break;
            }
        }
        if (!alias.isEmpty())
            break;
    }
    if (alias.isEmpty())
        return false;

    QStringList mantidas; // the kept conditions with their separators
    QStringList internos;
    QStringList juncao;
    const QString derivada = QStringLiteral("T%1").arg(n);
    for (const Condicao &c : condicoes) {
        const int igual = int(c.texto.indexOf(u'='));
        const bool movivel = !ContemCI(c.texto, QStringLiteral("SELECT")) &&
                             MencionaAlias(c.texto, alias) && igual > 0 &&
                             !QStringLiteral("<>!").contains(c.texto[igual - 1]);
        QString esquerda = movivel ? c.texto.left(igual) : QString();
        QString direita = movivel ? c.texto.mid(igual + 1) : QString();
        const QString ref = alias + u'.';
        const bool externoEsquerda = esquerda.trimmed().startsWith(ref, CI);
        const bool externoDireita = direita.trimmed().startsWith(ref, CI);
        if (!movivel || externoEsquerda == externoDireita) {
            mantidas << (mantidas.isEmpty() ? c.texto : c.separador + c.texto);
            continue;
        }
        QString &lado = externoEsquerda ? direita : esquerda;
        const QString interno = lado.trimmed();
        const int ponto = int(interno.lastIndexOf(u'.'));
        const QString coluna = ponto < 0 ? interno : interno.mid(ponto + 1);
        lado.replace(lado.indexOf(interno), interno.size(), derivada + u'.' + coluna);
        juncao << (esquerda + u'=' + direita).trimmed();
        internos << interno;
    }
    if (juncao.isEmpty())
        return false;

    QString novo = comValor.left(where);
    if (!mantidas.isEmpty())
        novo += comValor.mid(where, 7) + mantidas.join(QString());
    novo += comValor.mid(grupo);

    for (const QString &interno : internos) {
        const int distinct = IndexCI(novo, QStringLiteral("DISTINCT"));
        if (distinct >= 0 && distinct < 11)
            novo = QStringLiteral("select distinct ") + interno + u',' + novo.mid(distinct + 8);
        else
            novo =
                QStringLiteral("select ") + interno + QStringLiteral(", ") + novo.mid(kAposSelect);
        if (agrega) {
            if (ContemCI(novo, QStringLiteral(" GROUP BY")))
                novo += QStringLiteral(", ") + interno;
            else
                novo += QStringLiteral(" Group by ") + interno;
        }
    }

    saida.juncao = QStringLiteral(" left outer join (") + novo + QStringLiteral(") ") + derivada +
                   QStringLiteral(" on (") + juncao.join(QStringLiteral(" and ")) + u')';
    saida.aliasExterno = alias;
    return true;
}

// Where the join of a derived table goes: after the outer alias A, found
// from `de` on as " A ", " A" CR or " A,"; when A is itself joined, after
// the parenthesised ON condition that follows it. -1 when there is no such
// place.
int PontoDeInsercao(const QString &s, int de, const QString &alias)
{
    const QString base = u' ' + alias;
    int achado = -1;
    QChar depois;
    for (const QChar c : {QChar(u' '), QChar(u'\r'), QChar(u',')}) {
        const int i = IndexCI(s, base + c, de);
        if (i >= 0 && (achado < 0 || i < achado)) {
            achado = i;
            depois = c;
        }
    }
    if (achado < 0)
        return -1;
    const int fimAlias = achado + int(base.size());
    int k = fimAlias;
    while (k < s.size() && s[k].isSpace())
        ++k;
    const bool juntado = s.mid(k, 2).compare(QStringLiteral("ON"), CI) == 0 &&
                         (k + 2 >= s.size() || !CaractereDeNome(s[k + 2]));
    if (juntado) {
        k += 2;
        while (k < s.size() && s[k].isSpace())
            ++k;
        if (k >= s.size() || s[k] != u'(')
            return -1;
        const int fecha = FechaParenteses(s, k);
        return fecha < 0 ? -1 : fecha + 1;
    }
    return depois == u' ' ? fimAlias + 1 : fimAlias;
}

// Rewrites the call of `agregado` at `pos` (which qualifies); false, with
// `s` untouched, when the heuristics cannot follow it.
bool ReescreveAgregado(QString &s, int pos, const Agregado &agregado, int n)
{
    const int aposNome = pos + int(agregado.nome.size());
    const int sel = IndexCI(s, QStringLiteral("SELECT"), aposNome);
    if (sel < 0)
        return false;
    const int fecha = FechaDoAberto(s, sel);
    if (fecha < 0)
        return false;
    const QString sub = s.mid(sel, fecha - sel);
    Derivada derivada;
    if (!MontaDerivada(sub.trimmed(), n, derivada))
        return false;

    QString t = s;
    t.replace(pos, agregado.nome.size(), agregado.marca);
    const int ocorrencia = int(t.indexOf(sub));
    t.replace(ocorrencia, sub.size(), u' ' + kLugarDoValor + u' ');
    const int lugar = int(t.indexOf(kLugarDoValor));
    t.replace(lugar, kLugarDoValor.size(), QStringLiteral("T%1.VALOR").arg(n));
    const int insercao = PontoDeInsercao(t, lugar, derivada.aliasExterno);
    if (insercao < 0)
        return false;
    t.insert(insercao, derivada.juncao);
    s = t;
    return true;
}

QString DesfazMarcas(QString s)
{
    for (const Agregado &a : kAgregados)
        s.replace(a.marca, a.nome);
    return s;
}

QString AgregadosSobreSubselects(QString s)
{
    // Every rewrite takes one subselect out of an aggregate call, so there
    // cannot be more rewriting passes than subselects.
    int passesRestantes = int(s.count(QStringLiteral("SELECT"), CI));
    int n = 1;
    bool mudou = true;
    while (mudou && passesRestantes-- > 0) {
        mudou = false;
        for (;;) {
            // The first call of each name; calls that do not qualify are
            // masked so that the next look finds the next call. The last
            // qualifying name in the order is rewritten.
            const Agregado *escolhido = nullptr;
            for (const Agregado &a : kAgregados) {
                for (;;) {
                    const int p = IndexCI(s, a.nome);
                    if (p < 0)
                        break;
                    const QString depois = s.mid(p + a.nome.size());
                    if (!depois.trimmed().startsWith(u'('))
                        break; // not a call: later calls of this name are not examined
                    if (Qualifica(depois)) {
                        escolhido = &a;
                        break;
                    }
                    s.replace(p, a.nome.size(), a.marca);
                }
            }
            if (!escolhido)
                break;
            const int p = IndexCI(s, escolhido->nome);
            if (ReescreveAgregado(s, p, *escolhido, n)) {
                ++n;
                mudou = true;
                break;
            }
            // Not one the heuristics can follow: leave it and look again.
            s.replace(p, escolhido->nome.size(), escolhido->marca);
        }
        s = DesfazMarcas(s);
    }
    return s;
}

// ---------------------------------------------------------------------------
// SQL Server: concatenation
//
// "||" becomes "+", which needs character operands: each operand is cast to
// varchar(1000) unless it already is a character value (a cast, a CHAR or
// VARCHAR call, a quoted literal).

QString CastVarchar(const QString &x)
{
    return QStringLiteral("cast(") + x + QStringLiteral(" as varchar(1000))");
}

// Splits off the trailing ")" of a word that close parentheses opened before
// it: they belong to the enclosing expression, not to the operand.
void SeparaFechamentos(const QString &palavra, QString &nucleo, QString &fechamentos)
{
    nucleo = palavra;
    fechamentos.clear();
    qsizetype saldo = palavra.count(u'(') - palavra.count(u')');
    while (saldo < 0 && nucleo.endsWith(u')')) {
        nucleo.chop(1);
        fechamentos += u')';
        ++saldo;
    }
}

// The last "(" of the word that is still open at its end, or -1.
int UltimoAbertoSemFechar(const QString &palavra)
{
    QList<int> abertos;
    for (int i = 0; i < palavra.size(); ++i) {
        if (palavra[i] == u'(')
            abertos.append(i);
        else if (palavra[i] == u')' && !abertos.isEmpty())
            abertos.removeLast();
    }
    return abertos.isEmpty() ? -1 : abertos.last();
}

bool ComecaComCoalesce(const QString &s, int &abre)
{
    const QString coalesce = QStringLiteral("COALESCE");
    if (!s.startsWith(coalesce, CI))
        return false;
    int i = int(coalesce.size());
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i >= s.size() || s[i] != u'(')
        return false;
    abre = i;
    return true;
}

struct Segmento {
    QStringList palavras;
    bool comecaComGrupo = false; // the first word is a COALESCE group
};

// The words of the text between two "||": split at blanks, except that a
// leading COALESCE group and a parenthesised group ending the text (with the
// word it opens in) are one word each.
Segmento PalavrasDoSegmento(const QString &texto)
{
    Segmento seg;
    QString resto = texto;
    int abre;
    if (ComecaComCoalesce(resto, abre)) {
        const int fecha = FechaParenteses(resto, abre);
        if (fecha >= 0) {
            seg.palavras << resto.left(fecha + 1);
            seg.comecaComGrupo = true;
            resto = resto.mid(fecha + 1).trimmed();
        }
    }
    QString ultima;
    if (resto.endsWith(u')')) {
        const int abreFinal = AbreParenteses(resto, int(resto.size()) - 1);
        if (abreFinal >= 0) {
            const int inicio = int(resto.lastIndexOf(u' ', abreFinal)) + 1;
            ultima = resto.mid(inicio);
            resto = resto.left(inicio);
        }
    }
    seg.palavras += resto.split(u' ', Qt::SkipEmptyParts);
    if (!ultima.isEmpty())
        seg.palavras << ultima;
    return seg;
}

bool PodeConverter(const QString &palavra)
{
    return !ContemCI(palavra, QStringLiteral("CAST")) &&
           !ContemCI(palavra, QStringLiteral("CASE")) && !palavra.contains(u'\'');
}

// The operand right after a "||" when more words follow it in its segment.
QString PrimeiraPalavra(const QString &palavra)
{
    QString nucleo, fechamentos;
    SeparaFechamentos(palavra, nucleo, fechamentos);
    return u' ' + CastVarchar(nucleo) + fechamentos + u' ';
}

// The operand right before a "||", with the operator.
QString UltimaPalavra(const QString &palavra)
{
    const QString maiuscula = palavra.toUpper();
    if (maiuscula.contains(QStringLiteral("CAST")) ||
        maiuscula.startsWith(QStringLiteral("CHAR")) ||
        maiuscula.startsWith(QStringLiteral("VARCHAR")) || palavra.count(u'\'') == 1)
        return palavra + QStringLiteral("||");
    QString nucleo, fechamentos;
    SeparaFechamentos(palavra, nucleo, fechamentos);
    const int abre = UltimoAbertoSemFechar(nucleo);
    if (abre >= 0)
        return nucleo.left(abre + 1) + CastVarchar(nucleo.mid(abre + 1)) + fechamentos +
               QStringLiteral("||");
    return CastVarchar(nucleo) + fechamentos + QStringLiteral("||");
}

// The operand after the last "||" and the rest of the statement.
QString UltimoOperando(const QString &texto)
{
    int i = 0;
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    const QString r = texto.mid(i);
    if (r.isEmpty())
        return r;

    const int virgula = int(r.indexOf(u','));
    if (ContemCI(virgula < 0 ? r : r.left(virgula), QStringLiteral("CAST")))
        return r;

    if (r.startsWith(u'\'')) {
        int j = 1;
        while (j < r.size()) {
            if (r[j] == u'\'') {
                if (j + 1 < r.size() && r[j + 1] == u'\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const int fim = std::min(j + 1, int(r.size()));
        return CastVarchar(r.left(fim)) + r.mid(fim);
    }

    int abre = -1;
    if (r.startsWith(u'('))
        abre = 0;
    else
        ComecaComCoalesce(r, abre);
    if (abre >= 0) {
        const int fecha = FechaParenteses(r, abre);
        if (fecha >= 0)
            return QStringLiteral("cast (") + r.left(fecha + 1) +
                   QStringLiteral(" as varchar(1000)) ") + r.mid(fecha + 1);
    }

    int fimPalavra = int(r.indexOf(u' '));
    if (fimPalavra < 0)
        fimPalavra = int(r.size());
    // A ")" that closes nothing of the operand stays after the cast.
    int nivel = 0;
    for (int j = 0; j < fimPalavra; ++j) {
        if (r[j] == u'(') {
            ++nivel;
        } else if (r[j] == u')') {
            if (nivel == 0) {
                fimPalavra = j;
                break;
            }
            --nivel;
        }
    }
    return CastVarchar(r.left(fimPalavra)) + r.mid(fimPalavra);
}

QString Concatenacao(const QString &s)
{
    const QString op = QStringLiteral("||");
    if (!s.contains(op))
        return s;
    QString saida;
    QString resto = s;
    bool aposConcatenacao = false;
    int p;
    while ((p = int(resto.indexOf(op))) >= 0) {
        QString texto = resto.left(p).trimmed();
        texto.replace(QStringLiteral("( "), QStringLiteral("("));
        resto = resto.mid(p + op.size());
        const Segmento seg = PalavrasDoSegmento(texto);
        for (int i = 0; i + 1 < seg.palavras.size(); ++i) {
            const QString &w = seg.palavras.at(i);
            if (i == 0 && aposConcatenacao && !seg.comecaComGrupo && PodeConverter(w))
                saida += PrimeiraPalavra(w);
            else
                saida += w + u' ';
        }
        saida += seg.palavras.isEmpty() ? op : UltimaPalavra(seg.palavras.last());
        aposConcatenacao = true;
    }
    return saida + UltimoOperando(resto);
}

// ---------------------------------------------------------------------------
// SQL Server: type and function names

QString NomesDeTipos(QString s)
{
    static const std::array<std::pair<QString, QString>, 14> trocas = {{
        {QStringLiteral(" DATE "), QStringLiteral(" DATETIME ")},
        {QStringLiteral(" DATE)"), QStringLiteral(" DATETIME)")},
        {QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIMESTAMP")},
        {QStringLiteral(" NUMBER "), QStringLiteral(" NUMERIC ")},
        {QStringLiteral(" NUMBER)"), QStringLiteral(" NUMERIC)")},
        {QStringLiteral(" NUMBER("), QStringLiteral(" NUMERIC(")},
        {QStringLiteral(" SUBSTR("), QStringLiteral(" SUBSTRING( ")},
        {QStringLiteral(" SUBSTR "), QStringLiteral(" SUBSTRING  ")},
        {QStringLiteral("||SUBSTR "), QStringLiteral("||SUBSTRING ")},
        {QStringLiteral("||SUBSTR("), QStringLiteral("||SUBSTRING(")},
        {QStringLiteral("+SUBSTR "), QStringLiteral("+SUBSTRING ")},
        {QStringLiteral("+SUBSTR("), QStringLiteral("+SUBSTRING(")},
        {QStringLiteral("(SUBSTR("), QStringLiteral("(SUBSTRING(")},
        {QStringLiteral("(SUBSTR "), QStringLiteral("(SUBSTRING ")},
    }};
    for (const auto &[de, para] : trocas)
        s = TrocaTodosCI(s, de, para);
    s.replace(QStringLiteral("||"), QStringLiteral("+"));
    return s;
}

} // namespace

QString SubSelectPreco(const QString &PColuna, const QString &PAlias, int PRevenda)
{
    const QString prefixo = PAlias.isEmpty() ? QStringLiteral("PEC_ITEM_ESTOQUE.") : PAlias + u'.';
    return QStringLiteral(" coalesce((select PRECO            from PEC_TABELA_PRECO_ITEM ZZY     "
                          "            inner join PEC_PARAMETRO PPZ on                           "
                          "(PPZ.EMPRESA = ZZY.EMPRESA                        and PPZ.REVENDA = ") +
           QString::number(PRevenda) + QStringLiteral("                       and PPZ.") + PColuna +
           QStringLiteral(" = ZZY.TABELA") + QStringLiteral(")") +
           QStringLiteral("           where ZZY.EMPRESA      = ") + prefixo +
           QStringLiteral("EMPRESA") + QStringLiteral("             and ZZY.ITEM_ESTOQUE = ") +
           prefixo + QStringLiteral("ITEM_ESTOQUE),") + prefixo + PColuna + QStringLiteral(") ") +
           PColuna;
}

QString SubstituiColunasPreco(const QString &PSQL, int PRevenda, bool PPermiteParametros)
{
    // The last GROUP BY clause is left out of the rewrite and put back as it
    // was.
    QString sql = PSQL;
    QString grupo;
    const int g = int(sql.lastIndexOf(QStringLiteral(" GROUP BY"), -1, CI));
    if (g >= 0) {
        grupo = sql.mid(g + 1);
        sql.truncate(g + 1);
    }

    // A statement that already reads the price tables has been rewritten
    // before: rewriting it again would nest the look-ups.
    if (!sql.contains(QStringLiteral(" PEC_ITEM_ESTOQUE")) ||
        (!PPermiteParametros && sql.contains(u':')) ||
        sql.contains(QStringLiteral(" PEC_TABELA_PRECO_ITEM PTP ")) ||
        sql.contains(QStringLiteral(" PEC_TABELA_PRECO_ITEM ZZY ")))
        return PSQL;

    sql.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    sql.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QString &nome : kColunasPreco) {
        while (ContemCI(sql, QStringLiteral("  ") + nome))
            sql = TrocaTodosCI(sql, QStringLiteral("  ") + nome, u' ' + nome);
    }
    for (const QString &nome : kColunasPreco) {
        sql = TrocaTodosCI(sql, u')' + nome, QStringLiteral(") ") + nome);
        sql = TrocaTodosCI(sql, QStringLiteral(") ") + nome,
                           QStringLiteral(") ") + kProtegido + nome);
    }
    for (const QString &nome : kColunasPreco)
        SubstituiColuna(sql, nome, PRevenda);
    for (const QString &nome : kColunasPreco)
        sql.replace(QStringLiteral(") ") + kProtegido + nome, QStringLiteral(") ") + nome);
    return sql + grupo;
}

QString ConverteSQLBanco(const QString &PSQL, const QString &PBancoDados, int PRevenda,
                         bool PPermiteParametros)
{
    QString sql = SubstituiColunasPreco(PSQL, PRevenda, PPermiteParametros);
    if (PBancoDados.toUpper() != QStringLiteral("SQLSERVER"))
        return sql;
    sql = JuntaAgregados(sql);
    sql = CondicoesDeJuncao(sql);
    sql = AgregadosSobreSubselects(sql);
    sql.replace(u'\n', u' ');
    sql = Concatenacao(sql);
    sql = NomesDeTipos(sql);
    return sql.trimmed();
}

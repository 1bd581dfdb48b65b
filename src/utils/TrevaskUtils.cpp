/*
 * Collects thin wrappers over the external DLL_ date and text routines, two loggers that append
 * lines to a text file, a message dialog with Portuguese captions, and builders of SQL filter
 * clauses. The SQL builders check each value as a number or turn it into a text literal. A value
 * that is neither makes them throw std::invalid_argument through recusa, so the caller gets an
 * exception instead of a clause. montaListas holds the shared body of the IN and operator list
 * builders, and corta drives the splitting of fields and records in MontaSQLChaveComposta.
 */
#include "TrevaskUtils.h"

#include "FormatSettings.h"
#include "SqlQuote.h"
#include "TMessageDialog.h"
#include "ZDUtils01.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

int MenuAtivoUtils = 0;

// ---------------------------------------------------------------------------
// Wrappers of the outside utility library.

QString DataPSql(const QString &banco, const QDate &data)
{
    // The library takes the date before the database name, the reverse of this wrapper's argument
    // order.
    return DLL_DataPSql(data, banco);
}

QString DataHoraPSql(const QString &banco, const QDateTime &dataHora)
{
    return DLL_DataHoraPSql(dataHora, banco);
}

QString Cript(const QString &texto)
{
    return DLL_Cript(texto);
}
QString DeCript(const QString &texto)
{
    return DLL_DeCript(texto);
}
int Ano(const QDate &data)
{
    return DLL_Ano(data);
}
int Mes(const QDate &data)
{
    return DLL_Mes(data);
}
int Juliano(const QDate &data)
{
    return DLL_Juliano(data);
}
QDate UltimoDiaTdt(const QDate &data)
{
    return DLL_UltimoDiaTdt(data);
}
QDate SomaMes(const QDate &data, int meses)
{
    return DLL_SomaMes(data, meses);
}
QDate SomaAno(const QDate &data, int anos)
{
    return DLL_SomaAno(data, anos);
}

int DifMes(const QDate &dataPosterior, const QDate &dataAnterior)
{
    return DLL_DifMes(dataPosterior, dataAnterior);
}

QString SomaMesAnoMes(const QString &anoMes, int meses)
{
    return DLL_SomaMesAnoMes(anoMes, meses);
}

QString AmPMesAno(const QString &anoMes)
{
    return DLL_AmPMesAno(anoMes);
}
bool IsDate(const QString &texto)
{
    return DLL_IsDate(texto);
}
bool IsNumber(const QString &texto)
{
    return DLL_IsNumber(texto);
}
int NumStr(const QString &texto, int codigo)
{
    return DLL_NumStr(texto, codigo);
}

QString RetiraStrings(const QString &retirar, const QString &texto)
{
    return DLL_RetiraStrings(retirar, texto);
}

// ---------------------------------------------------------------------------
// Text logs and the message dialog.

namespace
{

// Appends UTF-8 text to the file, creating it when missing. When the file
// does not end with a line break, one is written first so that the new line
// never joins the last one.
bool appendLine(const QString &arquivo, const QString &linha)
{
    // An empty path is refused before any file is opened, so callers can pass an unset log name.
    if (arquivo.isEmpty())
        return false;
    QFile f(arquivo);
    // ReadWrite together with Append lets the last byte be read back, while every write still goes
    // to the end.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray bytes;
    if (f.size() > 0) {
        char last = '\0';
        // Only a final LF counts as a line end, so a file ending in a bare CR gets a CRLF before
        // the new line.
        if (f.seek(f.size() - 1) && f.getChar(&last) && last != '\n')
            bytes += "\r\n";
    }
    bytes += linha.toUtf8();
    bytes += "\r\n";
    // Success needs every byte written and flushed; a short write answers false.
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

QString GravaLinhaArquivo(const QString &arquivo, const QString &texto)
{
    try {
        const QDateTime agora = QDateTime::currentDateTime();
        // The line reads "[date] [time] : text", using the program's short date and time formats.
        const QString linha = u'[' + DateToStr(agora.date()) + QStringLiteral("] [") +
                              TimeToStr(agora.time()) + QStringLiteral("] : ") + texto;
        // The result of appendLine is ignored: the answer is the text NULL whether or not the line
        // was written.
        appendLine(arquivo, linha);
    } catch (...) {
        // A log that cannot be written must not stop the caller's work.
    }
    return QStringLiteral("NULL");
}

void GravaLog(const QString &arquivo, const QString &prefixo, const QString &texto)
{
    try {
        // The millisecond timestamp is followed by " : ", and then the prefix joined directly to
        // the text with no separator.
        const QString linha = FormatDateTime(QStringLiteral("yyyy/mm/dd - HH:nn:ss:zzz"),
                                             QDateTime::currentDateTime()) +
                              QStringLiteral(" : ") + prefixo + texto;
        // A failed append skips the size check, so rotation only follows a line that was actually
        // written.
        if (!appendLine(arquivo, linha))
            return;
        // The size is rounded down to whole 128-byte blocks. 500095 bytes gives 3906 blocks, or
        // 499968, and does not rotate; 500096 gives 3907 blocks, or 500096, and does.
        const qint64 blocos = QFileInfo(arquivo).size() / 128;
        if (blocos * 128 > 500000) {
            // The old file is renamed in the same directory to Log plus a millisecond timestamp,
            // so the next call creates a fresh file under the original name.
            const QString novo = QFileInfo(arquivo).absoluteDir().filePath(
                QStringLiteral("Log") +
                FormatDateTime(QStringLiteral("yyyymmddHHnnsszzz"), QDateTime::currentDateTime()) +
                QStringLiteral(".txt"));
            // Fails, and is ignored, when a file of that name exists.
            QFile::rename(arquivo, novo);
        }
    } catch (...) {
        // Logging never interrupts the caller; the line is lost.
    }
}

int MensagemDlg(const QString &mensagem, TMsgDlgType tipo, TMsgDlgButtons botoes, int contextoAjuda)
{
    // The help context is accepted but not used.
    Q_UNUSED(contextoAjuda);
    TMessageDialog dlg = CreateMessageDialog(mensagem, tipo, botoes);
    // mtCustom keeps whatever caption CreateMessageDialog set.
    switch (tipo) {
    case mtConfirmation:
        dlg.Caption = QStringLiteral("Confirmação");
        break;
    case mtWarning:
        dlg.Caption = QStringLiteral("Aviso");
        break;
    case mtError:
        dlg.Caption = QStringLiteral("Erro");
        break;
    case mtInformation:
        dlg.Caption = QStringLiteral("Informação");
        break;
    case mtCustom:
        break;
    }
    static const struct {
        const char *nome;
        const char *rotulo;
    } rotulos[] = {
        {"YES", "&Sim"},       {"NO", "&Não"},        {"CANCEL", "&Cancelar"},
        {"ABORT", "&Abortar"}, {"RETRY", "&Repetir"}, {"IGNORE", "&Ignorar"},
        {"ALL", "&Todos"},     {"HELP", "A&juda"},
    };
    // Buttons are looked up by their internal names, and a name with no matching button is
    // skipped. Only the captions change, not the result each button gives.
    for (const auto &r : rotulos) {
        if (TMessageDialogButton *b = dlg.FindButton(QString::fromLatin1(r.nome)))
            b->Caption = QString::fromUtf8(r.rotulo);
    }
    // ShowModal's result is answered unchanged.
    return dlg.ShowModal();
}

// ---------------------------------------------------------------------------
// SQL literals and clause builders.

namespace
{

// Optional sign, digits, optional "." and digits; blanks around allowed.
bool ehNumeroSql(const QString &valor)
{
    // Accepts, for example, " -12.5 ", "7." and ".5", but not "", "-", "1e3" or "1,5". The
    // code-point test limits digits to ASCII, so digits of other scripts fail.
    const QString t = valor.trimmed();
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digitos = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        ++digitos;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++digitos;
        }
    }
    return digitos > 0 && i == n;
}

[[noreturn]] void recusa(const QString &mensagem)
{
    // Every refusal by the builders reaches the caller as std::invalid_argument carrying the
    // Portuguese message.
    throw std::invalid_argument(mensagem.toStdString());
}

// A value that must be a number, kept as written (blanks included) when it
// is one.
QString numero(const QString &valor)
{
    if (!ehNumeroSql(valor))
        recusa(QStringLiteral("Valor não numérico em filtro SQL: [%1]").arg(valor));
    return valor;
}

// A text value as an SQL literal; a value the caller already wrapped in
// quotes is unwrapped first so that it is not quoted twice.
QString literalTexto(const QString &valor)
{
    const QString t = valor.trimmed();
    // For example, 'O''Brien' is unwrapped to O'Brien and then quoted again by QuotedStr. A value
    // that is not wrapped is quoted as given, blanks included.
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        return QuotedStr(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    return QuotedStr(valor);
}

// Cuts `resto` at the first occurrence of `separador` and gives the part
// before it; `resto` goes on after the separator. Without the separator (an
// empty one never occurs) the whole rest is the part.
QString corta(QString &resto, const QString &separador)
{
    const qsizetype p = separador.isEmpty() ? -1 : resto.indexOf(separador);
    QString parte;
    if (p < 0) {
        parte = resto;
        resto.clear();
    } else {
        parte = resto.left(p);
        // The separator itself is consumed. For example, cutting "1|2|3" at "|" answers "1" and
        // leaves "2|3".
        resto = resto.mid(p + separador.size());
    }
    return parte;
}

// The shared body of the two list builders. `abre` opens a list (column,
// operator and the opening parenthesis); a single value gives `unico`.
QString montaListas(const QString &lista, int tamanhoGrupo, bool aspas, const QString &abre,
                    const QString &unicoAntes, const QString &unicoDepois, const QString &juncao)
{
    QStringList itens;
    if (aspas) {
        // A quoted list is split on every comma, so a text value cannot itself contain a comma.
        itens = lista.split(u',');
        for (qsizetype i = 0; i < itens.size(); ++i) {
            QString item = itens[i];
            // One blank after each comma belongs to the list, not the value.
            if (i > 0 && item.startsWith(u' '))
                item.remove(0, 1);
            itens[i] = literalTexto(item);
        }
    } else {
        // An empty numeric list gives an empty clause; an empty quoted list instead gives a single
        // empty literal.
        if (lista.isEmpty())
            return {};
        itens = lista.split(u',');
        // Each value is only checked: numero throws on the first non-number, and the items are
        // otherwise used unchanged.
        for (const QString &item : itens)
            numero(item);
    }

    QString corpo;
    // A single value becomes a plain comparison; for example, MontaClausulaIn("c", "5", 0, false)
    // gives "(  (c = 5)  )".
    if (itens.size() == 1) {
        corpo = unicoAntes + itens.first() + unicoDepois;
    } else {
        corpo = u' ' + abre;
        for (qsizetype i = 0; i + 1 < itens.size(); ++i) {
            corpo += itens[i] + QStringLiteral(", ");
            const qsizetype anexados = i + 1;
            // Each list holds tamanhoGrupo values, and the last list takes the remainder. With
            // size 2 and items 1,2,3 the result is "( (c in (1, 2)) \nor (c in (3))  )".
            if (tamanhoGrupo > 0 && anexados % tamanhoGrupo == 0) {
                // Drops the trailing comma (and the leading blank) before the group is closed with
                // "))".
                corpo = RetiraVirgulasExtremas(corpo);
                corpo += QStringLiteral(")) \n") + juncao + abre;
            }
        }
        corpo += itens.last() + QStringLiteral(")) ");
    }
    return QStringLiteral("( ") + corpo + QStringLiteral(" )");
}

} // namespace

QString RetiraVirgulasExtremas(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(u','))
        t.remove(0, 1);
    if (t.endsWith(u','))
        t.chop(1);
    return t.trimmed();
}

QString MontaClausulaIn(const QString &campo, const QString &lista, int tamanhoGrupo, bool aspas)
{
    return montaListas(lista, tamanhoGrupo, aspas, u'(' + campo + QStringLiteral(" in ("),
                       QStringLiteral(" (") + campo + QStringLiteral(" = "), QStringLiteral(") "),
                       QStringLiteral("or "));
}

QString MontaClausulaListaOperador(const QString &campo, const QString &lista,
                                   const QString &operador, int tamanhoGrupo, bool aspas)
{
    const QString abre = u'(' + campo + u' ' + operador + QStringLiteral(" (");
    // The NOT test ignores case. Groups of a "not in" list are joined with and, because a value
    // must lie outside every group; other operators join with or.
    const QString juncao = operador.toUpper().contains(QLatin1String("NOT"))
                               ? QStringLiteral("and ")
                               : QStringLiteral("or ");
    // Unlike MontaClausulaIn, a single value still gets the operator and parentheses; for example
    // "5" with "not in" gives " (c not in (5)) ".
    return montaListas(lista, tamanhoGrupo, aspas, abre, u' ' + abre, QStringLiteral(")) "),
                       juncao);
}

QString MontaFiltroEmpresaRevenda(const QString &PListaEmpresas, const QString &PCampoEmpresa,
                                  const QString &PCampoRevenda, int Opcao)
{
    QString lista = PListaEmpresas;
    // An empty list becomes company 0 with resale 0, so the filter is never empty.
    if (lista.trimmed().isEmpty())
        lista = QStringLiteral("0.0");
    int opcao = Opcao;
    // When the list has at most one dot, option 2 falls back to option 0's plain terms.
    if (lista.count(u'.') <= 1 && opcao == 2)
        opcao = 0;
    if (opcao < 0 || opcao > 2)
        recusa(QStringLiteral("Opção de filtro de empresa e revenda inválida: %1").arg(Opcao));

    QStringList termos;   // Opcao 0
    QStringList empresas; // Opcao 1
    QString texto;        // Opcao 2
    QString revendas;
    QString lembrada;
    qsizetype pares = 0;
    for (const QString &par : lista.split(u',')) {
        const qsizetype ponto = par.indexOf(u'.');
        QString empresa = ponto < 0 ? par : par.left(ponto);
        QString revenda = ponto < 0 ? QString() : par.mid(ponto + 1);
        // A missing company or resale becomes -1. A resale holding a quote is taken as a text
        // literal; any other value must be a number.
        empresa = empresa.trimmed().isEmpty() ? QStringLiteral("-1") : numero(empresa);
        if (revenda.trimmed().isEmpty())
            revenda = QStringLiteral("-1");
        else if (revenda.contains(u'\''))
            revenda = literalTexto(revenda);
        else
            numero(revenda);

        if (opcao == 0) {
            // For example, "1.2,1.3" gives "(emp = 1 and rev = 2) or (emp = 1 and rev = 3)".
            termos << u'(' + PCampoEmpresa + QStringLiteral(" = ") + empresa +
                          QStringLiteral(" and ") + PCampoRevenda + QStringLiteral(" = ") +
                          revenda + u')';
        } else if (opcao == 1) {
            // Option 1 ignores the resales and lists only the companies, duplicates included.
            empresas << empresa;
        } else {
            const QString termo = PCampoEmpresa + QStringLiteral(" = ") + empresa +
                                  QStringLiteral(" and ") + PCampoRevenda + QStringLiteral(" in (");
            // A group opens for each run of consecutive pairs with the same company. For example,
            // "1.2,1.3,2.5" gives "((emp = 1 and rev in (2,3)) or (emp = 2 and rev in (5)))".
            if (pares == 0) {
                texto = u'(' + termo;
                revendas = revenda;
            } else if (empresa.trimmed() == lembrada) {
                revendas += u',' + revenda;
            } else {
                texto += revendas + QStringLiteral(")) or (") + termo;
                revendas = revenda;
            }
            lembrada = empresa.trimmed();
            ++pares;
            // Every 900 pairs a new group starts, also for the same company.
            if (pares % 900 == 0)
                lembrada = QStringLiteral("999");
        }
    }
    if (opcao == 0)
        return termos.join(QStringLiteral(" or "));
    if (opcao == 1)
        return PCampoEmpresa + QStringLiteral(" in (") + empresas.join(u',') + u')';
    return u'(' + texto + revendas + QStringLiteral(")))");
}

QString MontaSQLChaveComposta(const QString &PLista, const QString &PCampos,
                              const QString &SeparadorCampos, const QString &SeparadorRegistros,
                              const QString &PFormato)
{
    // A non-blank format replaces the guessing of each value's kind. With no format and exactly
    // two fields, the records are gathered into "in" lists.
    const bool comFormato = !PFormato.trimmed().isEmpty();
    const int colunas = int(PCampos.count(u';')) + 1;
    const bool agrupa = !comFormato && colunas == 2;
    // At most 951 second values go into one "in" list before a new list starts.
    constexpr int kMaxLista = 951;

    QString saida;
    bool listaAberta = false;
    int naLista = 0;
    QString lembrado;
    bool primeiro = true;

    QString registros = PLista;
    while (!registros.trimmed().isEmpty()) {
        const QString registro = corta(registros, SeparadorRegistros).trimmed();
        // While grouping, the joining " or " is written when a list closes, so here it only goes
        // between records outside an open list.
        if (!primeiro && !(agrupa && listaAberta))
            saida += QStringLiteral(" or ");
        primeiro = false;

        QString restoCampos = PCampos;
        QString restoFormato = PFormato;
        QString restoValores = registro;
        QStringList nomes;
        QStringList valores;
        for (int c = 0; c < colunas; ++c) {
            QString nome = corta(restoCampos, QStringLiteral(";"));
            // Formats run parallel to the field names. "S" makes the value a text literal; any
            // other entry strips the quotes and requires a number.
            const QString formato = corta(restoFormato, QStringLiteral(";")).trimmed();
            const bool ultima = c == colunas - 1;
            QString valor =
                ultima ? restoValores.trimmed() : corta(restoValores, SeparadorCampos).trimmed();

            if (comFormato) {
                if (formato == QLatin1String("S")) {
                    valor = literalTexto(valor);
                } else {
                    valor.remove(u'\'');
                    // An empty value becomes -1, except in the last field, where it stays empty
                    // and numero then refuses it.
                    if (valor.isEmpty() && !ultima)
                        valor = QStringLiteral("-1");
                    numero(valor);
                }
            } else if (nome.contains(u'"')) {
                nome.remove(u'"');
                valor = QuotedStr(valor);
            } else if (valor.contains(u'\'')) {
                valor = literalTexto(valor);
            } else if (valor.isEmpty()) {
                valor = QStringLiteral("-1");
            } else {
                numero(valor);
            }
            nomes << nome;
            valores << valor;
        }

        if (!agrupa) {
            QStringList termos;
            for (int c = 0; c < colunas; ++c)
                termos << nomes[c] + QStringLiteral(" = ") + valores[c];
            saida += termos.join(QStringLiteral(" and "));
            continue;
        }

        // Two key columns: the second values of consecutive records with the
        // same first value share one "in" list.
        if (listaAberta && valores[0] != lembrado) {
            saida += QStringLiteral(") or ");
            listaAberta = false;
        }
        lembrado = valores[0];
        if (!listaAberta) {
            saida += nomes[0] + QStringLiteral(" = ") + valores[0] + QStringLiteral(" and ") +
                     nomes[1] + QStringLiteral(" in (") + valores[1];
            listaAberta = true;
            naLista = 1;
        } else {
            saida += u',' + valores[1];
            ++naLista;
        }
        // After 951 values the list closes. The next record then gets " or " at the top of the
        // loop and opens a new list, even when its first value is the same.
        if (naLista == kMaxLista) {
            saida += u')';
            listaAberta = false;
        }
    }
    if (listaAberta)
        saida += u')';
    // The whole filter is wrapped once, so an empty PLista gives "()".
    return u'(' + saida + u')';
}

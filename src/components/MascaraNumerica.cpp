/*
 * Mask helpers for the numeric edits. ExecutaCalculadora chains them: the mask is adjusted, turned
 * into its largest value, checked with SoNumeros, and compared with the calculator's result.
 * EnviaTecla posts rather than sends its events, so they are handled only after the current
 * handler returns.
 */
#include "MascaraNumerica.h"

#include "FormatFloat.h"
#include "FormatSettings.h"
#include "MessageDialogTypes.h"
#include "TCalculadora.h"
#include "TMessageDialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>
#include <memory>

QString AjustaMascara(const QString &mascara)
{
    // Example: ",0.##" becomes "############0", whose largest value is thirteen nines.
    if (mascara == QStringLiteral(",0.##") || mascara == QStringLiteral("0"))
        return QStringLiteral("############0");
    return mascara;
}

bool SoNumeros(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        // Separators may appear anywhere and any number of times, and "-" is accepted at any
        // position, so "1-2" passes.
        if (c == u',' || c == u'.')
            continue;
        if (c != u'-' && (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

int ContaCaracter(const QString &texto, QChar c)
{
    return int(texto.count(c));
}

QString RemovePontos(const QString &texto)
{
    QString t = texto;
    t.remove(u'.');
    return t;
}

TDigitosMascara DigitosMascara(const QString &mascara)
{
    QString inteira = mascara;
    QString decimal;
    // corte < 1 also rejects a "." at position 0. ".00" then looks for ":", finds none, and is
    // counted whole: Inteiros 2, Decimais 0.
    int corte = int(mascara.indexOf(u'.'));
    if (corte < 1)
        corte = int(mascara.indexOf(u':'));
    if (corte >= 1) {
        inteira = mascara.left(corte);
        // Example: "##0.00" splits into "##0" (3 integer places) and "00" (2 decimal places).
        decimal = mascara.mid(corte + 1, 10);
    }
    TDigitosMascara d;
    d.Inteiros = ContaCaracter(inteira, u'#') + ContaCaracter(inteira, u'0');
    d.Decimais = ContaCaracter(decimal, u'#') + ContaCaracter(decimal, u'0');
    return d;
}

QString MaiorValorMascara(const QString &mascara)
{
    QString m = mascara;
    m.remove(u',');
    // The thousands commas go before "." becomes ",", so "#,##0.00" gives "9999,99".
    m.replace(u'.', u',');
    m.replace(u'#', u'9');
    m.replace(u'0', u'9');
    return m;
}

void EnviaTecla(QWidget *edit, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Ownership of both events passes to Qt's event queue.
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void EnviaBackspace(QWidget *edit)
{
    EnviaTecla(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
}

TResultadoCalculadora ExecutaCalculadora(QWidget *owner, const QString &mascara, QString *texto)
{
    auto calculadora = std::make_unique<TCalculadora>(owner);
    // The calculator is deleted on return by the unique_ptr, whatever path is taken.
    if (!calculadora->Execute())
        return TResultadoCalculadora::Cancelada;
    try {
        const QString maior = MaiorValorMascara(AjustaMascara(mascara));
        if (!SoNumeros(maior))
            return TResultadoCalculadora::SemLimite;
        const double resultado = calculadora->Value();
        // This is checked after reading Value, which gives 0 in the error state.
        if (calculadora->HasError())
            return TResultadoCalculadora::Limpar;
        // Example: with mask "##0.00" the largest value is "999,99". A result of 500.5 is
        // returned, while -1000 exceeds it in magnitude and shows the error.
        if (StrToFloat(maior, FormatSettings()) >= std::fabs(resultado)) {
            *texto = FloatToStr(resultado, FormatSettings());
            return TResultadoCalculadora::Valor;
        }
        CreateMessageDialog(QStringLiteral("Número inválido!"), mtError, mbOK).ShowModal();
    } catch (...) {
        // any failure clears the edit
    }
    // Reached after the error message or after any exception.
    return TResultadoCalculadora::Limpar;
}

#include "TextoExportacao.h"

QString ValorTextoExportacao(const QString &valor)
{
    // Most values hold none of the three: they go back shared, uncopied.
    bool limpo = true;
    for (const QChar c : valor)
        if (c == u';' || c == u'\r' || c == u'\n') {
            limpo = false;
            break;
        }
    if (limpo)
        return valor;
    QString saida;
    saida.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == u';')
            continue;
        if (c == u'\r') {
            // CR LF is one break: one blank.
            if (i + 1 < valor.size() && valor[i + 1] == u'\n')
                ++i;
            saida += u' ';
        } else if (c == u'\n') {
            saida += u' ';
        } else {
            saida += c;
        }
    }
    return saida;
}

#include "TextoInteiro.h"

#include <limits>

bool TextoParaInteiro(const QString &texto, int &valor)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == u'-' || texto[i] == u'+')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && texto[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto[i] == u'0' && (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (texto[i] == u'x' || texto[i] == u'X')) {
        base = 16;
        ++i;
    }
    if (i >= n)
        return false;
    qint64 acumulado = 0;
    const qint64 limite = negativo ? qint64(std::numeric_limits<int>::max()) + 1
                                   : qint64(std::numeric_limits<int>::max());
    for (; i < n; ++i) {
        int d = -1;
        if (texto[i].unicode() < 128) {
            const char c = char(texto[i].unicode());
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
        }
        if (d < 0)
            return false;
        acumulado = acumulado * base + d;
        if (acumulado > limite)
            return false;
    }
    valor = int(negativo ? -acumulado : acumulado);
    return true;
}

int TextoParaInteiroDef(const QString &texto, int padrao)
{
    int valor = 0;
    return TextoParaInteiro(texto, valor) ? valor : padrao;
}

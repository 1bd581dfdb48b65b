/*
 * Converts between the in-program key form, with fields joined by "<|>", and the selection text
 * with record and field separators. Splitting inverts joining only while no value holds a
 * separator.
 */
#include "ChaveComposta.h"

QString AgrupaCamposChave(const QStringList &chaves, const QString &SeparadorRegistros, bool aspas,
                          const QString &SeparadorCampos)
{
    if (chaves.isEmpty())
        return QString();
    QString texto = chaves.join(SeparadorRegistros);
    // Records are joined first and "<|>" is replaced afterwards. For example, keys
    // {"1<|>A","2<|>B"} with ",", ";" and aspas become "1;A,2;B", then "1;A','2;B", then
    // "'1;A','2;B'".
    texto.replace(QLatin1String(kSeparadorChave), SeparadorCampos);
    if (aspas) {
        // An empty separator would put a quote between every character.
        if (!SeparadorRegistros.isEmpty()) {
            const QString entreAspas = QLatin1Char('\'') + SeparadorRegistros + QLatin1Char('\'');
            texto.replace(SeparadorRegistros, entreAspas);
        }
        texto = QLatin1Char('\'') + texto + QLatin1Char('\'');
    }
    return texto;
}

QStringList SeparaCamposChave(const QString &texto, const QString &SeparadorRegistros,
                              const QString &SeparadorCampos, bool aspas)
{
    QStringList chaves;
    QString resto = texto.trimmed();
    if (resto.isEmpty())
        return chaves;
    const auto campos = [&](QString registro) {
        if (!SeparadorCampos.isEmpty())
            registro.replace(SeparadorCampos, QLatin1String(kSeparadorChave));
        return registro;
    };
    // An empty record separator never occurs: the whole text is one record.
    for (qsizetype p = SeparadorRegistros.isEmpty() ? -1 : resto.indexOf(SeparadorRegistros);
         p >= 0; p = resto.indexOf(SeparadorRegistros)) {
        QString registro = resto.left(p);
        if (aspas)
            registro = campos(registro.mid(1)).remove(QLatin1Char('\''));
        else
            registro = campos(registro);
        chaves << registro;
        resto = resto.mid(p + SeparadorRegistros.size());
    }
    chaves << campos(resto).remove(QLatin1Char('\''));
    return chaves;
}

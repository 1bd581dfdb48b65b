#include "ListaBibliotecas.h"

#include "FormatSettings.h"

#include <QDir>
#include <QFileInfo>

QString ListaBibliotecasPasta(const QString &pasta)
{
    QString texto = QStringLiteral("DLL pasta Client ") + pasta + u'\n';
    const QFileInfoList entradas = QDir(pasta).entryInfoList(
        {QStringLiteral("*.*")}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &e : entradas) {
        const QString nome = e.fileName();
        if (nome.startsWith(u'.'))
            continue;
        const qsizetype ponto = nome.lastIndexOf(u'.');
        const QString extensao = ponto < 0 ? QString() : nome.mid(ponto).toUpper();
        if (extensao != u".DLL" && extensao != u".BPL")
            continue;
        // The stamp as the file system keeps it (UTC), read as a plain
        // date and time.
        const QDateTime utc = e.lastModified().toUTC();
        texto += nome + u'|' + DateTimeToStr(QDateTime(utc.date(), utc.time())) + u'\n';
    }
    return texto;
}

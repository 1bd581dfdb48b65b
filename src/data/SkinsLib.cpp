#include "SkinsLib.h"

#include "EResNotFound.h"
#include "TStringList.h"

#include <QFile>

// The resources live in this static library; its initializer must be run
// by name before the first use.
static void initSkinsResource()
{
    Q_INIT_RESOURCE(skins);
}

QString ExportHandle()
{
    initSkinsResource();
    return QStringLiteral(":/skins");
}

void AssignSkins(TStringList *lista)
{
    QFile arquivo(ExportHandle() + QStringLiteral("/lista.txt"));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("A lista de skins do programa não foi encontrada."));
    lista->Clear();
    for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split(u'\n')) {
        const QString l = linha.trimmed();
        if (!l.isEmpty())
            lista->Add(l);
    }
}

/*
 * Lists a model object's field properties by checking each property of its actual class against
 * every class-info marker.
 */
#include "TTabela.h"

#include <QMetaClassInfo>
#include <QMetaObject>
#include <QMetaProperty>

TTabela::TTabela(QObject *parent) : QObject(parent) {}

TTabela::~TTabela() = default;

const QStringList &TTabela::Fields() const
{
    // Cleared first; without this, each call would append the whole list again to the one already
    // held.
    FFields.clear();
    const QMetaObject *mo = metaObject();
    for (int p = 0; p < mo->propertyCount(); ++p) {
        const QLatin1StringView nome(mo->property(p).name());
        for (int c = 0; c < mo->classInfoCount(); ++c) {
            const QMetaClassInfo info = mo->classInfo(c);
            if (qstrcmp(info.name(), kMarcadorCampo) == 0 &&
                nome == QLatin1StringView(info.value()))
                FFields << QString(nome);
        }
    }
    return FFields;
}

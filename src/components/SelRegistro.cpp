#include "SelRegistro.h"

#include "SuperRttiContext.h"
#include "TIndiceJson.h"
#include "TObjetoJsonOrdenado.h"

#include <QMetaProperty>

QString TPropriedadesSelResgistro::ToJson(TSuperRttiContext &context, bool) const
{
    // SomenteLinhaDataSet applies to a dataset handed over directly; the
    // datasets here are fields, written whole.
    // The members go in declaration order, which a QJsonObject (sorted by
    // name) would lose.
    TIndiceJson indice;
    TObjetoJsonOrdenado json;
    const QMetaObject *mo = metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty campo = mo->property(i);
        json.Adiciona(QString::fromLatin1(campo.name()),
                      context.ToJson(campo.read(this), indice, false));
    }
    return json.AsJSON();
}

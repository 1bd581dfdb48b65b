#include "TModeloJson.h"

#include "EConvertError.h"
#include "JsonValueText.h"
#include "TObjetoJsonOrdenado.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaProperty>

#include <climits>
#include <cmath>
#include <memory>

namespace
{

QHash<int, TListaModelo> &Listas()
{
    static QHash<int, TListaModelo> listas;
    return listas;
}

const QString kFormatoDataHora = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");

QString EscreveObjeto(const QObject *modelo, bool utc);

// The JSON text of one property's value.
QString EscreveValor(const QMetaProperty &p, const QVariant &v, bool utc)
{
    const int tipo = p.metaType().id();
    switch (tipo) {
    case QMetaType::Int:
        return JsonValueToText(QJsonValue(v.toInt()));
    case QMetaType::Double:
        return JsonValueToText(QJsonValue(v.toDouble()));
    case QMetaType::Bool:
        return JsonValueToText(QJsonValue(v.toBool()));
    case QMetaType::QString:
        return JsonValueToText(QJsonValue(v.toString()));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return JsonValueToText(QJsonValue(DataHoraJson(utc ? dt.toUTC() : dt)));
    }
    default:
        break;
    }
    if (p.metaType().flags() & QMetaType::PointerToQObject)
        return EscreveObjeto(v.value<QObject *>(), utc);
    const auto lista = Listas().constFind(tipo);
    if (lista != Listas().constEnd()) {
        QStringList itens;
        for (const QObject *item : lista->Itens(v))
            itens << EscreveObjeto(item, utc);
        return u'[' + itens.join(u',') + u']';
    }
    throw EConvertError(QStringLiteral("Campo %1 sem forma JSON").arg(QLatin1String(p.name())));
}

QString EscreveObjeto(const QObject *modelo, bool utc)
{
    if (!modelo)
        return QStringLiteral("null");
    const QMetaObject *mo = modelo->metaObject();
    TObjetoJsonOrdenado objeto;
    // QObject's own objectName is machinery, not a field.
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        objeto.AdicionaJson(QString::fromLatin1(p.name()), EscreveValor(p, p.read(modelo), utc));
    }
    return objeto.AsJSON();
}

[[noreturn]] void Incompativel(const QMetaProperty &p)
{
    throw EConvertError(
        QStringLiteral("Valor JSON incompatível com o campo %1").arg(QLatin1String(p.name())));
}

// Items of a list are released with the list that held them.
void Libera(const QList<QObject *> &itens)
{
    for (QObject *item : itens)
        std::unique_ptr<QObject> liberado(item);
}

QObject *NovoItem(const QMetaObject *classe, QObject *dono)
{
    QObject *item = classe->newInstance(Q_ARG(QObject *, dono));
    if (!item)
        throw EConvertError(QStringLiteral("Classe %1 não pode ser criada")
                                .arg(QLatin1String(classe->className())));
    return item;
}

void LeValor(QObject *modelo, const QMetaProperty &p, const QJsonValue &v)
{
    const int tipo = p.metaType().id();
    QVariant valor;
    switch (tipo) {
    case QMetaType::Int: {
        if (!v.isDouble())
            Incompativel(p);
        const double d = v.toDouble();
        // The range goes first: converting a double beyond the integer's
        // range is undefined, whatever the comparison after it says.
        if (!(d >= INT_MIN && d <= INT_MAX))
            throw EConvertError(QStringLiteral("Valor JSON %1 fora do intervalo do campo %2")
                                    .arg(QString::number(d, 'g', 17), QLatin1String(p.name())));
        if (d != std::trunc(d))
            Incompativel(p);
        valor = int(d);
        break;
    }
    case QMetaType::Double:
        if (!v.isDouble())
            Incompativel(p);
        valor = v.toDouble();
        break;
    case QMetaType::Bool:
        if (!v.isBool())
            Incompativel(p);
        valor = v.toBool();
        break;
    case QMetaType::QString:
        if (!v.isString())
            Incompativel(p);
        valor = v.toString();
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = QDateTime::fromString(v.toString(), kFormatoDataHora);
        if (!v.isString() || !dt.isValid())
            Incompativel(p);
        valor = dt;
        break;
    }
    default:
        if (p.metaType().flags() & QMetaType::PointerToQObject) {
            if (!v.isObject())
                Incompativel(p);
            QObject *atual = p.read(modelo).value<QObject *>();
            if (!atual) {
                atual = NovoItem(p.metaType().metaObject(), modelo);
                p.write(modelo, QVariant::fromValue(atual));
            }
            ModeloDeJson(atual, v.toObject());
            return;
        }
        const auto lista = Listas().constFind(tipo);
        if (lista == Listas().constEnd() || !v.isArray())
            Incompativel(p);
        const QJsonArray arranjo = v.toArray();
        QList<QObject *> novos;
        try {
            for (const QJsonValue &elemento : arranjo) {
                if (!elemento.isObject())
                    Incompativel(p);
                novos << NovoItem(lista->Item, modelo);
                ModeloDeJson(novos.last(), elemento.toObject());
            }
        } catch (...) {
            Libera(novos);
            throw;
        }
        const QList<QObject *> antigos = lista->Itens(p.read(modelo));
        p.write(modelo, lista->Lista(novos));
        // The list owns its items: the replaced ones go with it.
        Libera(antigos);
        return;
    }
    p.write(modelo, valor);
}

// Two blanks a level, the compact text's tokens kept as they are.
QString Indenta(const QString &compacto)
{
    QString r;
    int nivel = 0;
    bool emTexto = false;
    const auto novaLinha = [&] { r += u'\n' + QString(nivel * 2, u' '); };
    for (qsizetype i = 0; i < compacto.size(); ++i) {
        const QChar c = compacto.at(i);
        r += c;
        if (emTexto) {
            if (c == u'\\' && i + 1 < compacto.size()) {
                r += compacto.at(++i);
                continue;
            }
            if (c != u'"')
                continue;
            emTexto = false;
        } else if (c == u'"') {
            emTexto = true;
        } else if (c == u'{' || c == u'[') {
            const QChar fecha = c == u'{' ? u'}' : u']';
            if (i + 1 < compacto.size() && compacto.at(i + 1) == fecha) {
                r += fecha;
                ++i;
                continue;
            }
            ++nivel;
            novaLinha();
        } else if (c == u',') {
            novaLinha();
        } else if (c == u':') {
            r += u' ';
        }
        if (!emTexto && i + 1 < compacto.size() &&
            (compacto.at(i + 1) == u'}' || compacto.at(i + 1) == u']')) {
            --nivel;
            novaLinha();
        }
    }
    return r;
}

} // namespace

TModeloJson::TModeloJson(QObject *parent) : QObject(parent) {}

QString TModeloJson::AsJSON(bool Ident, bool UniversalTime) const
{
    const QString compacto = ModeloParaJson(this, UniversalTime);
    return Ident ? Indenta(compacto) : compacto;
}

QJsonObject TModeloJson::AsJSONObject() const
{
    return QJsonDocument::fromJson(ModeloParaJson(this).toUtf8()).object();
}

void TModeloJson::AssignFromJSON(const QString &json)
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(json.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EConvertError(QStringLiteral("JSON inválido: ") + erro.errorString());
    if (!documento.isObject())
        throw EConvertError(QStringLiteral("O JSON não é um objeto"));
    ModeloDeJson(this, documento.object());
}

void TModeloJson::AssignFromJSON(const QJsonObject &json)
{
    ModeloDeJson(this, json);
}

QString ModeloParaJson(const QObject *modelo, bool UniversalTime)
{
    return EscreveObjeto(modelo, UniversalTime);
}

void ModeloDeJson(QObject *modelo, const QJsonObject &json)
{
    const QMetaObject *mo = modelo->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const auto membro = json.constFind(QString::fromLatin1(p.name()));
        if (membro == json.constEnd() || membro->isNull() || membro->isUndefined())
            continue;
        LeValor(modelo, p, *membro);
    }
}

QString DataHoraJson(const QDateTime &valor)
{
    return valor.toString(kFormatoDataHora);
}

void RegistraListaModelo(QMetaType tipo, const TListaModelo &lista)
{
    Listas().insert(tipo.id(), lista);
}

#pragma once

#include "SoapTipos.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the runtime knows of one XML type: a class, an array or an
// enumeration, with its namespace and external name.
struct TTipoSoap {
    enum Genero { Classe, Array, Enumeracao };
    // The registered name: the class's qualified name ("Human_Sms::mo").
    QString Nome;
    Genero Tipo = Classe;
    QString Namespace;
    QString NomeXml;
    TSerializationOptions Opcoes = 0;
    // An array's item type; an enumeration's values in order.
    QString TipoItem;
    QStringList Valores;
};

// The remotable-type registry: types by name, aliases, serialisation
// options, external property names and array item names.
class TRemClassRegistry
{
public:
    static TRemClassRegistry &Instancia();

    // A second registration of a name keeps the first and returns false.
    bool RegisterXSClass(const TTipoSoap &tipo);
    // Another XML name under which elements of `nome`'s type are read.
    void RegisterAlias(const QString &nome, const QString &alias);
    void RegisterSerializeOptions(const QString &nome, TSerializationOptions opcoes);
    void RegisterExternalPropName(const QString &nome, const QString &propriedade,
                                  const QString &externo);
    void RegisterArrayItemName(const QString &nome, const QString &propriedade,
                               const QString &item);

    const TTipoSoap *Tipo(const QString &nome) const;
    // The type of an XML name in a namespace: its own name first, then an
    // alias; nullptr when neither is known.
    const TTipoSoap *TipoDoXml(const QString &ns, const QString &nomeXml) const;
    // The element name of a property: the external name when one is
    // registered, else the property's own.
    QString NomeElemento(const QString &nome, const QString &propriedade) const;
    // The item element name of an array property; empty when none.
    QString NomeItem(const QString &nome, const QString &propriedade) const;
    QStringList Aliases(const QString &nome) const;
    int Count() const { return int(m_tipos.size()); }
    const TTipoSoap &Items(int i) const { return m_tipos.at(i); }
    // Every registration kept: types, aliases, names and item names.
    int CountRegistros() const;

private:
    QList<TTipoSoap> m_tipos;
    QHash<QString, qsizetype> m_porNome;
    // (namespace, alias) -> type name, in registration order.
    QList<QPair<QPair<QString, QString>, QString>> m_aliases;
    QHash<QString, QString> m_externos;
    QHash<QString, QString> m_itens;
};

#pragma once

#include "SoapTipos.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamWriter;
class TRemClassRegistry;
class TRemotable;
class TXSDateTime;

// Writes registered remotable objects as XML elements in document-literal
// form: an object is an element named after its registered XML name in its
// namespace; its properties are child elements in declaration order, in the
// namespace of the class that declares them unless unqualified, under their
// external names. Enumerations are written as their names, numbers of every
// width as decimal numbers.
//
// The generated classes call the typed writers below from
// EscrevePropriedades, after deciding themselves whether an optional
// property is written (its _Specified flag, never its value).
class TEscritorSoap
{
public:
    explicit TEscritorSoap(QXmlStreamWriter &xml);
    TEscritorSoap(QXmlStreamWriter &xml, const TRemClassRegistry &registro);

    // The object as the root element, or as an element of the given name.
    void Escreve(const TRemotable &objeto);
    void Escreve(const QString &elemento, const TRemotable &objeto);

    void Texto(const char *classe, const char *propriedade, const QString &valor,
               TElementoFlags flags);
    void Inteiro(const char *classe, const char *propriedade, qint64 valor, TElementoFlags flags);
    void DataHora(const char *classe, const char *propriedade, const TXSDateTime *valor,
                  TElementoFlags flags);
    void Enumeracao(const char *classe, const char *propriedade, const QString &valor,
                    TElementoFlags flags);
    void Objeto(const char *classe, const char *propriedade, const TRemotable *valor,
                TElementoFlags flags);
    void Lista(const char *classe, const char *propriedade, const QList<const TRemotable *> &itens,
               TElementoFlags flags);

    // The items of an owning array, for Lista.
    template <class T>
    static QList<const TRemotable *> Itens(const std::vector<std::unique_ptr<T>> &v)
    {
        QList<const TRemotable *> r;
        r.reserve(qsizetype(v.size()));
        for (const auto &item : v)
            r << item.get();
        return r;
    }

private:
    void Abre(const char *classe, const QString &elemento, TElementoFlags flags);
    void AbreObjeto(const char *classe, const QString &elemento, TElementoFlags flags,
                    const TRemotable &objeto);
    void Nulo(const char *classe, const QString &elemento, TElementoFlags flags);
    QString Elemento(const char *classe, const char *propriedade) const;
    QString NamespaceDe(const char *classe) const;

    QXmlStreamWriter &m_xml;
    const TRemClassRegistry &m_registro;
};

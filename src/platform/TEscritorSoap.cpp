/*
 * Serializes remotable objects into a QXmlStreamWriter by recursion. Escreve opens the root
 * element, and the object's EscrevePropriedades calls back into the typed writers here. Objeto and
 * Lista descend into child objects the same way. Element names and namespaces come from the class
 * registry, and the C++ class name is used where a type is not registered. Each Abre is closed by
 * a writeEndElement in the same method, so nesting stays balanced through the recursion. The
 * stream and the registry are held by reference and must outlive this writer.
 */
#include "TEscritorSoap.h"

#include "TRemClassRegistry.h"
#include "TRemotable.h"
#include "TXSDateTime.h"

#include <QXmlStreamWriter>

namespace
{

// Namespace of the nil attribute that Nulo writes.
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

} // namespace

// Uses the registry that TRemClassRegistry::Instancia returns.
TEscritorSoap::TEscritorSoap(QXmlStreamWriter &xml)
    : TEscritorSoap(xml, TRemClassRegistry::Instancia())
{
}

TEscritorSoap::TEscritorSoap(QXmlStreamWriter &xml, const TRemClassRegistry &registro)
    : m_xml(xml), m_registro(registro)
{
}

void TEscritorSoap::Escreve(const TRemotable &objeto)
{
    // An unregistered class is written under its C++ class name; NamespaceDe then finds no
    // namespace for it either.
    const TTipoSoap *t = m_registro.Tipo(QString::fromLatin1(objeto.NomeClasse()));
    Escreve(t ? t->NomeXml : QString::fromLatin1(objeto.NomeClasse()), objeto);
}

void TEscritorSoap::Escreve(const QString &elemento, const TRemotable &objeto)
{
    // Flags 0: the root is qualified with its class's namespace and is never written as nil.
    AbreObjeto(objeto.NomeClasse(), elemento, 0, objeto);
}

QString TEscritorSoap::NamespaceDe(const char *classe) const
{
    const TTipoSoap *t = m_registro.Tipo(QString::fromLatin1(classe));
    return t ? t->Namespace : QString();
}

QString TEscritorSoap::Elemento(const char *classe, const char *propriedade) const
{
    return m_registro.NomeElemento(QString::fromLatin1(classe), QString::fromLatin1(propriedade));
}

void TEscritorSoap::Abre(const char *classe, const QString &elemento, TElementoFlags flags)
{
    // Unqualified elements get no namespace; otherwise the class's registered namespace is used,
    // which is empty for an unregistered class.
    if (flags & efUnqualified)
        m_xml.writeStartElement(elemento);
    else
        m_xml.writeStartElement(NamespaceDe(classe), elemento);
}

void TEscritorSoap::AbreObjeto(const char *classe, const QString &elemento, TElementoFlags flags,
                               const TRemotable &objeto)
{
    Abre(classe, elemento, flags);
    objeto.EscrevePropriedades(*this);
    m_xml.writeEndElement();
}

void TEscritorSoap::Nulo(const char *classe, const QString &elemento, TElementoFlags flags)
{
    // A missing value is written only where the schema lets it be nil.
    if (!(flags & efNillable))
        return;
    Abre(classe, elemento, flags);
    m_xml.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    m_xml.writeEndElement();
}

void TEscritorSoap::Texto(const char *classe, const char *propriedade, const QString &valor,
                          TElementoFlags flags)
{
    Abre(classe, Elemento(classe, propriedade), flags);
    m_xml.writeCharacters(valor);
    m_xml.writeEndElement();
}

void TEscritorSoap::Inteiro(const char *classe, const char *propriedade, qint64 valor,
                            TElementoFlags flags)
{
    Texto(classe, propriedade, QString::number(valor), flags);
}

void TEscritorSoap::DataHora(const char *classe, const char *propriedade, const TXSDateTime *valor,
                             TElementoFlags flags)
{
    // A null date-time goes to Nulo under the resolved element name, so it is dropped unless
    // efNillable is set.
    if (!valor)
        Nulo(classe, Elemento(classe, propriedade), flags);
    else
        Texto(classe, propriedade, valor->NativeToXS(), flags);
}

void TEscritorSoap::Enumeracao(const char *classe, const char *propriedade, const QString &valor,
                               TElementoFlags flags)
{
    Texto(classe, propriedade, valor, flags);
}

void TEscritorSoap::Objeto(const char *classe, const char *propriedade, const TRemotable *valor,
                           TElementoFlags flags)
{
    // The name is resolved before the null check because Nulo needs it too.
    const QString elemento = Elemento(classe, propriedade);
    if (!valor) {
        Nulo(classe, elemento, flags);
        return;
    }
    // Unlike Escreve, the child is named after the property rather than its type, and it takes the
    // declaring class's namespace.
    Abre(classe, elemento, flags);
    valor->EscrevePropriedades(*this);
    m_xml.writeEndElement();
}

void TEscritorSoap::Lista(const char *classe, const char *propriedade,
                          const QList<const TRemotable *> &itens, TElementoFlags flags)
{
    const QString elemento = Elemento(classe, propriedade);
    // Unbounded: the property's element repeats, one per item.
    if (flags & efUnbounded) {
        // Null items pass through Objeto, so each becomes a nil element or is left out, as
        // efNillable decides.
        for (const TRemotable *item : itens)
            Objeto(classe, propriedade, item, flags);
        return;
    }
    // Otherwise one element wraps the items, each named by the registered
    // item name or else by its type's XML name.
    Abre(classe, elemento, flags);
    // Looked up once for the whole list; an empty result means each item is named after its own
    // type.
    const QString nomeItem =
        m_registro.NomeItem(QString::fromLatin1(classe), QString::fromLatin1(propriedade));
    for (const TRemotable *item : itens) {
        // In the wrapped form a null item is skipped outright; no nil element is written for it.
        if (!item)
            continue;
        QString nome = nomeItem;
        if (nome.isEmpty()) {
            const TTipoSoap *t = m_registro.Tipo(QString::fromLatin1(item->NomeClasse()));
            nome = t ? t->NomeXml : QString::fromLatin1(item->NomeClasse());
        }
        // Items reuse the declaring class's namespace and the property's flags, so an
        // efUnqualified list also has unqualified items.
        Abre(classe, nome, flags);
        item->EscrevePropriedades(*this);
        m_xml.writeEndElement();
    }
    // Closes the wrapper element opened before the loop.
    m_xml.writeEndElement();
}

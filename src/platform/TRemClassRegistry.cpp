#include "TRemClassRegistry.h"

namespace
{

QString Chave(const QString &nome, const QString &propriedade)
{
    return nome + u'.' + propriedade;
}

} // namespace

TRemClassRegistry &TRemClassRegistry::Instancia()
{
    static TRemClassRegistry registro;
    return registro;
}

bool TRemClassRegistry::RegisterXSClass(const TTipoSoap &tipo)
{
    if (m_porNome.contains(tipo.Nome))
        return false;
    m_porNome.insert(tipo.Nome, m_tipos.size());
    m_tipos.append(tipo);
    return true;
}

void TRemClassRegistry::RegisterAlias(const QString &nome, const QString &alias)
{
    const TTipoSoap *t = Tipo(nome);
    if (!t)
        return;
    const auto par = qMakePair(qMakePair(t->Namespace, alias), nome);
    if (!m_aliases.contains(par))
        m_aliases.append(par);
}

void TRemClassRegistry::RegisterSerializeOptions(const QString &nome, TSerializationOptions opcoes)
{
    if (const auto i = m_porNome.constFind(nome); i != m_porNome.cend())
        m_tipos[*i].Opcoes |= opcoes;
}

void TRemClassRegistry::RegisterExternalPropName(const QString &nome, const QString &propriedade,
                                                 const QString &externo)
{
    m_externos.insert(Chave(nome, propriedade), externo);
}

void TRemClassRegistry::RegisterArrayItemName(const QString &nome, const QString &propriedade,
                                              const QString &item)
{
    m_itens.insert(Chave(nome, propriedade), item);
}

const TTipoSoap *TRemClassRegistry::Tipo(const QString &nome) const
{
    const auto i = m_porNome.constFind(nome);
    return i == m_porNome.cend() ? nullptr : &m_tipos.at(*i);
}

const TTipoSoap *TRemClassRegistry::TipoDoXml(const QString &ns, const QString &nomeXml) const
{
    for (const TTipoSoap &t : m_tipos)
        if (t.Namespace == ns && t.NomeXml == nomeXml)
            return &t;
    for (const auto &a : m_aliases)
        if (a.first.first == ns && a.first.second == nomeXml)
            return Tipo(a.second);
    return nullptr;
}

QString TRemClassRegistry::NomeElemento(const QString &nome, const QString &propriedade) const
{
    return m_externos.value(Chave(nome, propriedade), propriedade);
}

QString TRemClassRegistry::NomeItem(const QString &nome, const QString &propriedade) const
{
    return m_itens.value(Chave(nome, propriedade));
}

QStringList TRemClassRegistry::Aliases(const QString &nome) const
{
    QStringList r;
    for (const auto &a : m_aliases)
        if (a.second == nome)
            r << a.first.second;
    return r;
}

int TRemClassRegistry::CountRegistros() const
{
    return int(m_tipos.size() + m_aliases.size() + m_externos.size() + m_itens.size());
}

#include "TRegistry.h"

#include "ERegistryException.h"
#include "OmbrilSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace
{

const QString kChaveFuso =
    QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation");
const QString kBias = QStringLiteral("ActiveTimeBias");
const QString kTexto = QStringLiteral("sz:");
const QString kInteiro = QStringLiteral("dword:");

std::optional<QTimeZone> &FusoFixado()
{
    static std::optional<QTimeZone> zona;
    return zona;
}

// "\A\B\" and "A\B" name the same key.
QString Normaliza(const QString &chave)
{
    QString c = chave.trimmed();
    while (c.startsWith(u'\\'))
        c.remove(0, 1);
    while (c.endsWith(u'\\'))
        c.chop(1);
    return c;
}

bool Iguais(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EhChaveFuso(const QString &chave)
{
    return Iguais(chave, kChaveFuso);
}

QString Escapa(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'\\')
            r += QStringLiteral("\\\\");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c == u'\r')
            r += QStringLiteral("\\r");
        else
            r += c;
    }
    return r;
}

QString Desescapa(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'\\' && i + 1 < texto.size()) {
            const QChar n = texto.at(++i);
            r += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            r += c;
        }
    }
    return r;
}

struct TValor {
    QString nome;
    QString codificado; // "sz:..." or "dword:..."
};

struct TSecao {
    QString caminho;
    QList<TValor> valores;
};

// The whole file, sections in file order.
struct TArquivo {
    QList<TSecao> secoes;

    static TArquivo Le()
    {
        TArquivo a;
        QFile f(TRegistry::ArquivoRegistro());
        if (!f.open(QIODevice::ReadOnly))
            return a;
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        for (QString linha : linhas) {
            if (linha.endsWith(u'\r'))
                linha.chop(1);
            if (linha.startsWith(u'[') && linha.endsWith(u']')) {
                a.Secao(Normaliza(linha.mid(1, linha.size() - 2)), true);
            } else if (!a.secoes.isEmpty() && linha.contains(u'=')) {
                const qsizetype p = linha.indexOf(u'=');
                a.secoes.last().valores.append({linha.left(p), linha.mid(p + 1)});
            }
        }
        return a;
    }

    bool Salva() const
    {
        QString texto;
        for (const TSecao &s : secoes) {
            texto += u'[' + s.caminho + QStringLiteral("]\n");
            for (const TValor &v : s.valores)
                texto += v.nome + u'=' + v.codificado + u'\n';
        }
        QSaveFile f(TRegistry::ArquivoRegistro());
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(texto.toUtf8());
        return f.commit();
    }

    TSecao *Secao(const QString &caminho, bool cria)
    {
        for (TSecao &s : secoes)
            if (Iguais(s.caminho, caminho))
                return &s;
        if (!cria)
            return nullptr;
        secoes.append({caminho, {}});
        return &secoes.last();
    }

    bool Existe(const QString &caminho) const
    {
        if (caminho.isEmpty())
            return true; // the root
        const QString prefixo = caminho + u'\\';
        return std::any_of(secoes.cbegin(), secoes.cend(), [&](const TSecao &s) {
            return Iguais(s.caminho, caminho) || s.caminho.startsWith(prefixo, Qt::CaseInsensitive);
        });
    }

    const TValor *Valor(const QString &caminho, const QString &nome)
    {
        const TSecao *s = Secao(caminho, false);
        if (!s)
            return nullptr;
        for (const TValor &v : s->valores)
            if (Iguais(v.nome, nome))
                return &v;
        return nullptr;
    }
};

// The bias the system zone has now, in minutes west of UTC.
int BiasAtivo()
{
    const QTimeZone zona = FusoFixado().value_or(QTimeZone::systemTimeZone());
    return -zona.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 60;
}

} // namespace

TRegistry::TRegistry(TAcesso Access) : m_acesso(Access) {}

QString TRegistry::ArquivoRegistro()
{
    const QString nome =
        OmbrilSetting(QStringLiteral("Sistema/ArquivoRegistro"), QStringLiteral("registro.ini"));
    const QString pasta =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(pasta).absoluteFilePath(nome);
}

void TRegistry::SetFusoHorarioSistema(std::optional<QTimeZone> zona)
{
    FusoFixado() = std::move(zona);
}

bool TRegistry::KeyExists(const QString &Key) const
{
    const QString c = Normaliza(Key);
    return EhChaveFuso(c) || TArquivo::Le().Existe(c);
}

bool TRegistry::OpenKey(const QString &Key, bool CanCreate)
{
    return AbreChave(Key, CanCreate, m_acesso == KEY_READ);
}

bool TRegistry::OpenKeyReadOnly(const QString &Key)
{
    return AbreChave(Key, false, true);
}

bool TRegistry::AbreChave(const QString &Key, bool CanCreate, bool somenteLeitura)
{
    const QString c = Normaliza(Key);
    CloseKey();
    if (EhChaveFuso(c)) {
        if (!somenteLeitura)
            return false;
    } else {
        TArquivo a = TArquivo::Le();
        if (!a.Existe(c)) {
            if (!CanCreate || somenteLeitura)
                return false;
            a.Secao(c, true);
            if (!a.Salva())
                return false;
        }
    }
    m_atual = c;
    m_aberta = true;
    m_somenteLeitura = somenteLeitura;
    return true;
}

void TRegistry::CloseKey()
{
    m_aberta = false;
    m_atual.clear();
}

bool TRegistry::ValueExists(const QString &Name) const
{
    if (!m_aberta)
        return false;
    if (EhChaveFuso(m_atual))
        return Iguais(Name, kBias);
    return TArquivo::Le().Valor(m_atual, Name) != nullptr;
}

TRegistry::TRegDataType TRegistry::GetDataType(const QString &Name) const
{
    if (!m_aberta)
        return rdUnknown;
    if (EhChaveFuso(m_atual))
        return Iguais(Name, kBias) ? rdInteger : rdUnknown;
    TArquivo a = TArquivo::Le();
    const TValor *v = a.Valor(m_atual, Name);
    if (!v)
        return rdUnknown;
    if (v->codificado.startsWith(kTexto))
        return rdString;
    if (v->codificado.startsWith(kInteiro))
        return rdInteger;
    return rdUnknown;
}

QString TRegistry::ReadString(const QString &Name) const
{
    if (!m_aberta || EhChaveFuso(m_atual))
        return QString();
    TArquivo a = TArquivo::Le();
    const TValor *v = a.Valor(m_atual, Name);
    if (!v || !v->codificado.startsWith(kTexto))
        return QString();
    return Desescapa(v->codificado.mid(kTexto.size()));
}

int TRegistry::ReadInteger(const QString &Name) const
{
    if (!m_aberta)
        return 0;
    if (EhChaveFuso(m_atual))
        return Iguais(Name, kBias) ? BiasAtivo() : 0;
    TArquivo a = TArquivo::Le();
    const TValor *v = a.Valor(m_atual, Name);
    if (!v || !v->codificado.startsWith(kInteiro))
        return 0;
    return v->codificado.mid(kInteiro.size()).toInt();
}

void TRegistry::WriteString(const QString &Name, const QString &Value)
{
    Grava(Name, kTexto + Escapa(Value));
}

void TRegistry::WriteInteger(const QString &Name, int Value)
{
    Grava(Name, kInteiro + QString::number(Value));
}

void TRegistry::Grava(const QString &Name, const QString &valorCodificado)
{
    const QString falha = QStringLiteral("Falha ao gravar o valor '%1' no registro.").arg(Name);
    if (!m_aberta || m_somenteLeitura || EhChaveFuso(m_atual) || Name.contains(u'=') ||
        Name.contains(u'\n'))
        throw ERegistryException(falha);
    TArquivo a = TArquivo::Le();
    TSecao *s = a.Secao(m_atual, true);
    auto it = std::find_if(s->valores.begin(), s->valores.end(),
                           [&](const TValor &v) { return Iguais(v.nome, Name); });
    if (it != s->valores.end())
        it->codificado = valorCodificado;
    else
        s->valores.append({Name, valorCodificado});
    if (!a.Salva())
        throw ERegistryException(falha);
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList nomes;
    if (!m_aberta || EhChaveFuso(m_atual))
        return nomes;
    const QString prefixo = m_atual.isEmpty() ? QString() : m_atual + u'\\';
    for (const TSecao &s : TArquivo::Le().secoes) {
        if (!s.caminho.startsWith(prefixo, Qt::CaseInsensitive) ||
            s.caminho.size() == prefixo.size())
            continue;
        const QString nome = s.caminho.mid(prefixo.size()).section(u'\\', 0, 0);
        if (!nome.isEmpty() && !nomes.contains(nome, Qt::CaseInsensitive))
            nomes << nome;
    }
    std::sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nomes;
}

#pragma once

#include "OmbrilSettings.h"
#include "SettingsGuard.h"
#include "UAplicacao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// Shared fixtures of the session tests.
namespace sessaoteste
{

// A property of the session object by name, as a QVariant (the string lists
// as their items, the web-message pointers as addresses). Built from the
// same table as the class, so every property can be read in a data row.
inline QVariant ValorComoVariant(const QString &v)
{
    return v;
}
inline QVariant ValorComoVariant(int v)
{
    return v;
}
inline QVariant ValorComoVariant(double v)
{
    return v;
}
inline QVariant ValorComoVariant(bool v)
{
    return v;
}
inline QVariant ValorComoVariant(const QDateTime &v)
{
    return v;
}
inline QVariant ValorComoVariant(const TStringList &v)
{
    return v.Items();
}
inline QVariant ValorComoVariant(const void *v)
{
    return QVariant::fromValue(quintptr(v));
}
inline QVariant ValorComoVariant(const TUsuarioAutenticacaoFederada &v)
{
    return QVariantList{v.Usuario, v.Login, v.Passwd};
}

inline QVariant Propriedade(const TAplicacao &a, const QString &nome)
{
#define OMBRIL_TESTE_PROPRIEDADE(T, Nome, Padrao, Leitura, Escrita, Metodo)                        \
    if (nome == QLatin1String(#Nome))                                                              \
        return ValorComoVariant(a.Nome());
    OMBRIL_PROPRIEDADES_APLICACAO(OMBRIL_TESTE_PROPRIEDADE)
#undef OMBRIL_TESTE_PROPRIEDADE
    qFatal("no such property: %s", qPrintable(nome));
    return QVariant();
}

inline bool EscreveArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(conteudo) == conteudo.size();
}

inline QByteArray LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points the installation settings at a file of the test (none by default,
// so every setting takes its compiled-in default) and the current folder at
// a fresh temporary folder, for the files written there ("logeis.txt").
// Puts both back at the end.
class AmbienteSessao
{
    // First, so that it holds the settings from before the change.
    TSettingsGuard configuracoes;

public:
    AmbienteSessao() : anterior(QDir::currentPath())
    {
        SetOmbrilSettingsFile(pasta.filePath(QStringLiteral("ombril.conf")));
        QDir::setCurrent(pasta.path());
    }
    ~AmbienteSessao() { QDir::setCurrent(anterior); }
    AmbienteSessao(const AmbienteSessao &) = delete;
    AmbienteSessao &operator=(const AmbienteSessao &) = delete;

    QString Caminho(const QString &nome) const { return pasta.filePath(nome); }
    QString Pasta() const { return pasta.path(); }

private:
    QTemporaryDir pasta;
    QString anterior;
};

} // namespace sessaoteste

#include "TNavegador.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{

TNavegador *gNavegador = nullptr;

} // namespace

bool TNavegador::EnderecoPermitido(const QString &endereco)
{
    const QUrl url(endereco, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (esquema == u"http" || esquema == u"https");
}

bool TNavegador::Abre(const QString &programa, const QString &endereco,
                      const QStringList &argumentos)
{
    if (!EnderecoPermitido(endereco))
        return false;
    return Inicia(programa, endereco, argumentos);
}

bool TNavegador::AbreEndereco(const QString &endereco)
{
    if (!EnderecoPermitido(endereco))
        return false;
    return IniciaEndereco(endereco);
}

bool TNavegador::IniciaEndereco(const QString &endereco)
{
    return QDesktopServices::openUrl(QUrl(endereco));
}

QString TNavegador::EnderecoAberto(const QString &endereco, const QStringList &argumentos)
{
    static const QLatin1String kAplicativo("--app=");
    for (const QString &argumento : argumentos) {
        if (!argumento.startsWith(kAplicativo))
            continue;
        // A browser reads an address without its line breaks (a token's
        // lines are joined), so the desktop is given it that way.
        const QString inteiro = argumento.mid(kAplicativo.size()).remove(u'\r').remove(u'\n');
        if (EnderecoPermitido(inteiro))
            return inteiro;
    }
    return endereco;
}

bool TNavegador::Inicia(const QString &programa, const QString &endereco,
                        const QStringList &argumentos)
{
    // The browser the suite names is looked up on the path, also without
    // the ".exe" of its Windows name; when it is not installed the
    // desktop's own browser opens the whole address the arguments open,
    // route, token and parameters included, not just the checked one.
    QString caminho = QStandardPaths::findExecutable(programa);
    if (caminho.isEmpty() && programa.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        caminho = QStandardPaths::findExecutable(programa.chopped(4));
    if (!caminho.isEmpty())
        return QProcess::startDetached(caminho, argumentos);
    return IniciaEndereco(EnderecoAberto(endereco, argumentos));
}

TNavegador &TNavegador::Atual()
{
    static TNavegador sistema;
    return gNavegador ? *gNavegador : sistema;
}

TNavegador *TNavegador::Instala(TNavegador *navegador)
{
    TNavegador *anterior = gNavegador;
    gNavegador = navegador;
    return anterior;
}

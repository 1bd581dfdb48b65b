/*
 * Decides whether the application server may listen with its options. Loopback always may; any
 * other address may only with a password that is not the compiled-in one and has at least
 * SenhaMinima characters. A refusal text shows the operator the section and keys to set.
 */
#include "TModoProtegido.h"

#include "TServerOptions.h"
#include "WireConnectionDefaults.h"

bool TModoProtegido::ParPadrao(const TServerOptions &options)
{
    // The user name alone is no secret: a pair counts as the
    // installation's own once its password is.
    return options.AuthPassword == QLatin1String(kSenhaAutenticacaoPadrao);
}

QString TModoProtegido::Recusa(const TServerOptions &options)
{
    // Example: on an address other than loopback, a seven-character password is refused, and so is
    // the compiled-in one whatever its length.
    if (options.ListenAddress.isLoopback() ||
        (!ParPadrao(options) && options.AuthPassword.size() >= SenhaMinima))
        return QString();
    // The setting keys are "group/key" paths; the group and key names are cut from them to show
    // the example section.
    const QString grupo = QString(QLatin1String(kSenhaAutenticacaoSetting)).section(u'/', 0, 0);
    const QString usuario = QString(QLatin1String(kUsuarioAutenticacaoSetting)).section(u'/', 1);
    const QString senha = QString(QLatin1String(kSenhaAutenticacaoSetting)).section(u'/', 1);
    return QStringLiteral(
               "o servidor de aplicação não escuta em %1 com o par de autenticação padrão, que "
               "vem em toda cópia do programa, nem com uma senha vazia ou curta: fora do "
               "endereço local (127.0.0.1) ele só atende com o par da instalação. Defina o par da "
               "instalação no arquivo "
               "\"ombril.conf\" ao lado do ombril-server e, com os mesmos valores, no "
               "\"ombril.conf\" ao lado do ombril em cada estação:\n"
               "    [%2]\n"
               "    %3=<usuário da instalação>\n"
               "    %4=\"<senha longa da instalação, de %5 caracteres ou mais>\"\n"
               "ou escute só em 127.0.0.1 (--listen 127.0.0.1).")
        .arg(options.ListenAddress.toString(), grupo, usuario, senha)
        .arg(SenhaMinima);
}

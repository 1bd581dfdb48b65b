#pragma once

#include <QString>

// The secrets both programs must agree on to talk to each other: the PC1 key
// of the transport filter and the authentication pair the application server
// asks of every client. Each program reads them from its own settings file
// (OmbrilSettings), with the defaults below compiled in so that a fresh
// install works; an installation that changes them changes both files.

inline constexpr const char *kChavePC1Setting = "Conexao/ChavePC1";
// 15 characters.
inline constexpr const char *kChavePC1Padrao = "Ombr1l#Pc1-K3y!";

inline constexpr const char *kUsuarioAutenticacaoSetting = "Conexao/UsuarioAutenticacao";
inline constexpr const char *kUsuarioAutenticacaoPadrao = "VORN";

inline constexpr const char *kSenhaAutenticacaoSetting = "Conexao/SenhaAutenticacao";
// 17 characters.
inline constexpr const char *kSenhaAutenticacaoPadrao = "Aut3nt1c@Ombril!7";

// Payloads above this many bytes are deflated ("CompressMoreThan").
inline constexpr int kCompressMoreThan = 1024;

QString ChavePC1Configurada();
QString UsuarioAutenticacaoConfigurado();
QString SenhaAutenticacaoConfigurada();

// The "Filters" connection parameter for the configured key: the "PC1"
// filter with its key and "ZLibCompression" above 1024 bytes, in that order.
QString TextoFiltrosConexao();

#pragma once

// The form of a table of server-method signatures (MetodosConexaoServer.h,
// MetodosGeralServer.h, MetodosGeralBDServer.h, MetodosFuncoesGeraisServer.h,
// MetodosPecaServer.h),
// from which the client's proxy methods and the server's declarations are
// generated, so that both ends read one list and cannot disagree on a
// parameter's place, kind or direction.
//
// A table is a macro taking one argument M and calling M(Nome, Resultado,
// Parametros) once per server method:
//   Nome        the method's name, exactly as the server publishes it;
//   Resultado   Nenhum (no result) or the kind of the result;
//   Parametros  the parameters in declaration order (= ordinal order) as a
//               sequence of (Direcao, Tipo, Nome) groups written one after
//               the other, (In, Inteiro, PEmpresa)(Var, Texto, pRamal), or
//               nothing for a method without parameters.
// Direcao is In (sent only), Var (sent and read back) or Out (only read
// back; the slot travels empty). Tipo is one of
//   Texto     text                  Inteiro   32-bit integer
//   Logico    Boolean               Real      double
//   DataHora  date-time (sent only) Pacote    client-dataset data packet
//   DataSet   a dataset, sent as its data packet
//   Objeto    an object, sent as JSON (null when absent)
//   Callback  a callback the server may call while the method runs
//   Fluxo     a stream, as its bytes: sent (In) from the stream's position,
//             which stays the caller's in either owner mode, or read back
//             (Out)
//   Conexao   a TSQLConnection, as JSON (only as a result)
//   SQLDataSet  a TSQLDataSet, as JSON; read back as a new one
//   Linhas    a TStringList, as JSON with its lines as one array (sent
//             only; it stays the caller's)
// An object read back that is not of the class asked for raises TDBXError.
//
// The tables are read by the build's generator (tools/gerador), which writes
// the proxies' methods (prxOmbrilMetodos.cpp) and the signatures the server
// declares them from (AssinaturasMetodos.cpp).

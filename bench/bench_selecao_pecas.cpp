// Opening a parts selection of 200 parts for a customer in another state,
// against the same server calls made bare, as a ratio in one run. Every row
// of the selection asks the server for its operation code, reads the code's
// destination, asks the sharing percentage, the origin policy and the
// part's figures; the bare run opens the same statement without the
// calculation and makes those calls itself, 200 times. The server is the
// recording stand-in with scripted answers, so the ratio is the selection's
// own cost over the calls it cannot avoid (aim: at most 1.2). Run by hand
// (Release build):
//   bench_selecao_pecas [rounds]
#include "ConexaoPrograma.h"
#include "Exception.h"
#include "SQLDataSetVorn.h"
#include "ServerFixture.h"
#include "ServidorGravador.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TStringList.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// Times opening the parts selection dataset cdsSelPeca against a loop that opens the same
// statement on sdsSelPeca2 and makes the per-row server calls itself, then compares the medians of
// the two timings. The gravador is given fixed answers for each server method named, and the
// fixture is seeded with one company, one revenda in RS, operation code 6102 and kPecas parts. The
// session is then connected and set to a customer in SC before either closure runs. Each round
// runs selecao and then nuas, calling Limpa on the gravador after each, and main exits with 1 if
// either returns a row count other than kPecas.
constexpr int kPecas = 200;
using TRoteiro = TServidorGravador::TRoteiro;

// Builds one SQL script in which part i gets ITEM_ESTOQUE i, public code P plus i, price 10 + i,
// tax code 40, origin 2 and a PEC_ITEM_REVENDA row for company 1, revenda 1; for example i = 3
// gives 'P3', 'Peca 3' and price 13. The operation row 6102 with IDENT_DESTINO '2' is the one the
// scripted CFO answer later points at.
QString Carga()
{
    QString s = QStringLiteral(
        "INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');"
        "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, UF) VALUES (1, 1, 'C', 'RS');"
        "INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, "
        "IDENT_DESTINO) VALUES (1, 1, 6102, '2');");
    for (int i = 1; i <= kPecas; ++i)
        s += QStringLiteral("INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, "
                            "ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE, PRECO_PUBLICO_ATUAL, "
                            "CODIGO_TRIBUTACAO_S, ORIGEM_PECA) VALUES (1, %1, 'P%1', 'Peca %1', "
                            "%2, 40, 2);"
                            "INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) "
                            "VALUES (1, 1, %1);")
                 .arg(i)
                 .arg(10 + i);
    return s;
}

// Takes the vector by value, so sorting leaves the caller's copy alone; with an even count it
// picks the upper middle, so four values give index 2, the third smallest.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Only an empty or unset variable is replaced, so QApplication can start without a display
    // while a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt gives 0 for text that is not a number and qMax lifts that to 1, so "abc" runs one
    // round; with no argument there are 5.
    const int rodadas = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    QTextStream out(stdout);

    TServidorGravador gravador;
    // The slot numbers line up with the output arguments of the calls in nuas: pct is argument 2
    // of RetornaPercAcrePartilha, origem is argument 3 of UtilizaPoliticaOrigemPercentual, and
    // AtualizaSelPeca's first seven arguments, giro to promo, are slots 0 to 6.
    gravador.Responde(u"TdmGeralServer.RetornaCFO"_qs,
                      TRoteiro().Devolve(TWireValue::FromInt32(6102)));
    gravador.Responde(u"TdmGeralBDServer.RetornaPercAcrePartilha"_qs,
                      TRoteiro().Slot(2, TWireValue::FromDouble(5)));
    gravador.Responde(
        u"TdmPecaServer.UtilizaPoliticaOrigemPercentual"_qs,
        TRoteiro().Slot(3, TWireValue::FromDouble(7.5)).Devolve(TWireValue::FromBoolean(true)));
    gravador.Responde(u"TdmGeralBDServer.AtualizaSelPeca"_qs,
                      TRoteiro()
                          .Slot(0, TWireValue::FromDouble(1.5))
                          .Slot(1, TWireValue::FromDouble(250))
                          .Slot(2, TWireValue::FromDouble(120))
                          .Slot(3, TWireValue::FromDouble(8))
                          .Slot(4, TWireValue::FromInt32(3))
                          .Slot(5, TWireValue::FromText(u"A1"_qs))
                          .Slot(6, TWireValue::FromText(u"S"_qs)));
    TServerFixture servidor;
    // Seeding comes before Start, and Start is given the gravador's registry so the scripted
    // answers serve these methods; a failure of either step ends the run with 1.
    if (!servidor.Seed(Carga()) || !servidor.Start(gravador.Registro())) {
        out << "could not start the server\n";
        return 1;
    }
    // Answers every message dialog with mrOk for the whole run, so no dialog waits for input.
    TMessageDialogService::ScopedResponder responde([](const TMessageDialog &) { return mrOk; });
    TAplicacao sessao;
    const TAplicacaoGuard guarda(&sessao);
    TdmConexao conexao;
    try {
        ConectaComoPrograma(conexao, sessao, servidor.Port());
    } catch (const std::exception &e) {
        out << "AtribuiConexao: " << TextoDoErro(e) << "\n";
        return 1;
    }
    TdmGeral geral;
    TdmGeralBD bd;
    // Company 1, revenda 1 and RS match the seeded rows, while SC on the customer side differs
    // from the revenda's state.
    sessao.SetEmpresa(1);
    sessao.SetRevenda(1);
    sessao.SetUFRevenda(u"RS"_qs);
    bd.sPbUFCLiente = u"SC"_qs;
    bd.iPbIndicadorPresenca = 2;
    bd.PreparaCampos();
    // Swaps the probe's where clause so the statement returns every part of company 1 in
    // ITEM_ESTOQUE order; if that text were absent the query would match item -1, return no rows
    // and fail the row check.
    const QString comando = QString::fromUtf8(SondaSelPeca)
                                .replace(u"where PIE.ITEM_ESTOQUE = -1"_qs,
                                         u"where PIE.EMPRESA = 1 order by PIE.ITEM_ESTOQUE"_qs);

    // Closing and setting the text again makes each round repeat the full open, with its per-row
    // calculation.
    const auto selecao = [&] {
        bd.cdsSelPeca->Close();
        bd.cdsSelPeca->SetCommandText(comando);
        bd.cdsSelPeca->Open();
        return bd.cdsSelPeca->RecordCount();
    };
    // The same statement and calls, with nothing of the selection's own.
    const auto nuas = [&] {
        // Uses a different dataset from selecao, so cdsSelPeca is left untouched by this run.
        TSQLDataSetVorn *pecas = bd.sdsSelPeca2;
        pecas->Close();
        pecas->SetCommandText(comando);
        pecas->Open();
        for (pecas->First(); !pecas->Eof(); pecas->Next()) {
            const int cfo = geral.RetornaCFO(1, 1, u"SC"_qs, QString(), 0, 40, u'P', QString(),
                                             QString(), 0, 0);
            bd.sdsAux->Close();
            // The scripted CFO is 6102, so this select finds the seeded operation row.
            bd.sdsAux->SetCommandText(
                u"select IDENT_DESTINO from FAT_CODFISCAL_OPERACAO where EMPRESA = 1 "
                "and REVENDA = 1 and CODFISCAL_OPERACAO = %1"_qs.arg(cfo));
            bd.sdsAux->Open();
            // Closed straight after opening: only the round trip is wanted, and the value is never
            // read.
            bd.sdsAux->Close();
            double pct = 0, origem = -1, giro = 0, real = 0, custo = 0, disp = 0;
            int prazo = 0;
            QString abc, promo;
            bd.RetornaPercAcrePartilha(cfo, u"SC"_qs, pct);
            // origem starts at -1, is filled from slot 3 (7.5) and is passed on as the last
            // argument of AtualizaSelPeca.
            bd.UtilizaPoliticaOrigemPercentual(1, 1, u"2"_qs, origem);
            bd.AtualizaSelPeca(giro, real, custo, disp, prazo, abc, promo,
                               pecas->FieldByName(u"ITEM_ESTOQUE"_qs)->AsInteger(), 0, false,
                               QString(), QString(), 0, 0, 0, 0, 200, false, 0, origem);
        }
        return pecas->RecordCount();
    };

    std::vector<double> tSelecao, tNuas;
    for (int r = 0; r < rodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        const int linhasSel = selecao();
        tSelecao.push_back(double(relogio.nsecsElapsed()) / 1e6);
        // Cleared between the two runs so calls recorded by one do not carry into the next.
        gravador.Limpa();
        relogio.restart();
        const int linhasNuas = nuas();
        tNuas.push_back(double(relogio.nsecsElapsed()) / 1e6);
        gravador.Limpa();
        // The row check comes after both timings, so a wrong count stops the run without a figure
        // being printed.
        if (linhasSel != kPecas || linhasNuas != kPecas) {
            out << "expected " << kPecas << " rows, got " << linhasSel << " and " << linhasNuas
                << "\n";
            return 1;
        }
    }
    const double sel = Mediana(tSelecao), nu = Mediana(tNuas);
    out << "selection of " << kPecas << " parts: " << sel << " ms; bare calls: " << nu
        << " ms; ratio " << sel / nu << " (aim <= 1.2)\n";
    return 0;
}

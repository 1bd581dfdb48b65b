#include "FuncoesTeste.h"

#include "TRegistry.h"
#include "TestRegistry.h"

#include <QTest>
#include <QTimeZone>

// The signed-in dealership's time-zone offset, read on the real server,
// with the machine's zone fixed at UTC-3.

namespace
{

const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, FUSO_HORARIO) VALUES (1, 1, 120);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, FUSO_HORARIO) VALUES (1, 2, NULL);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, FUSO_HORARIO) VALUES (1, 4, 0);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, FUSO_HORARIO) VALUES (1, 5, -60);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, FUSO_HORARIO) VALUES (1, 6, -1);
)";

} // namespace

class TestFusoHorarioFuncoes : public QObject
{
    Q_OBJECT

private slots:
    void init() { TRegistry::SetFusoHorarioSistema(QTimeZone(-3 * 3600)); }
    void cleanup() { TRegistry::SetFusoHorarioSistema(std::nullopt); }

    void buscaFusoHorarioRevenda()
    {
        TFuncoesTeste t;
        QVERIFY(t.Inicia(QString::fromUtf8(kSeed)));
        t.CriaModulos();
        const struct {
            int revenda;
            int esperado;
        } casos[] = {
            {1, 120}, // its own offset
            {2, 180}, // null: the machine's bias
            {3, 180}, // no row: the machine's bias, not the no-row answer
            {4, 180}, // 0: the machine's bias
            {5, -60}, // east of UTC
            {6, -1},  // a real offset of -1 minute stays one
        };
        for (const auto &c : casos) {
            t.aplicacao->SetEmpresa(1);
            t.aplicacao->SetRevenda(c.revenda);
            QCOMPARE(t.funcoes->BuscaFusoHorarioRevenda(), c.esperado);
        }
    }

    void buscaBiasFusoHorario()
    {
        int bias = 7;
        TdmFuncoesGerais::BuscaBiasFusoHorario(bias);
        QCOMPARE(bias, 180);
        TRegistry::SetFusoHorarioSistema(QTimeZone(2 * 3600));
        TdmFuncoesGerais::BuscaBiasFusoHorario(bias);
        QCOMPARE(bias, -120);
    }
};

OMBRIL_TEST(TestFusoHorarioFuncoes)
#include "tst_FusoHorarioFuncoes.moc"

/*
 * Tests that signing a user in against a seeded database sets the general data module's skin
 * controller and the application style sheet from that user's SKIN column. Each test gets a fresh
 * TGeralTeste, seeded and with its modules created in init. The application style sheet is cleared
 * before the module is built and again after it is destroyed, so one test's sheet never reaches
 * the next. Entra sets the user first and then calls VerificaSkin, and the tests rely on that
 * order. Expected sheets are read from the shipped .qss files, so the checks follow whatever those
 * files hold.
 */
#include "GeralTeste.h"

#include "EResNotFound.h"
#include "TSkinController.h"
#include "TStringList.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <QTest>

// The user's skin: read from GER_USUARIO after sign-in and applied to the
// whole application as its style sheet (offscreen widgets).

namespace
{

// The six users cover a NULL skin, two shipped skins, the standard skin 'Padrão', a name that is
// not shipped, and a lowercase spelling that the tests expect not to match.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 1, 'Loja 1');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, SKIN) VALUES (1, 'SEM', NULL);
INSERT INTO GER_USUARIO (USUARIO, LOGIN, SKIN) VALUES (2, 'ESCURO', 'Escuro');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, SKIN) VALUES (3, 'PADRAO', 'Padrão');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, SKIN) VALUES (4, 'OUTRA', 'Inexistente');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, SKIN) VALUES (5, 'MINUSC', 'escuro');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, SKIN) VALUES (6, 'VERDE', 'Verde');
)";

// The style sheet the program ships for a skin, read from the sources.
QString FolhaDaSkin(const QString &arquivo)
{
    // OMBRIL_SOURCE_DIR is joined to the literal at compile time, so it has to expand to a string
    // literal.
    QFile f(QStringLiteral(OMBRIL_SOURCE_DIR "/src/data/skins/") + arquivo);
    // A file that cannot be read gives a placeholder that names its path instead of an empty
    // string. An empty result could otherwise equal an empty style sheet and pass by mistake.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<%1 não encontrado>").arg(f.fileName());
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestGeralSkins : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    // Dereferences the module owned by t, so it is valid only between init and cleanup.
    TdmGeral &g() { return *t->geral; }
    QString Folha() const { return qApp->styleSheet(); }

    void Entra(int usuario)
    {
        // The user must be set before VerificaSkin, because the skin is looked up for the current
        // user.
        t->aplicacao->SetUsuario(usuario);
        g().VerificaSkin();
    }

private slots:
    void init()
    {
        // Cleared before TGeralTeste is built, so a sheet that an earlier test left behind cannot
        // be taken for one this test applied.
        qApp->setStyleSheet(QString());
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
    }
    void cleanup()
    {
        // The module is destroyed first and the sheet cleared after, so nothing it does while
        // being torn down is left on the application.
        t.reset();
        qApp->setStyleSheet(QString());
    }

    void theControllerStartsOffWithTheUsersSkinName()
    {
        // Before any sign-in the controller already carries the name "UserSkin", with skins off,
        // no skin list built and no sheet.
        QCOMPARE(g().dxSkinController1->SkinName(), QStringLiteral("UserSkin"));
        QVERIFY(!g().dxSkinController1->UseSkins());
        QVERIFY(g().RetornaListaSkins() == nullptr);
        QCOMPARE(Folha(), QString());
    }

    void aUsersSkinBecomesTheApplicationsStyleSheet()
    {
        QPushButton botao(QStringLiteral("OK"));
        // The button is shown so that it is polished by the style sheet and its palette shows what
        // the skin paints.
        botao.show();
        Entra(2);
        QCOMPARE(Folha(), FolhaDaSkin(QStringLiteral("SKIN_ESCURO.qss")));
        QVERIFY(g().dxSkinController1->UseSkins());
        QCOMPARE(g().dxSkinController1->SkinName(), QStringLiteral("UserSkin"));
        QCOMPARE(g().dxSkinController1->LoadedSkin(), QStringLiteral("Escuro"));
        // The running widgets take it: the dark skin paints buttons dark.
        const QColor fundo = botao.palette().color(QPalette::Button);
        // Lightness runs from 0 to 255, so below 100 means a dark button; the failure message
        // carries the colour's name.
        QVERIFY2(fundo.lightness() < 100, qPrintable(fundo.name()));

        // The next user's skin replaces it.
        Entra(6);
        QCOMPARE(Folha(), FolhaDaSkin(QStringLiteral("SKIN_VERDE.qss")));
    }

    void theSkinListHasEveryShippedSkin()
    {
        // User 1 has no skin, but signing in still builds the list.
        Entra(1);
        const TStringList *lista = g().RetornaListaSkins();
        QVERIFY(lista);
        // Four skins are shipped, so the list holds four name=resource pairs.
        QCOMPARE(lista->Count(), 4);
        for (int i = 0; i < lista->Count(); ++i) {
            QVERIFY(!lista->Names(i).isEmpty());
            // Every resource the list names is there to be loaded.
            g().CarregaSkin(lista->Names(i), lista->ValueFromIndex(i));
            QCOMPARE(g().dxSkinController1->LoadedSkin(), lista->Names(i));
        }
        // Loading every skin opens no dialog.
        QCOMPARE(t->dialogos.size(), 0);
    }

    void aUserWithoutSkinHasTheNormalLook()
    {
        Entra(2);
        QVERIFY(!Folha().isEmpty());
        // Signing in a user with a NULL skin after the dark one clears the skin name as well as
        // switching skins off and removing the sheet.
        Entra(1);
        QVERIFY(!g().dxSkinController1->UseSkins());
        QCOMPARE(g().dxSkinController1->SkinName(), QString());
        QCOMPARE(Folha(), QString());
    }

    void theStandardSkinSwitchesSkinsOff()
    {
        Entra(2);
        // 'Padrão' behaves like no skin, even right after a real one was applied.
        Entra(3);
        QVERIFY(!g().dxSkinController1->UseSkins());
        QCOMPARE(g().dxSkinController1->SkinName(), QString());
        QCOMPARE(Folha(), QString());
    }

    void aSkinTheListDoesNotHoldLoadsNothing_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::newRow("unknown name") << 4;
        // User 5 holds 'escuro', which differs from the shipped 'Escuro' only in case and still
        // loads nothing.
        QTest::newRow("names match with their case") << 5;
    }
    void aSkinTheListDoesNotHoldLoadsNothing()
    {
        QFETCH(int, usuario);
        Entra(usuario);
        // Skins are switched on and the controller keeps "UserSkin", but nothing is loaded and the
        // sheet stays empty.
        QVERIFY(g().dxSkinController1->UseSkins());
        QCOMPARE(g().dxSkinController1->SkinName(), QStringLiteral("UserSkin"));
        QCOMPARE(g().dxSkinController1->LoadedSkin(), QString());
        QCOMPARE(Folha(), QString());
    }

    void trocaSkinBeforeTheListLoadsNothing()
    {
        // Without a sign-in no list exists, so TrocaSkin turns skins on but finds nothing to load.
        g().TrocaSkin(QStringLiteral("Escuro"));
        QVERIFY(g().dxSkinController1->UseSkins());
        QCOMPARE(g().dxSkinController1->LoadedSkin(), QString());
        QCOMPARE(Folha(), QString());
    }

    void atualizaVarLoginAppliesTheUsersSkin()
    {
        t->aplicacao->SetUsuario(2);
        QString ramal, modalidade, tipoMarca;
        int vendedor = 0, departamento = 0, mecanico = 0;
        // The out-parameters need lvalues; the call applies user 2's skin just as Entra would.
        g().AtualizaVarLogin(2, 1, 1, QStringLiteral("10.1.1.1"), ramal, modalidade, tipoMarca,
                             vendedor, departamento, mecanico);
        QCOMPARE(Folha(), FolhaDaSkin(QStringLiteral("SKIN_ESCURO.qss")));
    }

    void aMissingResourceRaisesAndABadPackageIsReported()
    {
        Entra(1);
        // A resource that does not exist raises EResNotFound rather than failing silently.
        QVERIFY_THROWS_EXCEPTION(EResNotFound,
                                 g().CarregaSkin(QStringLiteral("X"), QStringLiteral("SKIN_X")));
        // Empty names load nothing and say nothing.
        g().CarregaSkin(QString(), QStringLiteral("SKIN_ESCURO"));
        QCOMPARE(g().dxSkinController1->LoadedSkin(), QString());

        // A package the loader cannot read keeps the skin loaded before.
        g().CarregaSkin(QStringLiteral("Verde"), QStringLiteral("SKIN_VERDE"));
        // An empty buffer gives the loader no package to read.
        QBuffer vazio;
        QVERIFY_THROWS_EXCEPTION(
            ESkinLoadError, g().dxSkinController1->LoadUserSkin(vazio, QStringLiteral("Vazia")));
        // After the failed load, the skin loaded before ('Verde') is still the loaded one.
        QCOMPARE(g().dxSkinController1->LoadedSkin(), QStringLiteral("Verde"));
    }
};

OMBRIL_TEST(TestGeralSkins)
#include "tst_GeralSkins.moc"

#include "app/DatosView.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "storage/ConsultaSQL.h"
#include "storage/ClaveEnClaro.h"
#include "storage/ClaveUsuario.h"
#include "storage/DAO.h"
#include "storage/SQLlite.h"
#include "support/Espera.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sodium.h>

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

TEST(Arranque, PrimerArranqueCreaElPerfilInicialActivo) {
    fixture::Carpetas carpetas(fixture::guiaPequena());
    ASSERT_FALSE(QFileInfo::exists(carpetas.rutaUsuario()));
    DatosView* datos = DatosView::getInstance();

    // When ready is raised, the activation updates have completed and the profile is known.
    QStringList alEstarListo;
    QObject::connect(SQLlite::getInstance(), &SQLlite::readyChanged, [&] {
        alEstarListo = consultar(carpetas.rutaUsuario(),
                                 "SELECT usuario, activo FROM usuarios ORDER BY id");
        alEstarListo << QString::number(DAO::getInstance()->idUsuario);
    });
    EXPECT_EQ(datos->textoGeneral(), QStringLiteral("acabo de iniciar database, esperando"));
    EXPECT_FALSE(SQLlite::getInstance()->ready());
    QStringList generales{datos->textoGeneral()};
    QObject::connect(datos, &DatosView::textoGeneralChanged,
                     [&] { generales << datos->textoGeneral(); });

    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_TRUE(QFileInfo::exists(carpetas.rutaUsuario()));
    // The connection reports its progress, then the GPS locator started by the chain.
    EXPECT_EQ(generales, (QStringList{"acabo de iniciar database, esperando",
                                      "he entrado a carga database", "geoLocation supported",
                                      "GPS on"}));
    EXPECT_TRUE(datos->textoError().isEmpty()) << datos->textoError().toStdString();
    EXPECT_TRUE(Usuario::getInstance()->usuarioNuevo());

    const QStringList perfiles = consultar(carpetas.rutaUsuario(),
                                           "SELECT id, usuario, nombre, activo FROM usuarios");
    ASSERT_EQ(perfiles.size(), 1);
    const QStringList campos = perfiles.first().split(QLatin1Char('|'));
    EXPECT_EQ(campos.mid(1), (QStringList{"anonimo", "", "1"}));
    EXPECT_EQ(DAO::getInstance()->idUsuario, campos.first().toLongLong());
    EXPECT_EQ(alEstarListo, (QStringList{"anonimo|1", campos.first()}));

    EXPECT_EQ(Usuario::getInstance()->usuario, QStringLiteral("anonimo"));
    EXPECT_EQ(Usuario::getInstance()->nombre(), QString());
    EXPECT_TRUE(Usuario::getInstance()->clave.startsWith(QStringLiteral("$argon2id$")));
}

TEST(Arranque, LaClaveInicialSoloSeGuardaComoHashConSal) {
    fixture::Carpetas carpetas(fixture::guiaPequena(), QStringLiteral("4821"));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    const QStringList claves = consultar(carpetas.rutaUsuario(), "SELECT clave FROM usuarios");
    ASSERT_EQ(claves.size(), 1);
    EXPECT_TRUE(claves.first().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(claves.first().contains(QStringLiteral("4821")));
    QFile archivo(carpetas.rutaUsuario());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = archivo.readAll();
    const QByteArray hash = claves.first().toLatin1();
    // The only place the digits could hide is the hash text itself.
    QByteArray sinHash = bytes;
    sinHash.replace(hash, QByteArray());
    EXPECT_FALSE(sinHash.contains("4821"));

    // Four digits are few: what keeps them from a copied file is the cost of each guess, which
    // must stay at least the 19 MiB and two passes that password-storage guidance asks for.
    const QRegularExpressionMatch coste =
        QRegularExpression(QStringLiteral(R"(^\$argon2id\$v=19\$m=(\d+),t=(\d+),p=1\$)"))
            .match(claves.first());
    ASSERT_TRUE(coste.hasMatch()) << claves.first().toStdString();
    EXPECT_GE(coste.captured(1).toInt(), 19 * 1024);
    EXPECT_GE(coste.captured(2).toInt(), 2);
}

// A logbook keeps the hash its first start made, with the settings of that version written into
// it; a password is checked against it with those, whatever this version hashes with now.
TEST(Arranque, UnHashGuardadoConOtrosAjustesSigueValiendo) {
    const ClaveEnClaro buena("4821");
    const ClaveEnClaro otra("4822");
    ASSERT_GE(sodium_init(), 0);
    char interactivo[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(interactivo, "4821", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    for (const QString& guardado : {QString::fromLatin1(interactivo), ClaveUsuario::hash(buena)}) {
        EXPECT_TRUE(ClaveUsuario::coincide(guardado, buena)) << guardado.toStdString();
        EXPECT_FALSE(ClaveUsuario::coincide(guardado, otra)) << guardado.toStdString();
    }
}

TEST(Arranque, SinClaveConfiguradaSeSorteaUnaYElPerfilSeActivaIgual) {
    fixture::Carpetas carpetas(fixture::guiaPequena(), QString());
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario, activo FROM usuarios"),
              QStringList{"anonimo|1"});
    EXPECT_GT(DAO::getInstance()->idUsuario, 0);
}

// The second start runs the first one in a child process on the same folders, so the two
// starts really are two runs of the program, as on the phone.
TEST(Arranque, SegundoArranqueNoInsertaYUsaElPerfilActivo) {
    fixture::Carpetas carpetas(fixture::guiaPequena());
    ASSERT_TRUE(fixture::primeraEjecucionEnHijo(
        carpetas, QStringLiteral("Arranque.PrimerArranqueEnCarpetasDadas")));

    // Between the two runs the user added a second profile and some logbook rows.
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(), QStringLiteral(
        "INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES ('Rocas', '', 'x', 0);"
        "UPDATE usuarios SET activo = (usuario = 'Rocas');"
        "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (100, 2, 1);"
        "INSERT INTO comentariosVias (idVia, idUsuario, comentario) VALUES (100, 2, 'Buena');"));
    const QStringList antes = consultar(carpetas.rutaUsuario(),
                                        "SELECT id, usuario, fecha FROM usuarios ORDER BY id");

    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_FALSE(Usuario::getInstance()->usuarioNuevo());
    EXPECT_EQ(Usuario::getInstance()->nombre(), QStringLiteral("Rocas"));
    EXPECT_EQ(DAO::getInstance()->idUsuario, 2);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT id, usuario, fecha FROM usuarios ORDER BY id"),
              antes);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario FROM usuarios WHERE activo = 1"),
              QStringList{"Rocas"});
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM viasFavoritas"),
              QStringList{"1"});
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT comentario FROM comentariosVias"),
              QStringList{"Buena"});
}

// The child half of the test above: a first start on folders named by the parent.
TEST(Arranque, PrimerArranqueEnCarpetasDadas) {
    if (!fixture::usarCarpetasDelPadre())
        GTEST_SKIP() << "runs only as the child of SegundoArranqueNoInsertaYUsaElPerfilActivo";
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_TRUE(Usuario::getInstance()->usuarioNuevo());
}

// A guide that cannot be used still lets the start go on (see the guide-less start tests); a
// user database that cannot be attached stops it.
TEST(Arranque, UnaBaseDeUsuarioQueNoSePuedeAdjuntarSoloDiceErrorConsulta) {
    fixture::Carpetas carpetas(fixture::guiaPequena());
    ASSERT_TRUE(QDir().mkpath(carpetas.rutaUsuario()));

    QStringList generales;
    QObject::connect(DatosView::getInstance(), &DatosView::textoGeneralChanged,
                     [&] { generales << DatosView::getInstance()->textoGeneral(); });
    SQLlite* sql = SQLlite::getInstance();
    ASSERT_TRUE(espera::hasta([] { return !DatosView::getInstance()->textoError().isEmpty(); }));
    // Give any wrongly queued follow-up a chance to show itself.
    espera::hasta([] { return false; }, 300);
    EXPECT_EQ(DatosView::getInstance()->textoError(), QStringLiteral("error consulta"));
    EXPECT_EQ(generales, QStringList{"acabo de iniciar database, esperando"});
    EXPECT_EQ(DatosView::getInstance()->textoGeneral(),
              QStringLiteral("acabo de iniciar database, esperando"));
    EXPECT_TRUE(DatosView::getInstance()->avisoGuia().isEmpty());
    EXPECT_FALSE(sql->ready());
    EXPECT_EQ(DAO::getInstance()->idUsuario, 0);
}

TEST(Arranque, SinArchivoDeGuiaLasLecturasFallanYElPerfilSeCreaIgual) {
    fixture::Carpetas carpetas{QString()};
    ASSERT_FALSE(QFileInfo::exists(carpetas.rutaGuia()));
    ASSERT_TRUE(fixture::arrancarHastaReady()) << DatosView::getInstance()->textoError().toStdString();
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario, activo FROM usuarios"),
              QStringList{"anonimo|1"});
    // The user database also has tables named escuelas and sectores: without a guide they must
    // not answer guide reads.
    struct Caso {
        const char* sql;
        const char* error;
    };
    const Caso casos[] = {
        {"SELECT * from escuelas", "error: no such table: main.guia_no_instalada"},
        {"SELECT * FROM sectores  WHERE id=3", "error: no such table: main.guia_no_instalada"},
        {"SELECT * FROM parkings WHERE idEscuela=1", "error: no such table: parkings"},
        {"SELECT main.vias.id FROM main.vias", "error: no such table: main.vias"},
    };
    for (const Caso& c : casos) {
        bool llamado = false;
        ConsultaSQL(QString::fromLatin1(c.sql),
                    ConsultaSQL::soloFilas([&](const FilasSQL&) { llamado = true; }));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_FALSE(llamado) << c.sql;
        EXPECT_EQ(DatosView::getInstance()->textoError(), QString::fromLatin1(c.error)) << c.sql;
    }
    // Nothing was written into the installation folder.
    EXPECT_FALSE(QFileInfo::exists(carpetas.rutaGuia()));
}

// Profiles stored but none marked active, as a start cut short between "deactivate all" and
// "activate one" used to leave the file: the start activates the first profile and loads the
// schools instead of loading nothing, at this start and every later one.
TEST(Arranque, SinNingunPerfilActivoSeActivaElPrimeroYSeCarganLasEscuelas) {
    fixture::Carpetas carpetas(fixture::guiaPequena());
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(),
                              QStringLiteral("CREATE TABLE usuarios (id INTEGER PRIMARY KEY "
                                             "AUTOINCREMENT, usuario TEXT UNIQUE ON CONFLICT "
                                             "IGNORE, nombre TEXT, clave TEXT, activo INTEGER NOT "
                                             "NULL DEFAULT 0, fecha DATETIME NOT NULL DEFAULT "
                                             "CURRENT_TIMESTAMP);"
                                             "INSERT INTO usuarios (id, usuario, clave, activo) "
                                             "VALUES (3, 'Rocas', 'h3', 0), (5, 'Ana', 'h5', 0);"));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_FALSE(Usuario::getInstance()->usuarioNuevo());
    EXPECT_EQ(DAO::getInstance()->idUsuario, 3);
    EXPECT_EQ(Usuario::getInstance()->nombre(), QStringLiteral("Rocas"));
    EXPECT_EQ(Usuario::getInstance()->clave, QStringLiteral("h3"));
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT id, activo FROM usuarios ORDER BY id"),
              (QStringList{"3|1", "5|0"}));
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM usuarios"), QStringList{"2"});
    EXPECT_EQ(Guia::getInstance()->escuelas()->objetos().size(), 2);
    EXPECT_TRUE(DatosView::getInstance()->textoError().isEmpty())
        << DatosView::getInstance()->textoError().toStdString();
}

} // namespace

#include "app/DatosView.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "storage/DAO.h"
#include "support/Espera.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

// Triggers on a prepared user database log every change to the profiles, in the order the
// engine applied them, so the order of the chain's statements is visible afterwards.
const char* const kPerfilesConRegistro = R"sql(
CREATE TABLE usuarios (id INTEGER PRIMARY KEY AUTOINCREMENT, usuario TEXT UNIQUE ON CONFLICT
  IGNORE, nombre TEXT, clave TEXT, activo INTEGER NOT NULL DEFAULT 0,
  fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP);
INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES ('anonimo', '', 'h1', 0),
  ('Rocas', '', 'h2', 1), ('Ana', '', 'h3', 0);
CREATE TABLE registro (n INTEGER PRIMARY KEY AUTOINCREMENT, cambio TEXT);
CREATE TRIGGER nombre AFTER UPDATE OF usuario ON usuarios BEGIN
  INSERT INTO registro (cambio) VALUES ('usuario ' || new.id || '=' || new.usuario); END;
CREATE TRIGGER activo AFTER UPDATE OF activo ON usuarios BEGIN
  INSERT INTO registro (cambio) VALUES ('activo ' || new.id || '=' || new.activo); END;
)sql";

TEST(Perfil, LaActivacionRenombraConElMismoNombreYLuegoDejaUnSoloPerfilActivo) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(), QString::fromLatin1(kPerfilesConRegistro));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT cambio FROM registro ORDER BY n"),
              (QStringList{"usuario 2=Rocas", "activo 1=0", "activo 2=0", "activo 3=0",
                           "activo 2=1"}));
    EXPECT_EQ(Usuario::getInstance()->clave, QStringLiteral("h2"));
}

// The activation's two updates are one transaction: when either fails, the file keeps the
// profile flags it had, the failure is reported, and the second update never takes effect on
// its own. A trigger makes one of them fail, as a run cut short between them would.
struct CorteDeActivacion {
    const char* nombre;
    const char* disparador;
    const char* error;
};

void PrintTo(const CorteDeActivacion& c, std::ostream* os) {
    *os << c.nombre;
}

class ActivacionCortada : public ::testing::TestWithParam<CorteDeActivacion> {};

TEST_P(ActivacionCortada, DejaLosPerfilesComoEstabanYDiceElError) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(),
                              QString::fromLatin1(kPerfilesConRegistro) +
                                  QString::fromLatin1(GetParam().disparador));
    const QStringList antes = consultar(carpetas.rutaUsuario(), "SELECT id, activo FROM usuarios");
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT id, activo FROM usuarios"), antes);
    // The rename runs before the transaction and stays; nothing of the activation does.
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT cambio FROM registro ORDER BY n"),
              QStringList{"usuario 2=Rocas"});
    EXPECT_EQ(DatosView::getInstance()->textoError(), QString::fromLatin1(GetParam().error));
    // This run goes on with the profile it chose.
    EXPECT_EQ(DAO::getInstance()->idUsuario, 2);
    EXPECT_EQ(Guia::getInstance()->escuelas()->objetos().size(), 2);
}

const CorteDeActivacion kCortes[] = {
    {"falla_la_segunda",
     "CREATE TRIGGER corte BEFORE UPDATE OF activo ON usuarios WHEN new.activo = 1 BEGIN "
     "SELECT RAISE(ABORT, 'corte'); END;",
     "error: corte"},
    {"falla_la_primera",
     "CREATE TRIGGER corte BEFORE UPDATE OF activo ON usuarios WHEN new.activo = 0 BEGIN "
     "SELECT RAISE(ABORT, 'corte'); END;",
     "error: corte"},
    // The engine itself ends the transaction: the second update must not then run on its own.
    {"el_motor_deshace_solo",
     "CREATE TRIGGER corte BEFORE UPDATE OF activo ON usuarios WHEN new.activo = 0 BEGIN "
     "SELECT RAISE(ROLLBACK, 'corte'); END;",
     "error: corte"},
};

INSTANTIATE_TEST_SUITE_P(Casos, ActivacionCortada, ::testing::ValuesIn(kCortes),
                         [](const ::testing::TestParamInfo<CorteDeActivacion>& info) {
                             return std::string(info.param.nombre);
                         });

TEST(Perfil, SoloUnCambioRealDelNombreMostradoRenombra) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Usuario* u = Usuario::getInstance();
    ASSERT_EQ(u->usuario, QStringLiteral("anonimo"));
    QSignalSpy espia(u, &Usuario::nombreChanged);

    u->setNombre(QString()); // "anonimo" shows as "": no change
    u->setNombre(QStringLiteral(""));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(espia.count(), 0);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario FROM usuarios"),
              QStringList{"anonimo"});

    // A name with quotes and SQL in it is stored as typed.
    const QString nuevo = QStringLiteral("Rocas'; DROP TABLE usuarios; --");
    u->setNombre(nuevo);
    u->setNombre(nuevo);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(espia.count(), 1);
    EXPECT_EQ(espia.first().at(0).toString(), QString());
    EXPECT_EQ(espia.first().at(1).toString(), nuevo);
    EXPECT_EQ(u->nombre(), nuevo);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario FROM usuarios"), QStringList{nuevo});

    // "null" is a placeholder too.
    u->setNombre(QStringLiteral("null"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(u->nombre(), QString());
}

TEST(Perfil, UsuarioNuevoAnunciaSoloCambiosReales) {
    Usuario* u = Usuario::getInstance();
    QSignalSpy espia(u, &Usuario::usuarioNuevoChanged);
    EXPECT_TRUE(u->usuarioNuevo());
    u->setUsuarioNuevo(true);
    EXPECT_EQ(espia.count(), 0);
    u->setUsuarioNuevo(false);
    EXPECT_EQ(espia.count(), 1);
}

} // namespace

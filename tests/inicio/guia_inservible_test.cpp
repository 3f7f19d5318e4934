#include "app/DatosView.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "storage/DAO.h"
#include "storage/SQLlite.h"
#include "support/Espera.h"
#include "support/GuiasInservibles.h"

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

// A profile from an earlier start with two favourite schools: the rows that a guide read falling
// through to the user's escuelas would show as two nameless schools.
const char* const kPerfilConFavoritas = R"sql(
CREATE TABLE usuarios (id INTEGER PRIMARY KEY AUTOINCREMENT, usuario TEXT UNIQUE ON CONFLICT
  IGNORE, nombre TEXT, clave TEXT, activo INTEGER NOT NULL DEFAULT 0,
  fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP);
INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES ('Rocas', '', 'h', 1);
CREATE TABLE escuelas (id INTEGER PRIMARY KEY AUTOINCREMENT, idEscuela INTEGER,
  idUsuario INTEGER, favorito INTEGER NOT NULL DEFAULT 0,
  fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  UNIQUE (idEscuela,idUsuario) ON CONFLICT IGNORE);
INSERT INTO escuelas (idEscuela, idUsuario, favorito) VALUES (1, 1, 1), (2, 1, 1);
)sql";

class ArranqueSinGuia : public ::testing::TestWithParam<fixture::GuiaInservible> {};

// The start goes on without a usable guide: no school, one plain sentence for the user, a
// profile and a logbook that work, and nothing written where the guide is installed.
TEST_P(ArranqueSinGuia, NoMuestraEscuelasDiceQueFaltaLaGuiaYElLibroSigueFuncionando) {
    fixture::Carpetas carpetas{QString()};
    GetParam().escribir(carpetas.rutaGuia());
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(), QString::fromUtf8(kPerfilConFavoritas));
    const QStringList antes = fixture::fotoDeCarpeta(carpetas.guia());
    fixture::SoloLectura soloLectura(carpetas.guia());
    DatosView* datos = DatosView::getInstance();

    ASSERT_TRUE(fixture::arrancarHastaReady()) << datos->textoError().toStdString();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(Guia::getInstance()->escuelas()->objetos().size(), 0);
    EXPECT_EQ(datos->avisoGuia(), QStringLiteral("La guía no está instalada o está dañada."));
    EXPECT_NE(datos->textoError(), QStringLiteral("error consulta"));
    EXPECT_FALSE(SQLlite::getInstance()->lecturaGuia().legible);

    EXPECT_EQ(DAO::getInstance()->idUsuario, 1);
    EXPECT_EQ(Usuario::getInstance()->nombre(), QStringLiteral("Rocas"));
    DAO::getInstance()->addEscuelaFavorita(7);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT idEscuela FROM escuelas WHERE favorito = 1 ORDER BY idEscuela"),
              (QStringList{"1", "2", "7"}));
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario FROM usuarios WHERE activo = 1"),
              QStringList{"Rocas"});

    EXPECT_EQ(fixture::fotoDeCarpeta(carpetas.guia()), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArranqueSinGuia, ::testing::ValuesIn(fixture::guiasInservibles()),
    [](const ::testing::TestParamInfo<fixture::GuiaInservible>& info) {
        QString nombre = QString::fromUtf8(info.param.nombre);
        return nombre.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

class ArranqueConGuiaIncompleta : public ::testing::TestWithParam<fixture::GuiaIncompleta> {};

// A guide that lacks a column the app reads shows none of its schools, whose values would be
// made up (a parking at latitude 0, routes without a name) or would never arrive; the start
// says once what is missing, and the profile and the logbook work as without a guide.
TEST_P(ArranqueConGuiaIncompleta, DiceQueTablaYColumnaFaltanYNoMuestraEscuelas) {
    fixture::Carpetas carpetas{GetParam().sql()};
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(), QString::fromUtf8(kPerfilConFavoritas));
    DatosView* datos = DatosView::getInstance();

    ASSERT_TRUE(fixture::arrancarHastaReady()) << datos->textoError().toStdString();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(datos->avisoGuia(), QString::fromUtf8(GetParam().aviso));
    EXPECT_EQ(SQLlite::getInstance()->lecturaGuia().faltas, GetParam().faltas);
    EXPECT_EQ(Guia::getInstance()->escuelas()->objetos().size(), 0);
    EXPECT_NE(datos->textoError(), QStringLiteral("error consulta"));

    EXPECT_EQ(Usuario::getInstance()->nombre(), QStringLiteral("Rocas"));
    DAO::getInstance()->addEscuelaFavorita(7);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT idEscuela FROM escuelas WHERE favorito = 1 ORDER BY idEscuela"),
              (QStringList{"1", "2", "7"}));
}

INSTANTIATE_TEST_SUITE_P(Casos, ArranqueConGuiaIncompleta,
                         ::testing::ValuesIn(fixture::guiasIncompletas()),
                         [](const ::testing::TestParamInfo<fixture::GuiaIncompleta>& info) {
                             return fixture::nombreDePrueba(info.param.nombre);
                         });

TEST(ArranqueConGuia, UnaGuiaCompletaNoDaAviso) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(DatosView::getInstance()->avisoGuia().isEmpty());
    EXPECT_TRUE(SQLlite::getInstance()->lecturaGuia().legible);
    EXPECT_TRUE(SQLlite::getInstance()->lecturaGuia().faltas.isEmpty());
    EXPECT_EQ(Guia::getInstance()->escuelas()->objetos().size(), 2);
}

} // namespace

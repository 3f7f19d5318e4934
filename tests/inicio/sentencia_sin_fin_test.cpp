#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "storage/DAO.h"
#include "storage/Semaforo.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A guide whose vias is a view that never ends: every count of the start reads it.
QString guiaConViasSinFin() {
    return fixture::guiaPequena() + QStringLiteral(R"sql(
DROP TABLE vias;
CREATE VIEW vias AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)
  SELECT i AS id, 10 AS idSector, 'Eterna' AS nombre, '6a' AS nivel, 20 AS longitudVia,
         i AS numero, -6.301 AS longitud, 39.401 AS latitud, 450 AS altitud,
         3 AS precisionHor, 5 AS precisionVer FROM n;
)sql");
}

// The start's route counts are each stopped at the time limit and fail like any statement; the
// start still completes, and what comes after it runs as usual.
TEST(ArranqueSentenciaSinFin, LasCuentasSeDetienenYLoQueSigueCorre) {
    fixture::Carpetas carpetas{guiaConViasSinFin()};
    Ajustes a = Ajustes::actuales();
    a.tiempoSentencia = 250ms;
    Ajustes::instalar(a);
    DatosView* datos = DatosView::getInstance();

    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(datos->textoError(),
              QStringLiteral("error: the statement took longer than 0.25 s and was stopped"));
    EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 0);
    const QList<QObject*> escuelas = Guia::getInstance()->escuelas()->objetos();
    ASSERT_EQ(escuelas.size(), 2);
    for (QObject* o : escuelas)
        EXPECT_EQ(static_cast<Escuela*>(o)->numVias(), 0);

    DAO::getInstance()->addEscuelaFavorita(2);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(),
                                 "SELECT idEscuela FROM escuelas WHERE favorito = 1"),
              QStringList{"2"});
}

} // namespace

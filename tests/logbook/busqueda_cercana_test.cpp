// A search with a distance limit makes routes only of the rows of the routes within the limit.
// Its results must be those of every row of the same statement merged into routes and then
// filtered by distance: the same routes in the same order with the same data, ascents included.
#include "LibroDePrueba.h"

#include "geo/LocalizadorGPS.h"
#include "geo/MapaUtilidades.h"
#include "model/Busqueda.h"
#include "model/Escalada.h"
#include "model/ListaObjetos.h"
#include "model/PosicionMovil.h"
#include "model/Via.h"
#include "storage/ConsultaSQL.h"
#include "storage/TrabajadorSQL.h"
#include "support/Espera.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <mutex>

namespace {

// How a guide's routes table lists its ids. A table without a key may list an id twice at two
// places, and a route stands where its first row puts it.
enum class Ids {
    Unicos,
    // Every 250th route listed again right after itself, the two rows 2.8 km apart: the
    // 250th first away and then at the centre, the 125th of each 250 the other way round.
    RepetidosSeguidos,
    // Route 77 first 235 m from the centre and again at it, route 100 first at the centre and
    // again 1.4 km away, both listed again after every other route.
    RepetidosAlFinal,
};

// 3,000 routes in 60 sectors of 3 schools, scattered over about 900 m around (-6.30, 39.40)
// so that a circle of 200 m holds some of them, in an order that mixes near and far. Among
// them routes without name, grade, length or longitude, and latitudes stored as text.
QString guiaSintetica(Ids ids) {
    const bool idsRepetidos = ids != Ids::Unicos;
    const QString tabla =
        idsRepetidos
            ? QStringLiteral("CREATE TABLE vias (id INTEGER, idSector INTEGER, nombre TEXT, "
                             "nivel TEXT, longitudVia REAL, numero INTEGER, longitud REAL, "
                             "latitud REAL, altitud REAL, precisionHor REAL, precisionVer REAL);")
            : QString();
    QString esquema = fixture::esquemaGuia();
    if (idsRepetidos)
        esquema.replace(QRegularExpression(QStringLiteral("CREATE TABLE vias \\([^;]*;")), tabla);
    // With RepetidosSeguidos (%1 is 1) the 125th and 250th of every 250 routes get a second row
    // right after their first.
    const QString datos = QStringLiteral(R"sql(
INSERT INTO escuelas VALUES (1, 'Norte', ''), (2, 'Centro', ''), (3, 'Sur', '');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO sectores SELECT i, 1 + i % 3, 'Sector ' || i, -6.30, 39.40, 450, 4, 6 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO vias SELECT i, 1 + i % 60,
  CASE WHEN i % 101 = 0 THEN NULL ELSE 'Vía ' || i END,
  CASE WHEN i % 97 = 0 THEN NULL WHEN i % 19 = 0 THEN '?'
    ELSE (3 + i % 6) || substr('abc', 1 + i % 3, 1) END,
  CASE WHEN i % 53 = 0 THEN NULL ELSE 10 + i % 31 END, i,
  CASE WHEN NOT (%1 AND i % 125 = 0) THEN
      CASE WHEN i % 307 = 0 THEN NULL ELSE -6.30 + ((i * 37) % 200 - 100) * 0.00005 END
    WHEN (copia = 0) = (i % 250 = 0) THEN -6.32 ELSE -6.30 END,
  CASE WHEN NOT (%1 AND i % 125 = 0) THEN
      CASE WHEN i % 211 = 0 THEN 'sin dato' ELSE 39.40 + ((i * 53) % 200 - 100) * 0.00004 END
    WHEN (copia = 0) = (i % 250 = 0) THEN 39.42 ELSE 39.40 END,
  400 + i % 50, 3, 5
FROM n, (SELECT 0 AS copia UNION ALL SELECT 1)
WHERE copia = 0 OR (%1 AND i % 125 = 0)
ORDER BY i, copia;
)sql")
                              .arg(ids == Ids::RepetidosSeguidos ? 1 : 0);
    const QString alFinal = QStringLiteral(R"sql(
INSERT INTO vias VALUES (77, 2, 'Otra 77', '6a', 20, 1, -6.30, 39.40, 400, 3, 5),
  (100, 3, 'Otra 100', '5', 20, 2, -6.31, 39.41, 400, 3, 5);
)sql");
    return esquema + datos + (ids == Ids::RepetidosAlFinal ? alFinal : QString());
}

// The profile's ascents (two on some routes), favourites of both profiles and comments of every
// kind, so that routes span several rows.
QString logbook() {
    return libro::usuarioPreparado(QStringLiteral(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha)
  SELECT i, 1 + i % 2, 1, 'vista', julianday('2024-03-07') + i % 5 FROM n WHERE i % 7 = 0
  UNION ALL
  SELECT i, 1, 1, 'flash', julianday('2024-04-01') FROM n WHERE i % 21 = 0;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO viasFavoritas (idVia, idUsuario, favorito) SELECT i, 1 + i % 2, 1 FROM n
  WHERE i % 5 = 0;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO comentariosVias (idVia, idUsuario, comentario) SELECT i, 1, 'propio ' || i FROM n
  WHERE i % 11 = 0 UNION ALL SELECT i, 2, 'de Ana' FROM n WHERE i % 33 = 0;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO comentariosGenerales (idVia, nombre, comentario) SELECT i, 'Eva', 'bien' FROM n
  WHERE i % 13 = 0;
)sql"));
}

// Everything a result shows, in one line.
QString describir(QObject* o) {
    auto* v = static_cast<Via*>(o);
    const auto num = [](double d) { return QString::number(d, 'g', 17); };
    QStringList partes = {QString::number(v->id()),
                          v->nombre(),
                          v->nivelGuardado(),
                          QString::number(v->idSector()),
                          QString::number(v->idEscuela()),
                          num(v->longitudVia()),
                          num(v->puntoGPS.longitud),
                          num(v->puntoGPS.latitud),
                          num(v->puntoGPS.altitud),
                          num(v->puntoGPS.precision),
                          v->favorito() ? QStringLiteral("fav") : QStringLiteral("-"),
                          v->completada() ? QStringLiteral("hecha") : QStringLiteral("-")};
    for (QObject* e : v->escaladas()->objetos()) {
        auto* escalada = static_cast<Escalada*>(e);
        partes << QString::number(escalada->id()) + QLatin1Char(' ') + escalada->tipoEscalada() +
                      QLatin1Char(' ') + escalada->fechaEscalada();
    }
    return partes.join(QLatin1Char('|'));
}

// The statement the worker runs, as the worker saw it.
std::mutex mutexVista;
QString textoVisto;
QVariantList valoresVistos;
void ver(const QString& texto, const QVariantList& valores) {
    std::lock_guard lock(mutexVista);
    textoVisto = texto;
    valoresVistos = valores;
}

enum class Cuantas { Ninguna, Algunas, Todas };

struct Caso {
    const char* nombre;
    double limite;
    std::function<void(Busqueda&)> criterios;
    PuntoGPS movil;
    Cuantas cuantas;
};

class BusquedaCercana : public ::testing::TestWithParam<Ids> {
protected:
    void SetUp() override {
        fixture::crearBaseDeDatos(carpetas.rutaUsuario(), logbook());
        ASSERT_TRUE(fixture::arrancarHastaReady());
    }
    void TearDown() override { TrabajadorSQL::observar(nullptr); }

    // The app's search, then every row of the statement it ran merged by a search object of the
    // test's own without a limit, and its routes filtered by their distance here.
    void comparar(const Caso& c) {
        SCOPED_TRACE(c.nombre);
        LocalizadorGPS::getInstance()->geolocationUpdateHandler(c.movil.longitud, c.movil.latitud,
                                                                c.movil.altitud, 5, 8);
        Busqueda* b = Busqueda::deLaGuia();
        b->inicializarVariables();
        c.criterios(*b);
        b->setDistanciaMaximaDesdeUsuario(c.limite);
        TrabajadorSQL::observar(&ver);
        b->realizarBusqueda();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        TrabajadorSQL::observar(nullptr);
        const QStringList nuevas = libro::textos(*b->resultadosBusqueda(), &describir);

        Busqueda antes;
        const PuntoGPS movil = PosicionMovil::punto();
        std::lock_guard lock(mutexVista);
        QSet<qint64> vias;
        ConsultaSQL(textoVisto, ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                        for (const FilaSQL& fila : f)
                            vias.insert(fila.valor(u"id").toLongLong());
                        antes.realizarBusquedaAux(f, movil);
                    }),
                    {}, valoresVistos);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        QStringList esperadas;
        for (QObject* o : antes.resultadosBusqueda()->objetos()) {
            const PuntoGPS& p = static_cast<Via*>(o)->puntoGPS;
            if (c.limite == -1 ||
                MapaUtilidades::calcularDistanciaEntre2Puntos(movil.longitud, movil.latitud,
                                                              p.longitud, p.latitud) < c.limite)
                esperadas << describir(o);
        }

        EXPECT_EQ(nuevas, esperadas);
        switch (c.cuantas) {
        case Cuantas::Ninguna:
            EXPECT_TRUE(nuevas.isEmpty());
            break;
        case Cuantas::Algunas:
            EXPECT_FALSE(nuevas.isEmpty());
            EXPECT_LT(nuevas.size(), vias.size()) << "the limit leaves routes out";
            break;
        case Cuantas::Todas:
            EXPECT_EQ(nuevas.size(), vias.size());
            break;
        }
    }

    fixture::Carpetas carpetas{guiaSintetica(GetParam())};
};

TEST_P(BusquedaCercana, LasMismasViasEnElMismoOrdenQueDeLasFilasConCaja) {
    const PuntoGPS pie(-6.30, 39.40, 450);
    const auto ninguno = [](Busqueda&) {};
    const Caso casos[] = {
        {"the augmented reality's circle", 200, ninguno, pie, Cuantas::Algunas},
        {"a circle off the centre", 150, ninguno, PuntoGPS(-6.302, 39.3995, 450), Cuantas::Algunas},
        {"a limit past the whole guide", 1e7, ninguno, pie, Cuantas::Todas},
        {"no limit", -1, ninguno, pie, Cuantas::Todas},
        {"a limit that is not a number", std::numeric_limits<double>::quiet_NaN(), ninguno, pie,
         Cuantas::Ninguna},
        {"a limit of zero", 0, ninguno, pie, Cuantas::Ninguna},
        {"a negative limit", -5, ninguno, pie, Cuantas::Ninguna},
        {"far from every route", 200, ninguno, PuntoGPS(-6.0, 39.0, 450), Cuantas::Ninguna},
        {"round the second place of route 100, where nothing else lies", 200, ninguno,
         PuntoGPS(-6.31, 39.41, 400), Cuantas::Ninguna},
        {"where the routes without longitude lie", 500, ninguno, PuntoGPS(0, 39.40, 0),
         Cuantas::Algunas},
        {"where the routes with a text latitude lie", 600, ninguno, PuntoGPS(-6.30, 0, 0),
         Cuantas::Algunas},
        {"school and minimum length", 250,
         [](Busqueda& b) {
             b.setIdEscuela(2);
             b.setLongitudMinima(20);
         },
         pie, Cuantas::Algunas},
        {"grades and name", 300,
         [](Busqueda& b) {
             b.setNiveles({6, QStringLiteral("?")});
             b.setNombreVia(QStringLiteral("1"));
         },
         pie, Cuantas::Algunas},
        {"commented routes", 300, [](Busqueda& b) { b.setViasComentadas(true); }, pie,
         Cuantas::Algunas},
    };
    for (const Caso& c : casos)
        comparar(c);
}

// A search with no limit makes its routes from the rows in pieces as they arrive. Whatever the
// pieces, and across a route's rows, a repeated ascent or an id out of order at a piece's edge,
// they are the routes of every row merged at once; a limit set while the rows come is measured
// at the end, as without pieces.
TEST_P(BusquedaCercana, LasViasHechasATrozosSonLasDeTodasLasFilasJuntas) {
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(-6.30, 39.40, 450, 5, 8);
    Busqueda* b = Busqueda::deLaGuia();
    b->inicializarVariables();
    TrabajadorSQL::observar(&ver);
    b->realizarBusqueda();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    TrabajadorSQL::observar(nullptr);
    FilasSQL filas;
    {
        std::lock_guard lock(mutexVista);
        ConsultaSQL(textoVisto, ConsultaSQL::soloFilas([&](const FilasSQL& f) { filas = f; }), {},
                    valoresVistos);
    }
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_GT(filas.size(), 3000) << "routes that span several rows";

    const auto deUnaVez = [&](double limite) {
        Busqueda sola;
        sola.setDistanciaMaximaDesdeUsuario(limite);
        sola.realizarBusquedaAux(filas);
        return libro::textos(*sola.resultadosBusqueda(), &describir);
    };
    struct CasoTrozos {
        const char* nombre;
        qsizetype porTrozo;
        double limiteAlLlegar, limiteAlFinal; // the limit while the pieces come, and at the end
        int trozoDelCambio;                   // the piece before which the limit changes
    };
    const CasoTrozos casos[] = {
        {"pieces of one row", 1, -1, -1, -1},
        {"pieces of two rows", 2, -1, -1, -1},
        {"pieces of seven rows", 7, -1, -1, -1},
        {"pieces of 500 rows", 500, -1, -1, -1},
        {"one piece", filas.size(), -1, -1, -1},
        {"a limit set after the first piece", 7, -1, 200, 1},
        {"a limit set once every piece was in", 500, -1, 200, 1000000},
        {"a limit from the start", 500, 200, 200, 0},
        {"a limit taken away after the first piece", 7, 200, -1, 1},
    };
    for (const CasoTrozos& c : casos) {
        SCOPED_TRACE(c.nombre);
        Busqueda aTrozos;
        aTrozos.setDistanciaMaximaDesdeUsuario(c.limiteAlLlegar);
        const std::shared_ptr<Busqueda::Anticipadas> anticipadas = Busqueda::anticipar();
        int n = 0;
        for (qsizetype desde = 0; desde < filas.size(); desde += c.porTrozo, ++n) {
            if (n == c.trozoDelCambio)
                aTrozos.setDistanciaMaximaDesdeUsuario(c.limiteAlFinal);
            aTrozos.anticipar(filas.mid(desde, c.porTrozo), *anticipadas);
        }
        aTrozos.setDistanciaMaximaDesdeUsuario(c.limiteAlFinal);
        aTrozos.realizarBusquedaAux(*anticipadas);
        const QStringList hechas = libro::textos(*aTrozos.resultadosBusqueda(), &describir);
        EXPECT_EQ(hechas, deUnaVez(c.limiteAlFinal));
        EXPECT_FALSE(hechas.isEmpty());
    }

    // A search whose handler never runs leaves none of the routes it made behind.
    const qint64 primera = filas.first().entero(u"id");
    const qsizetype antes = Via::registrosDe(primera).size();
    {
        const std::shared_ptr<Busqueda::Anticipadas> sinRespuesta = Busqueda::anticipar();
        Busqueda aTrozos;
        aTrozos.anticipar(filas, *sinRespuesta);
        EXPECT_EQ(Via::registrosDe(primera).size(), antes + 1);
    }
    EXPECT_EQ(Via::registrosDe(primera).size(), antes);
}

INSTANTIATE_TEST_SUITE_P(Guias, BusquedaCercana,
                         ::testing::Values(Ids::Unicos, Ids::RepetidosSeguidos,
                                           Ids::RepetidosAlFinal),
                         [](const ::testing::TestParamInfo<Ids>& i) {
                             switch (i.param) {
                             case Ids::Unicos:
                                 return std::string("ConClave");
                             case Ids::RepetidosSeguidos:
                                 return std::string("SinClaveRepetidasSeguidas");
                             case Ids::RepetidosAlFinal:
                                 break;
                             }
                             return std::string("SinClave");
                         });

} // namespace

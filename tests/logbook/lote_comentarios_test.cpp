// Shared comments stored as a batch give the same rows and the same list on screen as the same
// comments stored one by one, and each route touched is read once per batch.
#include "LibroDePrueba.h"
#include "support/GuiaAbierta.h"
#include "support/Sentencias.h"

#include "app/DatosView.h"
#include "model/Comentario.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/DAO.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

// An own comment is marked, so that the same text shown as own or as shared tells apart.
QStringList vistos(const Via& via) {
    return libro::textos(*via.comentarios(), [](QObject* o) {
        auto* c = static_cast<Comentario*>(o);
        return c->nombre() + QStringLiteral(": ") + c->comentario() +
               (c->fechaActualizacion().isNull() ? QStringLiteral(" (propio)") : QString());
    });
}

struct Recibido {
    const char* nombre;
    const char* comentario;
};

// Steps on one store, in order: each one's batch lands on one route, and what is stored and
// shown after it is what storing its comments one at a time gave.
struct Paso {
    const char* nombre;
    qint64 idSector;
    qint64 idVia;
    QList<Recibido> lote;
    // Every shared row stored so far, id|idVia|nombre|comentario. An ignored duplicate still
    // uses up an id, so the ids pin the order and the number of the inserts too.
    QStringList filas;
    QStringList vistos; // the route's list on screen
    bool conError;      // a statement's failure is on show
};

const Paso kPasos[] = {
    {"the same text by two authors is stored twice and shown once; a repeat within the batch "
     "is not stored",
     10,
     100,
     {{"Ana", "Buena"}, {"Luis", "Buena"}, {"Ana", "Buena"}, {"Eva", "Seca"}},
     {"1|100|Ana|Buena", "2|100|Luis|Buena", "4|100|Eva|Seca"},
     {"Ana: Buena", "Eva: Seca"},
     false},
    {"an author's text stored on another route is not stored again nor shown here; an own text "
     "is stored as shared and shown once",
     10,
     101,
     {{"Ana", "Buena"}, {"Rocas", "Propia"}, {"Luis", "Nueva"}},
     {"1|100|Ana|Buena", "2|100|Luis|Buena", "4|100|Eva|Seca", "6|101|Rocas|Propia",
      "7|101|Luis|Nueva"},
     {"Rocas: Propia (propio)", "Luis: Nueva"},
     false},
    {"a text already stored on the route adds nothing, a new one goes last",
     10,
     100,
     {{"Eva", "Seca"}, {"Ana", "Tarde"}},
     {"1|100|Ana|Buena", "2|100|Luis|Buena", "4|100|Eva|Seca", "6|101|Rocas|Propia",
      "7|101|Luis|Nueva", "9|100|Ana|Tarde"},
     {"Ana: Buena", "Eva: Seca", "Ana: Tarde"},
     false},
    {"one row that fails keeps only itself out",
     11,
     102,
     {{"Ana", "Antes"}, {"Ana", "Falla"}, {"Ana", "Despues"}},
     {"1|100|Ana|Buena", "2|100|Luis|Buena", "4|100|Eva|Seca", "6|101|Rocas|Propia",
      "7|101|Luis|Nueva", "9|100|Ana|Tarde", "10|102|Ana|Antes", "11|102|Ana|Despues"},
     {"Ana: Antes", "Ana: Despues"},
     true},
};

enum class Forma { UnoAUno, EnLote };

void recorrerPasos(Forma forma) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO comentariosVias (idVia, idUsuario, comentario, fecha) VALUES "
            "(101, 1, 'Propia', '2024-03-07 10:11:12');"
            // A row the engine refuses, as a full disk or a broken file would refuse one.
            "CREATE TRIGGER rechazo BEFORE INSERT ON comentariosGenerales "
            "WHEN new.comentario = 'Falla' BEGIN SELECT RAISE(ABORT, 'rechazado'); END;")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    ASSERT_TRUE(fixture::abrirSector(1, 11));

    for (const Paso& paso : kPasos) {
        SCOPED_TRACE(paso.nombre);
        Via* via = fixture::viaDeLaGuia(1, paso.idSector, paso.idVia);
        ASSERT_NE(via, nullptr);
        DatosView::getInstance()->setTextoError(QString());
        fixture::SentenciasVistas sentencias;
        if (forma == Forma::UnoAUno) {
            for (const Recibido& r : paso.lote)
                Usuario::getInstance()->addComentarioGeneral(QString::fromUtf8(r.nombre), via,
                                                             QString::fromUtf8(r.comentario));
        } else {
            QList<DAO::ComentarioGeneral> lote;
            for (const Recibido& r : paso.lote)
                lote << DAO::ComentarioGeneral{QString::fromUtf8(r.nombre), via,
                                               QString::fromUtf8(r.comentario)};
            Usuario::getInstance()->addComentariosGenerales(lote);
        }
        ASSERT_TRUE(espera::hastaBarreraLibre());

        EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT id, idVia, nombre, comentario FROM "
                                                    "comentariosGenerales ORDER BY id"),
                  paso.filas);
        EXPECT_EQ(vistos(*via), paso.vistos);
        EXPECT_EQ(DatosView::getInstance()->textoError(),
                  paso.conError ? QStringLiteral("error: rechazado") : QString());
        if (forma == Forma::EnLote) {
            const QMap<qint64, int> unaVez{{paso.idVia, 1}};
            EXPECT_EQ(sentencias.lecturasPropias(), unaVez);
            EXPECT_EQ(sentencias.lecturasCompartidas(), unaVez);
        }
    }
}

TEST(LoteComentarios, UnoAUnoGuardaYMuestraLoQueDiceLaTabla) {
    recorrerPasos(Forma::UnoAUno);
}

TEST(LoteComentarios, EnLoteGuardaYMuestraLoMismoLeyendoCadaViaUnaVez) {
    recorrerPasos(Forma::EnLote);
}

// A batch over several routes, as an accepted upload gives: the rows go in the order given and
// each route is read once, in the order it first appears.
TEST(LoteComentarios, UnLoteDeVariasViasLeeCadaUnaUnaVez) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(), libro::usuarioPreparado());
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Via* fisura = fixture::viaDeLaGuia(1, 10, 100);
    Via soloId(102);
    const QString rocas = QStringLiteral("Rocas");
    fixture::SentenciasVistas sentencias;
    Usuario::getInstance()->addComentariosGenerales({
        {rocas, fisura, QStringLiteral("Uno")},
        {rocas, &soloId, QStringLiteral("Dos")},
        {rocas, fisura, QStringLiteral("Tres")},
        {rocas, nullptr, QStringLiteral("Sin via")},
        {rocas, &soloId, QStringLiteral("Cuatro")},
    });
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT idVia, comentario FROM comentariosGenerales ORDER BY id"),
              (QStringList{"100|Uno", "102|Dos", "100|Tres", "102|Cuatro"}));
    EXPECT_EQ(vistos(*fisura), (QStringList{"Rocas: Uno", "Rocas: Tres"}));
    EXPECT_EQ(vistos(soloId), (QStringList{"Rocas: Dos", "Rocas: Cuatro"}));
    const QMap<qint64, int> unaVez{{100, 1}, {102, 1}};
    EXPECT_EQ(sentencias.lecturasPropias(), unaVez);
    EXPECT_EQ(sentencias.lecturasCompartidas(), unaVez);
}

} // namespace

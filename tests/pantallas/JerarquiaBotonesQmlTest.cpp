#include "VentanaDeGuia.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "platform/Pictures.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "support/GuiaAbierta.h"
#include "views/PopUpComentarioView.h"
#include "views/PopUpRealizadaView.h"
#include "views/ViaView.h"

#include <QImage>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// How loud each button of a screen is, as the finger and the eye meet it in the software scene
// graph the screens are drawn by: the main action on the primary colour, the way out without
// a ground of its own.
class JerarquiaBotonesQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(arrancarSinServicio()); }

    // A colour of the app's style, as the screens read it.
    QColor colorDeEstilo(const char* nombre) {
        QQmlComponent componente(&motor);
        componente.setData(QStringLiteral("import QtQuick\nimport Vertilo\n"
                                          "QtObject { property color c: Estilo.%1 }")
                               .arg(QLatin1String(nombre))
                               .toUtf8(),
                           QUrl());
        std::unique_ptr<QObject> objeto(componente.create());
        EXPECT_NE(objeto, nullptr) << qPrintable(componente.errorString());
        return objeto ? objeto->property("c").value<QColor>() : QColor();
    }

    // The colour drawn at a point of a button's ground, `y` units below its top edge and
    // halfway across.
    static QColor dibujado(const QImage& imagen, QQuickItem* boton, qreal y) {
        auto* fondo = boton->property("background").value<QQuickItem*>();
        EXPECT_NE(fondo, nullptr) << qPrintable(boton->objectName());
        if (!fondo)
            return QColor();
        const QPointF punto = fondo->mapToScene(QPointF(fondo->width() / 2, y));
        return imagen.pixelColor((punto * imagen.devicePixelRatio()).toPoint());
    }

    QQuickItem* control(const char* nombre) {
        return llamado(pagina(), QString::fromLatin1(nombre));
    }
};

TEST_F(JerarquiaBotonesQmlTest, ThePopUpsMainActionIsFilledAndCancelIsAQuietTextButton) {
    const struct {
        const char* abre;      // the route screen's button that opens the pop-up
        const char* elige;     // what has to be chosen before the main action can be used
        const char* principal; // the main action
    } casos[] = {{"botonComentarios", nullptr, "botonComentario"},
                 {"botonRealizada", "puntoRojo", "botonConfirmar"}};
    const QColor primario = colorDeEstilo("primario");
    ASSERT_TRUE(primario.isValid());
    for (const auto& c : casos) {
        Via* fisura = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(fisura, nullptr);
        aplicacion.guia()->popAll();
        aplicacion.guia()->push(QStringLiteral("ViaView"), fisura);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        tocar(control(c.abre));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_NE(aplicacion.guia()->activeView(), nullptr) << c.abre;
        if (c.elige)
            tocar(control(c.elige));
        QQuickItem* principal = control(c.principal);
        QQuickItem* cancelar = control("botonCancelar");
        ASSERT_TRUE(principal && cancelar) << c.abre;
        ASSERT_TRUE(principal->isEnabled()) << c.principal;

        const QImage imagen = ventana.grabWindow();
        // Just inside the top edge, above the label: the button's ground.
        EXPECT_EQ(dibujado(imagen, principal, 3), primario) << c.principal;
        EXPECT_EQ(dibujado(imagen, cancelar, 3), dibujado(imagen, cancelar, -4))
            << c.abre << ": Cancel has a ground of its own";
        // The label says which is which too: white on the fill, the primary colour for Cancel.
        EXPECT_EQ(principal->property("colorEtiqueta").value<QColor>(), QColor(Qt::white));
        EXPECT_EQ(cancelar->property("colorEtiqueta").value<QColor>(), primario);
    }
}

// One action, one picture: every screen that switches to a map shows the same picture on its
// MAPA button, whether the map is the mode being shown or not, and the sector and its map show
// the same parking button.
TEST_F(JerarquiaBotonesQmlTest, EachActionShowsOnePictureOnEveryScreen) {
    ViewNavigator* guia = aplicacion.guia();
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    ASSERT_NE(penaAlta, nullptr);
    // Per action, the first picture met and the screen it was met on.
    QMap<QString, std::pair<QImage, QString>> vistas;
    QMap<QString, int> veces;
    const auto comparar = [&](QQuickItem* raiz, const QString& pantalla) {
        for (const char* accion : {"MAPA", "botonParking"}) {
            QQuickItem* boton = llamado(raiz, QString::fromLatin1(accion));
            if (!boton || !boton->isVisible())
                continue;
            // An action-bar button names its picture `icono`, a skinned one `imagen`.
            QString nombre = boton->property("icono").toString();
            if (nombre.isEmpty())
                nombre = boton->property("imagen").toString();
            const QImage dibujo(Pictures::file(nombre, 160));
            ASSERT_FALSE(dibujo.isNull()) << qPrintable(pantalla + " " + nombre);
            ++veces[QString::fromLatin1(accion)];
            const auto visto = vistas.constFind(QString::fromLatin1(accion));
            if (visto == vistas.cend()) {
                vistas.insert(QString::fromLatin1(accion), {dibujo, pantalla});
                continue;
            }
            EXPECT_EQ(dibujo, visto->first)
                << accion << " on " << qPrintable(pantalla) << " shows " << qPrintable(nombre)
                << ", not the picture of " << qPrintable(visto->second);
        }
    };
    const auto abrir = [&](const char* pantalla, QObject* datos) {
        guia->push(QString::fromLatin1(pantalla), datos);
        ASSERT_NE(guia->activeView(), nullptr) << qPrintable(guia->lastError());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_NO_FATAL_FAILURE(comparar(pagina(), QString::fromLatin1(pantalla)));
    };
    penaAlta->addSectores();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* proa = penaAlta->getSector(10);
    ASSERT_NE(proa, nullptr);
    ASSERT_NO_FATAL_FAILURE(abrir("EscuelasView", nullptr));
    ASSERT_NO_FATAL_FAILURE(abrir("EscuelasMapaView", nullptr));
    ASSERT_NO_FATAL_FAILURE(abrir("EscuelaView", penaAlta));
    ASSERT_NO_FATAL_FAILURE(abrir("EscuelaMapaView", penaAlta));
    ASSERT_NO_FATAL_FAILURE(abrir("SectorView", proa));
    ASSERT_NO_FATAL_FAILURE(abrir("SectorMapaView", proa));

    // The search results and their map, from a search for grade 6.
    constexpr int kPestanaBuscar = 4;
    aplicacion.tabs()->setSelectedIndex(kPestanaBuscar);
    ViewNavigator* buscar = aplicacion.tabs()->navigator(kPestanaBuscar);
    const auto enBuscar = [&](const char* nombre) {
        return llamado(qobject_cast<QQuickItem*>(buscar->activeItem()),
                       QString::fromLatin1(nombre));
    };
    tocar(enBuscar("grado6"));
    tocar(enBuscar("botonBuscar"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(QString::fromLatin1(buscar->activeView()->metaObject()->className()),
              QStringLiteral("ResultadosBuscarView"));
    ASSERT_NO_FATAL_FAILURE(comparar(qobject_cast<QQuickItem*>(buscar->activeItem()),
                                     QStringLiteral("ResultadosBuscarView")));
    tocar(enBuscar("MAPA"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(QString::fromLatin1(buscar->activeView()->metaObject()->className()),
              QStringLiteral("ResultadosMapaView"));
    ASSERT_NO_FATAL_FAILURE(comparar(qobject_cast<QQuickItem*>(buscar->activeItem()),
                                     QStringLiteral("ResultadosMapaView")));
    // The parking button shows once the sector's track has reached its parking.
    EXPECT_EQ(veces.value(QStringLiteral("MAPA")), 8);
    EXPECT_EQ(veces.value(QStringLiteral("botonParking")), 2);
    buscar->deactivate();
}

} // namespace

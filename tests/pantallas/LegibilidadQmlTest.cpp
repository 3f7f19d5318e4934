#include "GuiaDemo.h"
#include "support/Espera.h"

#include "app/Ajustes.h"
#include "app/AplicacionVertilo.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/BuscarView.h"
#include "views/EscuelasView.h"
#include "views/PopUpRealizadaView.h"
#include "views/Tour.h"
#include "views/VentanaPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kTamanoMinimo = 12;
constexpr double kContrasteMinimo = 4.5;

bool esTexto(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit");
}

// The commonest colour in `caja` of the picture other than the text's own: the ground the text is
// drawn on, since the glyphs cover less of their box than the ground between and around them.
// Colours are counted in coarse steps, so a gradient's neighbouring rows count as one shade, and
// the shade is their mean. Where the ground is a photo this is only its commonest shade.
QColor colorDeFondo(const QImage& imagen, const QRect& caja, const QColor& texto) {
    const auto paso = [](QRgb c) { return c & 0xf0f0f0u; };
    struct Tono {
        int veces = 0;
        double r = 0, g = 0, b = 0;
    };
    QHash<QRgb, Tono> tonos;
    for (int y = caja.top(); y <= caja.bottom(); ++y)
        for (int x = caja.left(); x <= caja.right(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            Tono& t = tonos[paso(c)];
            ++t.veces;
            t.r += qRed(c);
            t.g += qGreen(c);
            t.b += qBlue(c);
        }
    // A box of the text's colour alone is a text on its own colour.
    if (texto.isValid() && tonos.size() > 1)
        tonos.remove(paso(texto.rgb()));
    const Tono* mejor = nullptr;
    for (auto it = tonos.cbegin(); it != tonos.cend(); ++it)
        if (!mejor || it->veces > mejor->veces)
            mejor = &*it;
    if (!mejor)
        return texto;
    return QColor(int(mejor->r / mejor->veces + 0.5), int(mejor->g / mejor->veces + 0.5),
                  int(mejor->b / mejor->veces + 0.5));
}

// What the screen shows of its texts, read from the items in the order they are painted: a
// rectangle painted later over a text's centre hides it (the splash, the enlarged photo) or
// dims it behind a modal's scrim, so only texts left in sight are measured.
class Lectura {
public:
    struct Texto {
        QQuickItem* item;
        QRectF caja; // in the scene, cut by the clipping items above it
        double opacidad;
        int orden;
    };

    explicit Lectura(QQuickWindow* ventana) {
        recorrer(ventana->contentItem(), 1.0,
                 QRectF(QPointF(0, 0), QSizeF(ventana->width(), ventana->height())));
    }

    // The route-count icons of the list rows, in sight.
    QList<QRectF> iconosDeVias() const {
        QList<QRectF> vistos;
        for (const Texto& i : iconos_)
            if (!tapado(i))
                vistos << i.caja;
        return vistos;
    }

    QList<Texto> textosALaVista() const {
        QList<Texto> vistos;
        for (const Texto& t : textos_)
            if (!tapado(t))
                vistos << t;
        return vistos;
    }

private:
    struct Tapa {
        QRectF caja;
        int orden;
    };

    bool tapado(const Texto& t) const {
        const QPointF centro = t.caja.center();
        return std::any_of(tapas_.cbegin(), tapas_.cend(), [&](const Tapa& p) {
            return p.orden > t.orden && p.caja.contains(centro);
        });
    }

    void recorrer(QQuickItem* item, double opacidad, QRectF recorte) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        opacidad *= item->opacity();
        const QRectF enEscena = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QRectF recorteHijos = recorte;
        if (item->clip())
            recorteHijos = recorte.intersected(enEscena);
        // Children below zero are painted before their parent (a label's background), the
        // others after it, each group in stacking order.
        QList<QQuickItem*> hijos = item->childItems();
        std::stable_sort(hijos.begin(), hijos.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        auto hijo = hijos.cbegin();
        for (; hijo != hijos.cend() && (*hijo)->z() < 0; ++hijo)
            recorrer(*hijo, opacidad, recorteHijos);
        const int orden = ++contador_;
        if (item->inherits("QQuickRectangle") &&
            opacidad * item->property("color").value<QColor>().alphaF() > 0.01)
            tapas_ << Tapa{enEscena.intersected(recorte), orden};
        if (esTexto(item) && !item->property("text").toString().trimmed().isEmpty()) {
            const QRectF caja = enEscena.intersected(recorte);
            if (caja.width() >= 1 && caja.height() >= 1)
                textos_ << Texto{item, caja, opacidad, orden};
        }
        if (item->inherits("QQuickImage") && QRegularExpression(QStringLiteral("/via\\d+\\.png$"))
                                                 .match(item->property("source").toUrl().path())
                                                 .hasMatch())
            iconos_ << Texto{item, enEscena.intersected(recorte), opacidad, orden};
        for (; hijo != hijos.cend(); ++hijo)
            recorrer(*hijo, opacidad, recorteHijos);
    }

    QList<Texto> textos_;
    QList<Texto> iconos_; // the same record: where, and when painted
    QList<Tapa> tapas_;
    int contador_ = 0;
};

QString quien(const QQuickItem* item) {
    return QStringLiteral("'%1' (%2 %3)")
        .arg(item->property("text").toString().left(40),
             QString::fromLatin1(item->metaObject()->className()), item->objectName());
}

// The text's size on the screen, in the units of the 160-dpi reference density the app is laid
// out to: its font's pixel size (a point size turned into pixels at the screen's resolution)
// times the scale its items are drawn at.
double tamanoEnPantalla(const QQuickItem* item) {
    const QFont fuente = item->property("font").value<QFont>();
    double pixeles = fuente.pixelSize();
    if (pixeles <= 0)
        pixeles = fuente.pointSizeF() * item->window()->screen()->logicalDotsPerInchY() / 72.0;
    const QPointF a = item->mapToScene(QPointF(0, 0));
    const QPointF b = item->mapToScene(QPointF(0, 1));
    return pixeles * std::hypot(b.x() - a.x(), b.y() - a.y());
}

// One picture of the tour: every text in sight at least 12 units tall, and every text of an
// enabled control at 4.5:1 against the ground drawn behind it (a disabled control is dimmed on
// purpose).
QStringList faltas(QQuickWindow* ventana, const QImage& imagen, int& medidos) {
    QStringList resultado;
    const double dpr = imagen.devicePixelRatio();
    const QRect lienzo = imagen.rect();
    const Lectura lectura(ventana);
    // The route count's icon reads at a glance: 20 units or more, and at least a fifth of its
    // box inked in marks at 3:1 against the row, not a hairline.
    for (const QRectF& icono : lectura.iconosDeVias()) {
        const QRect caja =
            QRectF(icono.topLeft() * dpr, icono.size() * dpr).toAlignedRect().intersected(lienzo);
        if (icono.width() < 20 - 0.01 || icono.height() < 20 - 0.01) {
            resultado << QStringLiteral("the route-count icon is %1 x %2 units")
                             .arg(icono.width())
                             .arg(icono.height());
            continue;
        }
        const QColor fondo = colorDeFondo(imagen, caja, QColor());
        int tinta = 0;
        for (int y = caja.top(); y <= caja.bottom(); ++y)
            for (int x = caja.left(); x <= caja.right(); ++x)
                tinta += contraste(QColor::fromRgb(imagen.pixel(x, y)), fondo) >= 3;
        const double parte = double(tinta) / (caja.width() * caja.height());
        if (parte < 0.2)
            resultado << QStringLiteral("the route-count icon inks %1% of its box")
                             .arg(100 * parte, 0, 'f', 0);
    }
    for (const Lectura::Texto& t : lectura.textosALaVista()) {
        ++medidos;
        const double tamano = tamanoEnPantalla(t.item);
        if (tamano < kTamanoMinimo - 0.01)
            resultado << QStringLiteral("%1 is %2 units").arg(quien(t.item)).arg(tamano, 0, 'f', 1);
        if (!t.item->isEnabled())
            continue;
        const QRect caja =
            QRectF(t.caja.topLeft() * dpr, t.caja.size() * dpr).toAlignedRect().intersected(lienzo);
        if (caja.isEmpty())
            continue;
        QColor color = t.item->property("color").value<QColor>();
        const QColor fondo = colorDeFondo(imagen, caja, color);
        // What a translucent text leaves on its ground.
        const double alfa = color.alphaF() * t.opacidad;
        color = QColor::fromRgbF(float(color.redF() * alfa + fondo.redF() * (1 - alfa)),
                                 float(color.greenF() * alfa + fondo.greenF() * (1 - alfa)),
                                 float(color.blueF() * alfa + fondo.blueF() * (1 - alfa)));
        const double razon = contraste(color, fondo);
        if (razon < kContrasteMinimo)
            resultado << QStringLiteral("%1 %2 on %3 is %4:1")
                             .arg(quien(t.item), color.name(), fondo.name())
                             .arg(razon, 0, 'f', 2);
    }
    return resultado;
}

// Every screen of the tour, phone and tablet, read as a climber reads it in sunlight.
TEST(Legibilidad, EveryTextOfTheTourIsLargeEnoughAndStandsOutFromItsGround) {
    ASSERT_TRUE(
        QFileInfo::exists(QDir(carpetaGuiaDemo()).filePath(QStringLiteral("bdEscalada.db"))));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QTemporaryDir datos, fotos;
    instalarAjustesComoElTour(datos.path());
    QStringList vistas;
    {
        VentanaPrincipal ventana(160);
        QString error;
        ASSERT_TRUE(ventana.abrir(error)) << qPrintable(error);
        const auto medir = [&](const QString& nombre, const QImage& imagen) {
            vistas << nombre;
            int medidos = 0;
            EXPECT_EQ(faltas(ventana.ventana(), imagen, medidos), QStringList())
                << qPrintable(nombre);
            // The splash and the enlarged photo are pictures without text.
            if (nombre != QLatin1String("01-splash.png") &&
                nombre != QLatin1String("09-foto-ampliada.png")) {
                EXPECT_GT(medidos, 0) << qPrintable(nombre) << ": no text found to measure";
            }
        };
        Tour tour(ventana, fotos.path());
        tour.setObservador(medir);
        EXPECT_EQ(tour.ejecutar(), 0);
        EXPECT_TRUE(espera::hastaBarreraLibre());

        // The tour meets the schools list under its legal notice, the logbook before its
        // ascent, and no search results: those again, as a climber sees them, at both sizes.
        TabbedShell* tabs = ventana.aplicacion().tabs();
        ViewNavigator* guia = ventana.aplicacion().guia();
        const auto pestana = [](const char* nombre) {
            const auto& pestanas = AplicacionVertilo::pestanas();
            for (int i = 0; i < pestanas.size(); ++i)
                if (qstrcmp(pestanas[i].nombre, nombre) == 0)
                    return i;
            return -1;
        };
        const int realizadas = pestana("realizadas"), buscar = pestana("buscar");
        ASSERT_GE(realizadas, 0);
        ASSERT_GE(buscar, 0);
        const auto asentar = [] {
            EXPECT_TRUE(espera::hastaBarreraLibre());
            QTest::qWait(400);
        };
        for (const QSize tamano : {QSize(360, 640), QSize(800, 1280)}) {
            ventana.ventana()->resize(tamano);
            const QString sufijo = QStringLiteral("-%1.png").arg(tamano.width());
            tabs->setSelectedIndex(0);
            guia->popAll();
            guia->push(QStringLiteral("EscuelasView"), nullptr);
            auto* escuelas = qobject_cast<EscuelasView*>(guia->activeView());
            ASSERT_NE(escuelas, nullptr) << qPrintable(guia->lastError());
            if (escuelas->avisoLegal())
                escuelas->botonOkAvisoLegalClickHandler();
            asentar();
            medir(QStringLiteral("escuelas") + sufijo, ventana.ventana()->grabWindow());

            tabs->setSelectedIndex(realizadas);
            asentar();
            medir(QStringLiteral("realizadas") + sufijo, ventana.ventana()->grabWindow());

            // Every route of the guide: the form as it first shows.
            ViewNavigator* busquedas = tabs->navigator(buscar);
            tabs->setSelectedIndex(buscar);
            busquedas->popAll();
            busquedas->push(QStringLiteral("BuscarView"), nullptr);
            auto* formulario = qobject_cast<BuscarView*>(busquedas->activeView());
            ASSERT_NE(formulario, nullptr) << qPrintable(busquedas->lastError());
            formulario->botonBuscarClickHandler();
            asentar();
            medir(QStringLiteral("resultados") + sufijo, ventana.ventana()->grabWindow());
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PopUpRealizadaView::setHoy({});
    // The walk reached the pop-ups, the maps and the tablet.
    for (const char* nombre : {"12-realizada.png", "13-combo.png", "16-mapa-sector.png",
                               "19-realizadas.png", "tableta-4-via.png", "tableta-9-realizadas.png",
                               "escuelas-360.png", "realizadas-800.png", "resultados-800.png"})
        EXPECT_TRUE(vistas.contains(QLatin1String(nombre))) << nombre;
}

} // namespace

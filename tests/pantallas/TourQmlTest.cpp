#include "GuiaDemo.h"
#include "support/Espera.h"

#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "views/PopUpRealizadaView.h"
#include "views/Tour.h"
#include "views/VentanaPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuickStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tour on the demo guide, in this process, on a day the clock reads that is not the tour's:
// the ascent it logs through the pop-up, and the date its pop-ups show, are the tour's own day,
// and the season it logs for the pyramid is counted back from that day, so its pictures do not
// change from one day to the next.
TEST(Tour, LogsItsAscentOnItsOwnDayWhateverTheClockSays) {
    ASSERT_TRUE(
        QFileInfo::exists(QDir(carpetaGuiaDemo()).filePath(QStringLiteral("bdEscalada.db"))));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QTemporaryDir datos, fotos;
    // As the app sets its tour up: a logbook of its own, silent sources, no service.
    instalarAjustesComoElTour(datos.path());
    const QDate otroDia(2031, 11, 3);
    ASSERT_NE(otroDia, Tour::kHoy);
    PopUpRealizadaView::setHoy([otroDia] { return otroDia; });
    {
        VentanaPrincipal ventana(160);
        QString error;
        ASSERT_TRUE(ventana.abrir(error)) << qPrintable(error);
        EXPECT_EQ(Tour(ventana, fotos.path()).ejecutar(), 0);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        const QString ruta = QDir(datos.path()).filePath(QStringLiteral("bdUsuario.db"));
        // The ascent entered through the pop-up first, then the season the tour logs for its
        // pyramid, each some days before the tour's day.
        const QStringList dias = fixture::consultar(
            ruta, QStringLiteral("SELECT date(fecha) FROM viasCompletadas ORDER BY id"));
        ASSERT_GT(dias.size(), 1);
        EXPECT_EQ(dias.first(), Tour::kHoy.toString(Qt::ISODate));
        for (const QString& dia : dias) {
            const QDate fecha = QDate::fromString(dia, Qt::ISODate);
            EXPECT_LE(fecha, Tour::kHoy) << qPrintable(dia);
            EXPECT_GT(fecha, Tour::kHoy.addYears(-2)) << qPrintable(dia);
        }
        DatosView* vista = DatosView::getInstance();
        EXPECT_EQ(vista->anoSeleccionado() + u'-' + vista->mesSeleccionado() + u'-' +
                      vista->diaSeleccionado(),
                  Tour::kHoy.toString(Qt::ISODate));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PopUpRealizadaView::setHoy({});
}

} // namespace

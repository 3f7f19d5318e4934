#include "views/VolcadoObjetos.h"

#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/VentanaPrincipal.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace {

// A field never holds the separators of the file.
QString campo(QString texto) {
    return texto.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString rectangulo(const QRect& r) {
    return QStringLiteral("%1\t%2\t%3\t%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

VolcadoObjetos::VolcadoObjetos(QQuickWindow* ventana, QString ruta,
                               std::function<QObject*()> pantallaActual)
    : QObject(ventana), ventana_(ventana), ruta_(std::move(ruta)),
      pantallaActual_(std::move(pantallaActual)) {
    // Queued: with a threaded render loop the signal comes from the render thread, and the
    // items may only be read on the event thread.
    connect(ventana, &QQuickWindow::frameSwapped, this, &VolcadoObjetos::volcar,
            Qt::QueuedConnection);
}

QString VolcadoObjetos::texto() const {
    QStringList lineas;
    lineas << QStringLiteral("ventana\t") + rectangulo(ventana_->geometry());
    const QObject* actual = pantallaActual_();
    lineas << QStringLiteral("pantalla\t") +
                  (actual ? QString::fromLatin1(actual->metaObject()->className()) : QString());
    anotar(ventana_->contentItem(), QRectF(QPointF(0, 0), ventana_->size()), lineas);
    return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// `recorte`: what the window and the clipping items above this one leave visible, in the
// window's coordinates. An item counts as seen when its centre lies there.
void VolcadoObjetos::anotar(QQuickItem* item, const QRectF& recorte, QStringList& lineas) const {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const QRectF enVentana = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (!item->objectName().isEmpty() && !enVentana.isEmpty() &&
        recorte.contains(enVentana.center())) {
        const QPointF origen = item->mapToGlobal(QPointF(0, 0));
        const QRect enPantalla(int(std::lround(origen.x())), int(std::lround(origen.y())),
                               int(std::lround(enVentana.width())),
                               int(std::lround(enVentana.height())));
        const QVariant texto = item->property("text");
        lineas << QStringLiteral("objeto\t%1\t%2\t%3\t%4")
                      .arg(campo(item->objectName()), rectangulo(enPantalla),
                           item->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                           texto.typeId() == QMetaType::QString ? campo(texto.toString())
                                                                : QString());
    }
    const QRectF recorteHijos = item->clip() ? recorte.intersected(enVentana) : recorte;
    for (QQuickItem* hijo : item->childItems())
        anotar(hijo, recorteHijos, lineas);
}

bool VolcadoObjetos::volcar() {
    const QString ahora = texto();
    if (ahora == escrito_)
        return true;
    QSaveFile archivo(ruta_);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(ahora.toUtf8()) < 0 ||
        !archivo.commit())
        return false; // after a frame, the next one tries again
    escrito_ = ahora;
    return true;
}

bool VolcadoObjetos::seguir(VentanaPrincipal& ventana, const QString& ruta) {
    TabbedShell* pestanas = ventana.aplicacion().tabs();
    auto* volcado = new VolcadoObjetos(ventana.ventana(), ruta, [pestanas]() -> QObject* {
        return pestanas->navigator(pestanas->selectedIndex())->activeView();
    });
    if (volcado->volcar())
        return true;
    delete volcado;
    return false;
}

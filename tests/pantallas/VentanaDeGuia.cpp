#include "VentanaDeGuia.h"

#include "app/Ajustes.h"
#include "model/Usuario.h"
#include "platform/ViewNavigator.h"

#include <QQuickStyle>
#include <QTcpServer>
#include <QTest>

QQuickItem* buscar(QQuickItem* raiz, const std::function<bool(QQuickItem*)>& cumple) {
    if (!raiz)
        return nullptr;
    if (cumple(raiz))
        return raiz;
    for (QQuickItem* hijo : raiz->childItems())
        if (QQuickItem* hallado = buscar(hijo, cumple))
            return hallado;
    return nullptr;
}

QQuickItem* filaDe(QQuickItem* raiz, const QObject* objeto) {
    return buscar(raiz, [objeto](QQuickItem* i) {
        return i->isVisible() && i->property("objeto").value<QObject*>() == objeto;
    });
}

QQuickItem* llamado(QQuickItem* raiz, const QString& nombre) {
    return buscar(raiz, [&nombre](QQuickItem* i) { return i->objectName() == nombre; });
}

void VentanaDeGuia::sinServicioDeComentarios() {
    // A port that was free a moment ago refuses the connection.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    Ajustes ajustes = Ajustes::actuales();
    ajustes.servidorComentarios =
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(libre.serverPort()));
    libre.close();
    Ajustes::instalar(ajustes);
}

void VentanaDeGuia::abrirVentana() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&motor, &QQmlEngine::warnings, &motor, [this](const QList<QQmlError>& lista) {
        for (const QQmlError& e : lista)
            avisos << e.toString();
    });
    ventana.resize(360, 640);
    contenedor.setParentItem(ventana.contentItem());
    contenedor.setSize(QSizeF(360, 640));
    constructor.setContainer(&contenedor);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
}

void VentanaDeGuia::arrancarSinServicio() {
    ASSERT_NO_FATAL_FAILURE(sinServicioDeComentarios());
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Usuario::getInstance()->setUsuarioNuevo(false);
    ASSERT_NO_FATAL_FAILURE(abrirVentana());
    aplicacion.arrancar();
    ASSERT_TRUE(espera::hastaBarreraLibre());
}

void VentanaDeGuia::TearDown() {
    // The screen's item and its textures go while the window is still there.
    aplicacion.guia()->deactivate();
    // The item before its controller, as in the app's own event loop: a test body runs outside
    // any loop, and a deletion asked for there would wait until after the controller's, leaving
    // the item's bindings to read a controller that is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(espera::hastaBarreraLibre());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join(u'\n'));
}

QQuickItem* VentanaDeGuia::pagina() {
    return qobject_cast<QQuickItem*>(aplicacion.guia()->activeItem());
}

void VentanaDeGuia::tocar(QQuickItem* item, QPointF punto) {
    ASSERT_NE(item, nullptr);
    if (punto.x() < 0)
        punto = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(&ventana, Qt::LeftButton, {}, item->mapToScene(punto).toPoint());
}

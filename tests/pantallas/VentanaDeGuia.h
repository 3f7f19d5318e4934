#pragma once

#include "support/Espera.h"

#include "app/AplicacionVertilo.h"
#include "views/QmlScreenBuilder.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>

// Looking for items in a screen's QML tree.
QQuickItem* buscar(QQuickItem* raiz, const std::function<bool(QQuickItem*)>& cumple);
// The visible list row showing `objeto`.
QQuickItem* filaDe(QQuickItem* raiz, const QObject* objeto);
QQuickItem* llamado(QQuickItem* raiz, const QString& nombre);

// The guide tab in a real 360 x 640 window, so that taps go through the scene as a finger's
// would. Each test sets up its guide and settings, then opens the window; any QML warning
// fails the test.
class VentanaDeGuia : public ::testing::Test {
protected:
    // A test that needs a guide of its own gives its SQL text.
    explicit VentanaDeGuia(const QString& sqlGuia = fixture::guiaPequena()) : carpetas(sqlGuia) {}

    void abrirVentana();
    // Settings whose comment service is a loopback port that refuses the connection.
    static void sinServicioDeComentarios();
    // The usual start of a screen test: no comment service, the profile ready and past its
    // first start, the window open, the app started and nothing left to run.
    void arrancarSinServicio();
    void TearDown() override;

    QQuickItem* pagina();
    // A tap at a point of `item`, relative to its top-left corner (its centre by default).
    void tocar(QQuickItem* item, QPointF punto = QPointF(-1, -1));

    fixture::Carpetas carpetas;
    QQmlEngine motor;
    QQuickWindow ventana;
    QQuickItem contenedor;
    QmlScreenBuilder constructor{motor};
    AplicacionVertilo aplicacion{&constructor, 160};
    QStringList avisos;
};

#pragma once

#include "platform/ScreenController.h"

#include <QtQml/qqmlregistration.h>

class ListaObjetos;
Q_MOC_INCLUDE("model/ListaObjetos.h")

// The completed tab: one row per ascent the profile has logged, refreshed after every ascent
// logged or deleted.
class RealizadasView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(
        ListaObjetos* listaViasCompletadas READ listaViasCompletadas NOTIFY listaViasCompletadasChanged)
    // False until the list read for this screen has arrived.
    Q_PROPERTY(bool listaRecibida READ listaRecibida NOTIFY listaViasCompletadasChanged)

public:
    explicit RealizadasView(QObject* parent = nullptr);

    void creationComplete() override { realizadasViewCreationCompleteHandler(); }

    void realizadasViewCreationCompleteHandler();

    ListaObjetos* listaViasCompletadas() const;
    bool listaRecibida() const { return listaRecibida_; }

signals:
    void listaViasCompletadasChanged();

private:
    // Each entry is a record of its own, so a route logged twice has two; the store marks only
    // the record that was tapped, and unmarks none of them. The marks follow the stored
    // favourite routes instead, so every row of a route shows the same, and right, star.
    void marcarFavoritas();

    bool listaRecibida_ = false;
};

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
    bool listaRecibida_ = false;
};

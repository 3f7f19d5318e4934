#pragma once

#include "platform/ScreenController.h"

#include <QtQml/qqmlregistration.h>

class ListaObjetos;
Q_MOC_INCLUDE("model/ListaObjetos.h")

// The favourites tab: the profile's favourite schools, sectors and routes in one list, which
// follows every change of the favourites made anywhere in the app.
class FavoritosView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(ListaObjetos* listaFavoritos READ listaFavoritos NOTIFY listaFavoritosChanged)
    // False until the list composed for this screen has arrived, so an empty list is not
    // reported as empty while it is still on its way.
    Q_PROPERTY(bool listaRecibida READ listaRecibida NOTIFY listaFavoritosChanged)

public:
    explicit FavoritosView(QObject* parent = nullptr);

    void creationComplete() override { favoritosViewCreationCompleteHandler(); }

    void favoritosViewCreationCompleteHandler();

    // The empty tab's one action: the search tab, where routes to mark are found.
    Q_INVOKABLE void botonBuscarViasClickHandler();

    ListaObjetos* listaFavoritos() const;
    bool listaRecibida() const { return listaRecibida_; }

signals:
    void listaFavoritosChanged();

private:
    bool listaRecibida_ = false;
};

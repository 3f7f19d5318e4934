#pragma once

#include "platform/ScreenController.h"
#include "views/PopUpValidador.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class Via;
Q_MOC_INCLUDE("model/Via.h")

// The comment pop-up: the user writes a comment on the route under an author name. It stores
// locally only; the route screen below uploads it when it is built again after the pop.
class PopUpComentarioView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Via* via READ via CONSTANT)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY nombreChanged)
    Q_PROPERTY(QString comentario READ comentario WRITE setComentario NOTIFY comentarioChanged)
    // "" at first, "error" after a failed validation, and never back.
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    // What the shared comment service takes, in UTF-16 units as a QML text's length counts.
    Q_PROPERTY(int largoMaximoNombre READ largoMaximoNombre CONSTANT)
    Q_PROPERTY(int largoMaximoComentario READ largoMaximoComentario CONSTANT)

public:
    explicit PopUpComentarioView(QObject* parent = nullptr);

    void creationComplete() override;

    Q_INVOKABLE void botonComentarioClickHandler();
    Q_INVOKABLE void botonCancelarClickHandler();

    Via* via() const;
    QString nombre() const { return nombre_; }
    void setNombre(const QString& v);
    QString comentario() const { return comentario_; }
    void setComentario(const QString& v);
    QString state() const { return state_; }
    static int largoMaximoNombre();
    static int largoMaximoComentario();

    const PopUpValidador nombreValidator{[this] { return nombre_; }};
    const PopUpValidador comentarioValidator{[this] { return comentario_; }};

signals:
    void nombreChanged();
    void comentarioChanged();
    void stateChanged();

private:
    QString nombre_;
    QString comentario_;
    QString state_;
};

#pragma once

#include "platform/ScreenController.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The list picker: offers the entries of its request (a DatosCombo, or any object with the
// properties listado, label, titulo and tipo), stores the tapped one in the shared view-state
// field the request names and goes back to the screen that opened it.
class PopUpCombosView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(QString titulo READ titulo NOTIFY peticionChanged)
    Q_PROPERTY(QVariantList listado READ listado NOTIFY peticionChanged)
    Q_PROPERTY(QString label READ label NOTIFY peticionChanged)
    Q_PROPERTY(QString tipo READ tipo NOTIFY peticionChanged)
    // What each row reads, in the order of `listado`: the entry's field named by `label`, or
    // the entry itself.
    Q_PROPERTY(QStringList textos READ textos NOTIFY peticionChanged)
    // The entry that matches the receiving field's current value, -1 when none does.
    Q_PROPERTY(int indiceActual READ indiceActual NOTIFY indiceActualChanged)

public:
    explicit PopUpCombosView(QObject* parent = nullptr);

    void creationComplete() override;

    // Stores entry `indice` in the field named by `tipo` and pops back. A `tipo` that names no
    // selection field stores nothing; the picker closes all the same.
    Q_INVOKABLE void listaClickHandler(int indice);

    QString titulo() const;
    QVariantList listado() const;
    QString label() const;
    QString tipo() const;
    QStringList textos() const;
    int indiceActual() const { return indiceActual_; }

signals:
    void peticionChanged();
    void indiceActualChanged();

private:
    QVariant peticion(const char* campo) const;
    void actualizarIndiceActual();

    int indiceActual_ = -1;
};

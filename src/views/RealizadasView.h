#pragma once

#include "platform/ScreenController.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ListaObjetos;
Q_MOC_INCLUDE("model/ListaObjetos.h")

// The completed tab: one row per ascent the profile has logged, refreshed after every ascent
// logged or deleted; below them what an import kept aside as not in this guide. Its actions
// export the logbook to the documents folder and import an export from there.
class RealizadasView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(ListaObjetos* listaViasCompletadas READ listaViasCompletadas NOTIFY
                   listaViasCompletadasChanged)
    // False until the list read for this screen has arrived.
    Q_PROPERTY(bool listaRecibida READ listaRecibida NOTIFY listaViasCompletadasChanged)
    Q_PROPERTY(QVariantList listaFueraDeGuia READ listaFueraDeGuia NOTIFY listaFueraDeGuiaChanged)
    // What the last export or import did, in a sentence; empty before either.
    Q_PROPERTY(QString mensaje READ mensaje NOTIFY mensajeChanged)
    // The exports found in the documents and downloads folders, newest first.
    Q_PROPERTY(
        QStringList archivosImportables READ archivosImportables NOTIFY archivosImportablesChanged)

public:
    explicit RealizadasView(QObject* parent = nullptr);

    void creationComplete() override { realizadasViewCreationCompleteHandler(); }

    void realizadasViewCreationCompleteHandler();
    Q_INVOKABLE void botonExportarClickHandler();
    Q_INVOKABLE void botonImportarClickHandler();
    Q_INVOKABLE void importar(const QString& ruta);

    ListaObjetos* listaViasCompletadas() const;
    bool listaRecibida() const { return listaRecibida_; }
    QVariantList listaFueraDeGuia() const;
    QString mensaje() const { return mensaje_; }
    QStringList archivosImportables() const { return archivosImportables_; }

    // Where exports go and imports are looked for first; the user's documents folder unless a
    // test says otherwise.
    static QString carpetaDocumentos();
    static void setCarpetaDocumentos(const QString& carpeta);

signals:
    void listaViasCompletadasChanged();
    void listaFueraDeGuiaChanged();
    void mensajeChanged();
    void archivosImportablesChanged();

private:
    void setMensaje(const QString& m);

    bool listaRecibida_ = false;
    QString mensaje_;
    QStringList archivosImportables_;
};

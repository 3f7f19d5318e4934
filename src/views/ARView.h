#pragma once

#include "platform/OverlayHost.h"
#include "platform/ScreenController.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class CameraDisplay;
class DefaultCamera;
class OverlayElement;
class OverlayModel;
Q_MOC_INCLUDE("ar/CameraDisplay.h")
Q_MOC_INCLUDE("platform/OverlayModel.h")

// The augmented-reality tab: the camera picture with the markers of the nearby routes over it.
// While it is the visible screen the sensors move the markers; a tap on a marker's picture
// opens its route on the guide tab. The markers belong to the engine, which moves them onto
// every new instance of this screen.
class ARView : public ScreenController, public OverlayHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(CameraDisplay* cameraDisplay READ cameraDisplay CONSTANT)
    // Known once the creation has asked for the camera, after the screen's item exists.
    Q_PROPERTY(bool hayCamara READ hayCamara NOTIFY hayCamaraChanged)
    // The markers' pictures and labels, bottom first, one row each.
    Q_PROPERTY(OverlayModel* marcadores READ marcadores CONSTANT)

public:
    explicit ARView(QObject* parent = nullptr);

    // Every build of this screen is also its activation: screens are built afresh each time
    // they become visible.
    void creationComplete() override {
        ARViewCreationCompleteHandler();
        ARViewActivateHandler();
    }
    void deactivate() override { ARViewDeactivateHandler(); }

    void ARViewCreationCompleteHandler();
    void ARViewActivateHandler();
    void ARViewDeactivateHandler();
    // A tap that landed on `objetivo`; only a marker picture opens anything.
    Q_INVOKABLE void ARViewClickHandler(QObject* objetivo);
    // A tap at (x, y) of the markers' area: it lands on the marker picture whose touch target,
    // at least `lado` on each side, holds the point, the nearest centre among several.
    Q_INVOKABLE void ARViewTapHandler(double x, double y, double lado);

    // The size of the area the markers are laid over, from the screen's layout.
    Q_INVOKABLE void setTamano(double ancho, double alto);
    // Where the screen shows a notice of its own over the markers' area (empty when none).
    Q_INVOKABLE void setAviso(const QRectF& zona) { aviso_ = zona; }
    QRectF overlayKeepClear() const override { return aviso_; }

    double overlayWidth() const override { return ancho_; }
    double overlayHeight() const override { return alto_; }
    void addOverlayElement(OverlayElement* element) override;
    void removeOverlayElement(OverlayElement* element) override;
    // The markers of a route that is still near keep their rows, and so their items.
    void replaceOverlayElements(const QList<OverlayElement*>& before,
                                const QList<OverlayElement*>& after) override;

    CameraDisplay* cameraDisplay() const { return cameraDisplay_; }
    bool hayCamara() const { return camara_ != nullptr; }
    DefaultCamera* camara() const { return camara_; }
    OverlayModel* marcadores() const { return marcadores_; }
    QList<QObject*> elementos() const;

signals:
    void hayCamaraChanged();

private:
    CameraDisplay* cameraDisplay_;
    DefaultCamera* camara_ = nullptr;
    // The engine deletes replaced markers; one it removed while another screen was current
    // leaves this model when it is deleted.
    OverlayModel* marcadores_;
    double ancho_ = 0;
    double alto_ = 0;
    QRectF aviso_;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// The shared view state: how model code reaches the visible screen, which derived values the
// sensor handlers keep current, and the status texts and selections that outlive a screen.
// Plain fields are public members; observable fields are properties that announce only real
// changes, so a screen bound to them repaints exactly when something moved.
class DatosView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString textoGeneral READ textoGeneral WRITE setTextoGeneral NOTIFY textoGeneralChanged)
    Q_PROPERTY(QString textoError READ textoError WRITE setTextoError NOTIFY textoErrorChanged)
    Q_PROPERTY(QString avisoGuia READ avisoGuia WRITE setAvisoGuia NOTIFY avisoGuiaChanged)
    Q_PROPERTY(QString textoLongitud READ textoLongitud WRITE setTextoLongitud NOTIFY textoLongitudChanged)
    Q_PROPERTY(QString textoLatitud READ textoLatitud WRITE setTextoLatitud NOTIFY textoLatitudChanged)
    Q_PROPERTY(QString textoAltitud READ textoAltitud WRITE setTextoAltitud NOTIFY textoAltitudChanged)
    Q_PROPERTY(QString textoPrecisionHor READ textoPrecisionHor WRITE setTextoPrecisionHor NOTIFY textoPrecisionHorChanged)
    Q_PROPERTY(QString textoPrecisionVer READ textoPrecisionVer WRITE setTextoPrecisionVer NOTIFY textoPrecisionVerChanged)
    Q_PROPERTY(QVariant escuelaSeleccionada READ escuelaSeleccionada WRITE setEscuelaSeleccionada NOTIFY escuelaSeleccionadaChanged)
    Q_PROPERTY(QString diaSeleccionado READ diaSeleccionado WRITE setDiaSeleccionado NOTIFY diaSeleccionadoChanged)
    Q_PROPERTY(QString mesSeleccionado READ mesSeleccionado WRITE setMesSeleccionado NOTIFY mesSeleccionadoChanged)
    Q_PROPERTY(QString anoSeleccionado READ anoSeleccionado WRITE setAnoSeleccionado NOTIFY anoSeleccionadoChanged)
    Q_PROPERTY(bool gpsOFF READ gpsOFF WRITE setGpsOFF NOTIFY gpsOFFChanged)
    Q_PROPERTY(bool posicionConocida READ posicionConocida NOTIFY posicionConocidaChanged)

public:
    static DatosView* getInstance();

    // Current screens: plain references, initially none.
    QObject* viewActual = nullptr;
    // Guarded: the engine may add markers after its screen has been left and destroyed.
    QPointer<QObject> ARView;

    // Refresh flags read by the sensor handlers at each reading.
    bool updateDistanciaEscuela = true;
    qint64 updateDistanciaSectorID = 0;
    qint64 updateOrientacionSectoresEscuelaID = 0;
    bool updateMapaEscuelas = false;
    bool updateMapaSectores = false;
    bool updateMapaRecorridos = false;
    bool updateMapaResultados = false;
    bool updateSensores = false;

    QString textoGeneral() const { return textoGeneral_; }
    QString textoError() const { return textoError_; }
    // Set when the guide cannot be used: the one message the start then shows, in place of the
    // status lines and the engine's texts.
    QString avisoGuia() const { return avisoGuia_; }
    QString textoLongitud() const { return textoLongitud_; }
    QString textoLatitud() const { return textoLatitud_; }
    QString textoAltitud() const { return textoAltitud_; }
    QString textoPrecisionHor() const { return textoPrecisionHor_; }
    QString textoPrecisionVer() const { return textoPrecisionVer_; }
    // A school object, or the text "Todas" when that entry was chosen; invalid for none.
    QVariant escuelaSeleccionada() const { return escuelaSeleccionada_; }
    QString diaSeleccionado() const { return diaSeleccionado_; }
    QString mesSeleccionado() const { return mesSeleccionado_; }
    QString anoSeleccionado() const { return anoSeleccionado_; }
    bool gpsOFF() const { return gpsOFF_; }
    // False until the locator has accepted a fix: until then every distance and direction would
    // be measured from longitude 0, latitude 0, so the rows show none.
    bool posicionConocida() const { return posicionConocida_; }

    void setTextoGeneral(const QString& v);
    void setTextoError(const QString& v);
    void setAvisoGuia(const QString& v);
    void setTextoLongitud(const QString& v);
    void setTextoLatitud(const QString& v);
    void setTextoAltitud(const QString& v);
    void setTextoPrecisionHor(const QString& v);
    void setTextoPrecisionVer(const QString& v);
    void setEscuelaSeleccionada(const QVariant& v);
    void setDiaSeleccionado(const QString& v);
    void setMesSeleccionado(const QString& v);
    void setAnoSeleccionado(const QString& v);
    void setGpsOFF(bool v);
    void setPosicionConocida(bool v);

    // The list-choice pop-up writes its choice into the field whose name it was given.
    // Returns false for a name that is not one of the four selection fields.
    bool guardarSeleccion(const QString& campo, const QVariant& valor);

signals:
    void textoGeneralChanged();
    void textoErrorChanged();
    void avisoGuiaChanged();
    void textoLongitudChanged();
    void textoLatitudChanged();
    void textoAltitudChanged();
    void textoPrecisionHorChanged();
    void textoPrecisionVerChanged();
    void escuelaSeleccionadaChanged();
    void diaSeleccionadoChanged();
    void mesSeleccionadoChanged();
    void anoSeleccionadoChanged();
    void gpsOFFChanged();
    void posicionConocidaChanged();

private:
    DatosView() = default;

    QString textoGeneral_;
    QString textoError_;
    QString avisoGuia_;
    QString textoLongitud_;
    QString textoLatitud_;
    QString textoAltitud_;
    QString textoPrecisionHor_;
    QString textoPrecisionVer_;
    QVariant escuelaSeleccionada_;
    QString diaSeleccionado_ = QStringLiteral("0");
    QString mesSeleccionado_ = QStringLiteral("0");
    QString anoSeleccionado_ = QStringLiteral("0");
    bool gpsOFF_ = true;
    bool posicionConocida_ = false;
};

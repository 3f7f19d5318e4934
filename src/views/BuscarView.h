#pragma once

#include "platform/ScreenController.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

struct FormularioBuscar;

// The search form. What the user has filled in lives for the whole run, not in the controller:
// the navigator destroys the form each time the school picker or the results cover it, and the
// user comes back to the form as it was left.
class BuscarView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    // The school button's text: the chosen school, or the picker's invitation.
    Q_PROPERTY(QString nombreEscuela READ nombreEscuela NOTIFY nombreEscuelaChanged)
    Q_PROPERTY(QString nombreVia READ nombreVia WRITE setNombreVia NOTIFY nombreViaChanged)
    // The values of the checked grade boxes, in the order they were checked.
    Q_PROPERTY(QVariantList niveles READ niveles NOTIFY nivelesChanged)
    // The labels of the grade boxes that are checked, for the boxes to show.
    Q_PROPERTY(QStringList casillasMarcadas READ casillasMarcadas NOTIFY nivelesChanged)
    Q_PROPERTY(QString ajuste READ ajuste WRITE setAjuste NOTIFY ajusteChanged)
    Q_PROPERTY(bool ajusteEnabled READ ajusteEnabled NOTIFY ajusteChanged)
    Q_PROPERTY(QString ajusteFino READ ajusteFino WRITE setAjusteFino NOTIFY ajusteFinoChanged)
    Q_PROPERTY(bool ajusteFinoEnabled READ ajusteFinoEnabled NOTIFY ajusteFinoChanged)
    Q_PROPERTY(QStringList opcionesAjuste READ opcionesAjuste CONSTANT)
    Q_PROPERTY(QStringList opcionesAjusteFino READ opcionesAjusteFino CONSTANT)
    Q_PROPERTY(QString longitudMinimaVia READ longitudMinimaVia WRITE setLongitudMinimaVia NOTIFY
                   longitudMinimaViaChanged)
    Q_PROPERTY(QString distanciaMaxima READ distanciaMaxima WRITE setDistanciaMaxima NOTIFY
                   distanciaMaximaChanged)
    // False while the input holds a text that is not a number; the search then has no such
    // limit, and the form marks the input.
    Q_PROPERTY(
        bool longitudMinimaEntendida READ longitudMinimaEntendida NOTIFY longitudMinimaViaChanged)
    Q_PROPERTY(
        bool distanciaMaximaEntendida READ distanciaMaximaEntendida NOTIFY distanciaMaximaChanged)
    Q_PROPERTY(bool soloViasComentadas READ soloViasComentadas WRITE setSoloViasComentadas NOTIFY
                   soloViasComentadasChanged)

public:
    static inline const QString kTodos = QStringLiteral("TODOS");
    static inline const QString kEligeEscuela = QStringLiteral("Elige un escuela...");
    // The grade boxes' labels, in the form's order.
    static const QStringList& etiquetasGrado();

    explicit BuscarView(QObject* parent = nullptr);

    void creationComplete() override { buscarViewCreationCompleteHandler(); }

    // Runs whenever the form comes into view, back from the picker too.
    void buscarViewCreationCompleteHandler();
    Q_INVOKABLE void nombreEscuelaClickHandler();
    // A grade box, named by its label, was checked or cleared.
    Q_INVOKABLE void gradoChangeHandler(const QString& etiqueta, bool marcado);
    Q_INVOKABLE void botonBuscarClickHandler();

    QString nombreEscuela() const { return nombreEscuela_; }
    QString nombreVia() const;
    QVariantList niveles() const;
    QStringList casillasMarcadas() const;
    QString ajuste() const;
    bool ajusteEnabled() const;
    QString ajusteFino() const;
    bool ajusteFinoEnabled() const;
    // "TODOS" first, then what may follow the grade number in a stored grade.
    QStringList opcionesAjuste() const;
    QStringList opcionesAjusteFino() const;
    QString longitudMinimaVia() const;
    QString distanciaMaxima() const;
    bool longitudMinimaEntendida() const;
    bool distanciaMaximaEntendida() const;
    bool soloViasComentadas() const;

    void setNombreVia(const QString& v);
    // A choice other than "TODOS" is refused while its group is disabled.
    void setAjuste(const QString& v);
    void setAjusteFino(const QString& v);
    void setLongitudMinimaVia(const QString& v);
    void setDistanciaMaxima(const QString& v);
    void setSoloViasComentadas(bool v);

    // The grade list the search gets: the first entry narrowed by the chosen letter, then by
    // the chosen modifier.
    QVariantList nivelesDeBusqueda() const;

signals:
    void nombreEscuelaChanged();
    void nombreViaChanged();
    void nivelesChanged();
    void ajusteChanged();
    void ajusteFinoChanged();
    void longitudMinimaViaChanged();
    void distanciaMaximaChanged();
    void soloViasComentadasChanged();

private:
    void aplicarReglasDeAjuste();
    // The limits the inputs give, in metres; none for an empty input or one not understood.
    std::optional<double> longitudMinimaMetros() const;
    std::optional<double> distanciaMaximaMetros() const;
    void setNombreEscuela(const QString& v);

    FormularioBuscar& formulario_;
    QString nombreEscuela_ = kEligeEscuela;
};

#pragma once

#include "model/ListaObjetos.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What the climber has done, counted from the logbook's list of ascents (one route record per
// ascent): how many ascents of each grade, hardest first and split by climbing type, and how
// many in each of the last twelve months. It follows the list: a list given anew is counted at
// once, one that gains or loses rows once the event that changed it is over.
class PiramideGrados : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        ListaObjetos* ascensiones READ ascensiones WRITE setAscensiones NOTIFY ascensionesChanged)
    // The month the chart ends with is this day's.
    Q_PROPERTY(QDate hoy READ hoy WRITE setHoy NOTIFY hoyChanged)
    Q_PROPERTY(int total READ total NOTIFY cambiado)
    // [{clave, nombre}], in the order of each row's counts.
    Q_PROPERTY(QVariantList tipos READ tiposQml NOTIFY cambiado)
    // [{grado, etiqueta, total, cuentas}], hardest first, unknown grades last.
    Q_PROPERTY(QVariantList filas READ filasQml NOTIFY cambiado)
    Q_PROPERTY(int maximoFila READ maximoFila NOTIFY cambiado)
    // [{etiqueta, ano, cuenta}], oldest first, the month of `hoy` last.
    Q_PROPERTY(QVariantList meses READ mesesQml NOTIFY cambiado)
    Q_PROPERTY(int maximoMes READ maximoMes NOTIFY cambiado)
    Q_PROPERTY(int totalMeses READ totalMeses NOTIFY cambiado)

public:
    static constexpr int kMeses = 12;
    // The grade of every ascent whose route has no grade the notation knows.
    static inline const QString kGradoDesconocido = QStringLiteral("?");
    // The column of the climbing types this app does not store (an older or foreign logbook).
    static inline const QString kOtroTipo = QString();

    struct Fila {
        QString grado; // as stored, letters in lower case
        QString etiqueta;
        QList<int> cuentas; // one per type, in the order of tipos()
        int total = 0;
    };
    struct Mes {
        QDate primerDia;
        int cuenta = 0;
    };

    explicit PiramideGrados(QDate hoy, QObject* parent = nullptr);
    explicit PiramideGrados(QObject* parent = nullptr)
        : PiramideGrados(QDate::currentDate(), parent) {}

    ListaObjetos* ascensiones() const { return ascensiones_; }
    void setAscensiones(ListaObjetos* lista);
    QDate hoy() const { return hoy_; }
    void setHoy(QDate hoy);

    int total() const { return total_; }
    // The stored codes of the climbing types: the four the app knows, then kOtroTipo when the
    // logbook holds any other.
    const QStringList& tipos() const { return tipos_; }
    const QList<Fila>& filas() const { return filas_; }
    const QList<Mes>& meses() const { return meses_; }
    int maximoFila() const;
    int maximoMes() const;
    int totalMeses() const;

    QVariantList tiposQml() const;
    QVariantList filasQml() const;
    QVariantList mesesQml() const;

    static QString nombreDelMes(int mes);

signals:
    void ascensionesChanged();
    void hoyChanged();
    void cambiado();

private:
    void contar();
    void contarLuego();

    QPointer<ListaObjetos> ascensiones_;
    QDate hoy_;
    bool pendiente_ = false;
    int total_ = 0;
    QStringList tipos_;
    QList<Fila> filas_;
    QList<Mes> meses_;
};

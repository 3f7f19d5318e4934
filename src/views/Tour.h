#pragma once

#include <QDate>
#include <QDeadlineTimer>
#include <QImage>
#include <QString>

#include <functional>

class Sector;
class VentanaPrincipal;

// The tour: the splash, the first screen of every tab and the guide's screens of one school,
// each rendered to one PNG file, so anyone can look at what a user sees without a device. Every
// wait is bounded.
class Tour {
public:
    Tour(VentanaPrincipal& ventana, QString carpeta);

    // 0 when every picture was written; otherwise prints why and returns 1.
    int ejecutar();

    // Called with each picture's file name and image once it is taken, while its screen is
    // still shown, so a check can look at the screen's items beside what was drawn.
    using Observador = std::function<void(const QString& nombre, const QImage& imagen)>;
    void setObservador(Observador observador) { observador_ = std::move(observador); }

    static constexpr int kLimiteTotalMs = 60000;
    static constexpr int kLimiteBarreraMs = 15000;
    // The ascent pop-up's today during the tour, whatever the clock says, so the pictures that
    // show the ascent's date are the same from one day to the next.
    static inline const QDate kHoy{2024, 5, 18};

private:
    bool guardar(const QString& nombre);
    // The school screen, the sector screen and an enlarged photo of the demo guide; a guide
    // without that school or sector leaves them out.
    bool recorrerGuia();
    // The first route of the sector with an ascent logged and a comment written through the
    // two pop-ups, once its comments have been exchanged; then the pop-ups themselves.
    bool recorrerVia(Sector& sector);
    // The route screen now shown, once its comment exchange and its reads have ended.
    class ViaView* esperarVia(const QString& que);
    // The completed tab with its grade pyramid, once the tour has logged a season of ascents of
    // the sector's routes beside the one entered through the pop-up.
    bool recorrerRealizadas(Sector& sector);
    // The completed tab as it stands now, rendered to `nombre`.
    bool guardarRealizadas(const QString& nombre);
    // The three map screens of the demo guide's school and sector, once the list screens have
    // loaded what they draw.
    bool recorrerMapas();
    // A search of the demo guide's grade 6 routes, which several schools hold: its results,
    // then their sectors on the map, into the pictures named (the list left out without a name).
    bool recorrerResultados(const QString& listado, const QString& mapa);
    // The guide's screens and maps again at a tablet's size, on a guide stack of their own.
    bool recorrerTableta();
    bool recorrerListasTableta();
    bool esperar(const std::function<bool()>& condicion, int milisegundos);
    bool fallar(const QString& motivo);

    VentanaPrincipal& ventana_;
    QString carpeta_;
    QDeadlineTimer limite_;
    int escritas_ = 0;
    Observador observador_;
};
